// TYPE: shows a text file, up to a Ctrl+Z.
#include "command/builtins.h"
#include "command/line_source.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace command {

void CmdType(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string name = TakeArgument(rest);
  if (name.empty()) {
    PrintLine(kMsgParameterMissing);
    return;
  }
  int handle = -1;
  if (name.find_first_of("*?") != std::string::npos ||
      platform::DosOpen(name, platform::OpenMode::kRead, handle) != platform::kDosOk) {
    PrintLine(kMsgFileNotFound);
    return;
  }
  char chunk[512];
  for (;;) {
    size_t actual = 0;
    if (platform::DosRead(handle, chunk, sizeof chunk, actual) != platform::kDosOk || actual == 0) {
      break;
    }
    const std::string_view bytes(chunk, actual);
    const size_t end = bytes.find(kCtrlZ);
    Print(bytes.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  platform::DosClose(handle);
}

}  // namespace command
