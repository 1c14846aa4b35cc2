// CD / CHDIR: shows or changes a drive's current directory ("CD", "CD D:", "CD \DOS", "CD..").
#include <cctype>

#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/prompt.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"

namespace command {

void CmdCd(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = SkipSeparators(tail);
  // The target ends at the first space or tab and whatever follows is ignored, so "\DOS X" changes
  // to "\DOS".
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view target = rest.substr(0, end);
  if (target.empty()) {
    PrintLine(CurrentPathText());
    return;
  }
  // Exactly two characters ending in a colon only show that drive's directory; "D:\DOS" is longer
  // and goes on to ChangeDirectory.
  if (target.size() == 2 && target[1] == ':') {
    const int letter = platform::AsciiUpper(target[0]);
    const int drive = letter - 'A';
    std::string dir;
    // The letter range is tested first, so the drive calls get only 0 to 25: "d:" gives 3, while
    // "1:" would give -16 and stops here.
    if (letter < 'A' || letter > 'Z' || !platform::DriveExists(drive) ||
        platform::GetCurrentDirectory(drive, dir) != platform::kDosOk) {
      PrintLineToConsole(kMsgInvalidDrive);
      return;
    }
    PrintLine(std::string(1, static_cast<char>(letter)) + ":\\" + dir);
    return;
  }
  const int error = platform::ChangeDirectory(target);
  if (error == platform::kDosInvalidDrive) {
    PrintLineToConsole(kMsgInvalidDrive);
  } else if (error != platform::kDosOk) {
    PrintLineToConsole(kMsgInvalidDirectory);
  }
}

}  // namespace command
