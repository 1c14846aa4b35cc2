// MD / MKDIR and RD / RMDIR: make and remove directories.
#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {

// Each command takes the first argument of its tail and hands it to one DOS call. A missing
// argument and a failed call each print their own message; success prints nothing, and text after
// the first argument is ignored.
void CmdMd(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string path = TakeArgument(rest);
  if (path.empty()) {
    PrintLineToConsole(kMsgParameterMissing);
  } else if (platform::DosMakeDirectory(path) != platform::kDosOk) {
    PrintLineToConsole(kMsgCannotMakeDirectory);
  }
}

void CmdRd(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string path = TakeArgument(rest);
  if (path.empty()) {
    PrintLineToConsole(kMsgParameterMissing);
  } else if (platform::DosRemoveDirectory(path) != platform::kDosOk) {
    // Any result but kDosOk ends here, so the message does not tell the causes apart.
    PrintLineToConsole(kMsgCannotRemoveDirectory);
  }
}

}  // namespace command
