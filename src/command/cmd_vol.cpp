// VOL [d:]: shows the label and serial number of the current drive or of the one named.

#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/volume.h"
#include "platform/core/ascii.h"
#include "platform/dos/path.h"

namespace command {

// Checks the whole command before showing anything: the form of the drive argument, then that no
// second argument follows, then that the drive exists. Each failed check prints a message and
// returns.
void CmdVol(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string argument = TakeArgument(rest);
  int drive = platform::GetCurrentDrive();
  if (!argument.empty()) {
    const int letter = platform::AsciiUpper(argument[0]);
    if (argument.size() != 2 || argument[1] != ':' || letter < 'A' || letter > 'Z') {
      PrintLineToConsole(kMsgInvalidDrive);
      return;
    }
    // Drives are numbered from 0, so "c:" gives 'C' - 'A' = 2.
    drive = letter - 'A';
  }
  if (const std::string extra = TakeArgument(rest); !extra.empty()) {
    PrintLineToConsole(std::string(kMsgTooManyParameters) + " - " + platform::AsciiUpper(extra));
    return;
  }
  // The current drive is checked here too. The range test comes first, so DriveRoot is asked about
  // 0 to 25 only.
  if (drive < 0 || drive >= 26 || platform::DriveRoot(drive).empty()) {
    PrintLineToConsole(kMsgInvalidDrive);
    return;
  }
  PrintLine("");
  for (const std::string& line : VolumeLines(drive)) PrintLine(line);
}

}  // namespace command
