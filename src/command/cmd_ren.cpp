// REN / RENAME: gives a file a new name in its own directory.
#include "command/builtins.h"
#include "command/file_match.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace command {

void CmdRen(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string from = TakeArgument(rest);
  const std::string to = TakeArgument(rest);
  if (from.empty() || to.empty()) {
    PrintLine(kMsgParameterMissing);
    return;
  }
  // The new name is a name only; it stays in the file's directory.
  if (!DirectoryPart(to).empty() || from.find_first_of("*?") != std::string::npos ||
      to.find_first_of("*?") != std::string::npos) {
    PrintLine(kMsgSyntaxError);
    return;
  }
  const std::vector<std::string> files = MatchFiles(from);
  if (files.size() != 1 || platform::DosRename(files.front(), std::string(DirectoryPart(from)) +
                                                                  to) != platform::kDosOk) {
    PrintLine(kMsgRenameFailed);
  }
}

}  // namespace command
