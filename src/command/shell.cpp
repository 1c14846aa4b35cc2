// The interpreter's main loops: command lines, batch files and the prompt.
#include "command/shell.h"

#include "command/builtins.h"
#include "command/environment.h"
#include "command/expand.h"
#include "command/line_editor.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/program.h"
#include "command/prompt.h"
#include "command/redirect.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace command {
namespace {

constexpr const char* kAutoexecPath = "C:\\AUTOEXEC.BAT";

// "Terminate batch job (Y/N)?": true when every batch file is to stop.
bool AskTerminateBatch(Shell& shell) {
  platform::KeyStroke key;
  Print(kMsgTerminateBatch);
  while (WaitKey(shell, key)) {
    const char answer = static_cast<char>(key.character);
    if (answer == 'Y' || answer == 'y') {
      PrintLine("Y");
      return true;
    }
    if (answer == 'N' || answer == 'n') {
      PrintLine("N");
      return false;
    }
  }
  return true;
}

// Ctrl+C (or Ctrl+Break) waiting between two batch lines asks whether to stop every batch file.
// The look never yields the processor: the batch file is busy, not waiting for a key.
bool BatchInterrupted(Shell& shell) {
  platform::KeyStroke key;
  if (!platform::KeyboardPeekNow(key) || !platform::IsBreakKey(key)) return false;
  platform::KeyboardReadNow(key);
  StartOfLine();
  PrintLine("^C");
  return AskTerminateBatch(shell);
}

// A command ended by Ctrl+C at one of its pauses: inside a batch file DOS asks whether to stop
// the batch files too.
void AfterBreak(Shell& shell) {
  if (platform::ConsoleBreakPending()) {
    platform::ClearConsoleBreak();
    shell.break_requested = true;
  }
  if (!shell.break_requested) return;
  shell.break_requested = false;
  if (shell.batches.empty() || ShellMustEnd(shell)) return;
  if (AskTerminateBatch(shell)) {
    while (!shell.batches.empty()) EndBatch(shell);
  }
}

void RunBatchLine(Shell& shell, std::string_view raw) {
  std::string_view text = SkipBlanks(raw);
  bool silent = false;
  if (!text.empty() && text.front() == '@') {
    silent = true;
    text = SkipBlanks(text.substr(1));
  }
  if (text.empty() || text.front() == ':') return;  // labels are never run nor shown
  const BatchContext& batch = shell.batches.back();
  const std::string line = ExpandBatchLine(text, batch.arguments, batch.shift);
  if (TrimBlanks(line).empty()) return;
  if (shell.echo_on && !silent) EchoCommand(line);
  ExecuteLine(shell, line);
}

// Runs a built-in with its input and output in the files (or devices) the line names.
void RunRedirected(Shell& shell, const BuiltinCommand& builtin, std::string_view tail,
                   const Redirection& redirection) {
  RedirectedFiles files;
  if (!files.Open(redirection)) return;
  const int input = files.input >= 0 ? RedirectInput(files.input) : InputHandle();
  const int output = files.output >= 0 ? RedirectOutput(files.output) : OutputHandle();
  builtin.run(shell, tail);
  RedirectInput(input);
  RedirectOutput(output);
}

// Pipes as DOS makes them: each command but the last writes to a temporary file in TEMP (else the
// root of C:), which the next reads as its input; the files go when the line is done.
void RunPipeline(Shell& shell, std::string_view line) {
  std::vector<std::string_view> commands;
  while (true) {
    const size_t bar = line.find('|');
    commands.push_back(line.substr(0, bar));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  for (const std::string_view command : commands) {
    if (TrimBlanks(command).empty()) {
      StartOfLine();
      PrintLine(kMsgSyntaxError);
      return;
    }
  }
  std::string dir = platform::GetEnvironment("TEMP");
  platform::ResolvedPath temp;
  if (dir.empty() || platform::ResolveDosPath(dir, temp) != platform::kDosOk || !temp.exists ||
      !temp.is_directory) {
    dir = "C:\\";
  }
  if (dir.back() != '\\' && dir.back() != ':') dir.push_back('\\');
  std::string node = platform::GetEnvironment("LNRNODE").substr(0, 2);
  if (node.empty()) node = "01";
  std::vector<std::string> files;
  for (size_t i = 0; i < commands.size() && !ShellMustEnd(shell); ++i) {
    std::string command(commands[i]);
    if (i > 0) command += " <" + files.back();
    if (i + 1 < commands.size()) {
      files.push_back(dir + "PIPE" + node + std::to_string(i % 2) + ".$$$");
      // A pipe file left over from before goes; there is usually none.
      static_cast<void>(platform::DosDelete(files.back()));
      int created = -1;
      if (platform::DosCreate(files.back(), created) == platform::kDosOk) {
        platform::DosCloseUnwritten(created);
      }
      command += " >" + files.back();
    }
    ExecuteLine(shell, command);
    // The pipe files go when read; one that cannot be removed is only left behind.
    if (i >= 1) static_cast<void>(platform::DosDelete(files[i - 1]));
  }
  for (const std::string& file : files) static_cast<void>(platform::DosDelete(file));
}

void ShowPrompt(Shell& shell) {
  StartOfLine();
  if (shell.blank_line_before_prompt) Print("\r\n");
  shell.blank_line_before_prompt = false;
  Print(PromptText());
}

}  // namespace

void ExecuteLine(Shell& shell, std::string_view line, bool call) {
  // A line's look-ups of directories are made once (a program searched for along the PATH).
  const platform::LineLookups lookups;
  line = SkipSeparators(line);
  while (!line.empty() && line.front() == '@') line = SkipSeparators(line.substr(1));
  if (line.empty() || line.front() == ':') return;
  if (line.find('|') != std::string_view::npos) {
    RunPipeline(shell, line);
    return;
  }
  std::string command_line;
  Redirection redirection;
  if (!TakeRedirections(line, command_line, redirection)) {
    StartOfLine();
    PrintLine(kMsgSyntaxError);
    return;
  }
  std::string word;
  std::string tail;
  SplitCommandWord(command_line, word, tail);
  if (word.empty()) {
    StartOfLine();
    PrintLine(kMsgBadCommand);
    return;
  }
  if (TryDriveChange(shell, word, tail)) return;
  size_t name_length = 0;
  if (const BuiltinCommand* builtin = FindBuiltin(word, name_length)) {
    if ((builtin->flags & kCmdBatchOnly) != 0 && shell.batches.empty()) return;
    const std::string rest = word.substr(name_length) + tail;
    if (redirection.Any()) {
      RunRedirected(shell, *builtin, rest, redirection);
    } else {
      builtin->run(shell, rest);
    }
    AfterBreak(shell);
    return;
  }
  RunExternal(shell, word, tail, call, redirection);
}

void RunBatches(Shell& shell) {
  while (!shell.batches.empty() && !ShellMustEnd(shell)) {
    if (BatchInterrupted(shell)) {
      while (!shell.batches.empty()) EndBatch(shell);
      break;
    }
    BatchContext& batch = shell.batches.back();
    std::string line;
    int64_t next_offset_bytes = 0;
    const LineRead read = batch.source->ReadLineAt(batch.offset_bytes, line, next_offset_bytes);
    if (read != LineRead::kLine) {
      if (read == LineRead::kMissing) {
        StartOfLine();
        PrintLine(kMsgBatchMissing);
      }
      EndBatch(shell);
      continue;
    }
    batch.offset_bytes = next_offset_bytes;
    RunBatchLine(shell, line);
  }
}

void RunPrompt(Shell& shell) {
  while (!ShellMustEnd(shell)) {
    if (!shell.batches.empty()) {
      RunBatches(shell);
      continue;
    }
    if (shell.echo_on) ShowPrompt(shell);
    std::string line;
    if (!ReadCommandLine(shell, line)) break;
    shell.break_requested = false;  // Ctrl+C at the prompt only abandons the line
    shell.blank_line_before_prompt = !TrimBlanks(line).empty();
    ExecuteLine(shell, line);
  }
}

StartupOptions ParseStartup(std::string_view tail) {
  StartupOptions options;
  std::string_view rest = tail;
  for (;;) {
    rest = SkipBlanks(rest);
    if (rest.empty()) break;
    if (rest.size() >= 2 && rest[0] == '/') {
      const char option = rest[1];
      if (option == 'C' || option == 'c') {
        options.run_one_line = true;
        options.line.assign(rest.substr(2));
        break;
      }
      if (option == 'P' || option == 'p') options.permanent = true;
      rest.remove_prefix(2);
      continue;
    }
    // Anything else (the directory COMMAND.EXE came from, as DOS allows) is passed over, and so is
    // a "/" that ends the tail.
    size_t end = 1;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '/') ++end;
    rest.remove_prefix(end);
  }
  return options;
}

int RunCommandInterpreter(Shell& shell, const StartupOptions& options) {
  if (options.run_one_line) {
    ExecuteLine(shell, options.line);
    RunBatches(shell);
    return shell.exit_requested ? shell.exit_code : shell.error_level;
  }
  if (options.permanent) {
    shell.permanent = true;
    if (platform::GetEnvironment("COMSPEC").empty()) SetVariable("COMSPEC", "C:\\COMMAND.EXE");
    if (platform::GetEnvironment("PROMPT").empty()) SetVariable("PROMPT", kDefaultPrompt);
    if (FileExists(kAutoexecPath)) StartBatch(shell, kAutoexecPath, kAutoexecPath, "", false);
  }
  RunPrompt(shell);
  return shell.exit_code;
}

}  // namespace command
