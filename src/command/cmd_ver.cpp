// VER: the DOS version.
#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"

namespace command {

void CmdVer(Shell& /*shell*/, std::string_view /*tail*/) {
  StartOfLine();
  Print("\r\n");
  PrintLine(kMsgVersion);
}

}  // namespace command
