// COMMAND.EXE: the PC's command interpreter.
//   command          an interactive prompt that ends on EXIT (a program's DOS shell)
//   command /P       the boot shell: C:\AUTOEXEC.BAT, then the prompt
//   command /C line  runs one line and ends with its ERRORLEVEL
#include <cstdio>
#include <cstdlib>

#include "command/messages.h"
#include "command/output.h"
#include "command/shell.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/process.h"

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  if (!platform::AttachedToPc()) {
    std::fprintf(stderr, "%s\n", command::kMsgOutsidePc);
    return 1;
  }
  const command::StartupOptions options = command::ParseStartup(platform::CommandTail());
  // The tail was meant for this program only; the programs it runs are handed their own.
  unsetenv(platform::kCommandTailEnv);
  // Started with its output in a file ("COMMAND /C T.BAT > OUT.TXT"), everything it and its
  // commands write goes there, as on DOS; messages about failures stay on the screen.
  int output = -1;
  if (platform::DosOpenStandardOutput(output) == platform::kDosOk) command::RedirectOutput(output);
  command::Shell shell;
  const int exit_code = command::RunCommandInterpreter(shell, options);
  platform::DosCloseAll();
  return exit_code;
}
