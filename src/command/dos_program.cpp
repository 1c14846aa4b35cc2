// A DOS program is told apart by its contents (platform/program_kind.h) and handed to DOSBox.
#include "command/dos_program.h"

#include "command/messages.h"
#include "command/output.h"
#include "platform/dos/dosbox_run.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"
#include "platform/dos/program_kind.h"

namespace command {
namespace {

// Why DOSBox did not run a program, as the message says it.
struct DosboxRefusal {
  platform::DosboxRun run;
  const char* reason;
};
// kRan needs no entry, since RunIfDosProgram returns before the lookup in that case.
constexpr DosboxRefusal kRefusals[] = {
    {platform::DosboxRun::kNoDosbox, kMsgDosNoDosbox},
    {platform::DosboxRun::kNoDisplay, kMsgDosNoDisplay},
    {platform::DosboxRun::kBusy, kMsgDosBusy},
    {platform::DosboxRun::kNoDosName, kMsgDosNoDosName},
    {platform::DosboxRun::kNotStarted, kMsgDosNotStarted},
};

}  // namespace

std::string DosProgramMessage(std::string_view file_name, std::string_view reason) {
  return std::string(file_name) + kMsgDosProgram + " (" + std::string(reason) + ")";
}

// True means the program was dealt with, even if that was only a refusal message. A path that does
// not resolve or does not exist gives false, as a host program does. The error level is changed
// only after a run.
bool RunIfDosProgram(Shell& shell, const std::string& dos_path, std::string_view tail) {
  platform::ResolvedPath program;
  if (platform::ResolveDosPath(dos_path, program) != platform::kDosOk || !program.exists) {
    return false;
  }
  const size_t split = dos_path.find_last_of("\\:");
  const std::string name = split == std::string::npos ? dos_path : dos_path.substr(split + 1);
  const platform::ProgramKind kind = platform::ProgramKindOfFile(program.host_path, name);
  if (kind == platform::ProgramKind::kHost) return false;

  // This reason stays for a kind that is neither kHost nor kDos; such a file is never passed to
  // DOSBox.
  const char* reason = kMsgDosEmpty;
  if (kind == platform::ProgramKind::kDos) {
    const platform::DosboxRun run = platform::RunInDosbox(dos_path, tail);
    if (run == platform::DosboxRun::kRan) {
      shell.error_level = 0;
      return true;
    }
    // The fallback for a result that has no entry in kRefusals.
    reason = kMsgDosNotStarted;
    for (const DosboxRefusal& refusal : kRefusals) {
      if (refusal.run == run) reason = refusal.reason;
    }
  }
  StartOfLine();
  PrintLineToConsole(DosProgramMessage(name, reason));
  return true;
}

}  // namespace command
