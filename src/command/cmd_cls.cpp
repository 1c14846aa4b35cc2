// CLS: clears the screen; the next prompt comes on the top row.
#include "command/builtins.h"
#include "command/output.h"
#include "platform/bios/console.h"

namespace command {

void CmdCls(Shell& shell, std::string_view /*tail*/) {
  EnsureTextMode();
  platform::ConsoleClear();
  shell.blank_line_before_prompt = false;
}

}  // namespace command
