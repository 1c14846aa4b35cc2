// The interpreter's state: starting and ending batch files, and waiting for a key.
#include "command/shell_state.h"

#include <utility>

#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"

namespace command {
namespace {

constexpr int kKeyWaitBoundMs = 500;

}  // namespace

bool ShellMustEnd(const Shell& shell) {
  return shell.exit_requested || platform::Pc().machine.power_off.load() != 0;
}

bool WaitKeyOrBreak(Shell& shell, platform::KeyStroke& key) {
  if (!WaitKey(shell, key)) return false;
  if (!platform::IsBreakKey(key)) return true;
  // On the console, right after the question, even while the command's output goes to a file.
  const int output = RedirectOutput(-1);
  PrintLine("^C");
  RedirectOutput(output);
  shell.break_requested = true;
  return false;
}

// Sleeps on the ring until a key comes; the PC wakes it when it switches off, and the bound only
// covers a wake-up that never came.
bool WaitKey(Shell& shell, platform::KeyStroke& key) {
  while (!ShellMustEnd(shell)) {
    if (platform::KeyboardReadNow(key)) return true;
    if (shell.keys_ran_out && !shell.keys_ran_out()) {
      shell.exit_requested = true;
      continue;
    }
    platform::KeyboardWaitForKey(kKeyWaitBoundMs);
  }
  return false;
}

void StartBatch(Shell& shell, std::string_view dos_path, std::string_view typed_name,
                std::string_view tail, bool call) {
  if (call && shell.batches.size() >= kMaxBatchNesting) {
    StartOfLine();
    PrintLine(kMsgNestingTooDeep);
    return;
  }
  BatchContext context;
  context.dos_path.assign(dos_path);
  context.source = shell.open_batch ? shell.open_batch(dos_path) : OpenBatchFile(dos_path);
  context.arguments.emplace_back(typed_name);
  for (std::string& argument : SplitArguments(tail)) {
    context.arguments.push_back(std::move(argument));
  }
  if (shell.batches.empty()) {
    shell.prompt_echo_on = shell.echo_on;
    shell.batches.push_back(std::move(context));
  } else if (call) {
    shell.batches.push_back(std::move(context));
  } else {
    shell.batches.back() =
        std::move(context);  // a batch named without CALL replaces the running one
  }
}

void EndBatch(Shell& shell) {
  if (shell.batches.empty()) return;
  shell.batches.pop_back();
  if (shell.batches.empty()) shell.echo_on = shell.prompt_echo_on;
}

}  // namespace command
