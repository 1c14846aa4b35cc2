// CALL: runs a batch file and comes back to the line after the CALL; other commands run as usual.
#include "command/builtins.h"
#include "command/parse.h"
#include "command/shell.h"

namespace command {

void CmdCall(Shell& shell, std::string_view tail) {
  if (TrimBlanks(tail).empty()) return;
  ExecuteLine(shell, tail, /*call=*/true);
}

}  // namespace command
