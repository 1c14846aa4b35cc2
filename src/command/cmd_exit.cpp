// EXIT: ends the interpreter, batch files and all.
#include "command/builtins.h"

namespace command {

void CmdExit(Shell& shell, std::string_view /*tail*/) {
  shell.exit_requested = true;
  shell.exit_code = 0;
}

}  // namespace command
