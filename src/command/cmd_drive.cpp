// "D:": changes the current drive.
#include <cctype>

#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"

namespace command {

// Treats a word of exactly one letter and a colon as a drive change; true means the word was
// handled, even when the switch failed.
bool TryDriveChange(Shell& /*shell*/, std::string_view word, std::string_view /*tail*/) {
  if (word.size() != 2 || word[1] != ':') return false;
  const int letter = platform::AsciiUpper(word[0]);
  if (letter < 'A' || letter > 'Z') return false;
  // Drives count from 0: "c:" gives 'C' - 'A' = 2.
  if (platform::SetCurrentDrive(letter - 'A') != platform::kDosOk) {
    StartOfLine();
    PrintLineToConsole(kMsgInvalidDrive);
  }
  return true;
}

}  // namespace command
