// REM: a remark; does nothing (it is shown like any line while ECHO is on).
#include "command/builtins.h"

namespace command {

void CmdRem(Shell& /*shell*/, std::string_view /*tail*/) {}

}  // namespace command
