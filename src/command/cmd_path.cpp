// PATH: shows or sets where programs are looked for after the current directory.
#include "command/builtins.h"
#include "command/environment.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"
#include "platform/dos/process.h"

namespace command {

void CmdPath(Shell& /*shell*/, std::string_view tail) {
  std::string_view value = TrimBlanks(tail);
  if (!value.empty() && value.front() == '=') value = TrimBlanks(value.substr(1));
  if (value.empty()) {
    const std::string path = platform::GetEnvironment("PATH");
    PrintLine(path.empty() ? std::string(kMsgNoPath) : "PATH=" + path);
    return;
  }
  SetVariable("PATH", value == ";" ? std::string() : platform::AsciiUpper(value));
}

}  // namespace command
