// EXIT: ends the interpreter, batch files and all. In the boot shell a batch file's EXIT ends only
// that batch file, so that a program's batch file launched from the menu cannot switch the PC off:
// its caller goes on (the launch batch file pauses and starts the menu again).
#include "command/builtins.h"

namespace command {

void CmdExit(Shell& shell, std::string_view /*tail*/) {
  if (shell.permanent && !shell.batches.empty()) {
    EndBatch(shell);
    return;
  }
  shell.exit_requested = true;
  shell.exit_code = 0;
}

}  // namespace command
