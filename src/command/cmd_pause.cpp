// PAUSE: waits for a key.
#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"

namespace command {

void CmdPause(Shell& shell, std::string_view /*tail*/) {
  StartOfLine();
  Print(kMsgPressAnyKey);
  platform::KeyStroke key;
  if (WaitKeyOrBreak(shell, key)) Print("\r\n");
}

}  // namespace command
