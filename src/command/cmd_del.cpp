// DEL / ERASE: deletes the files a name or pattern matches; "*.*" asks first.
#include "command/builtins.h"
#include "command/file_match.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

bool MatchesEverything(std::string_view pattern) {
  std::string_view name = pattern.substr(DirectoryPart(pattern).size());
  return name == "*.*" || name == "*";
}

// "Are you sure (Y/N)?" answered from the keyboard; Enter alone asks again.
bool Confirmed(Shell& shell) {
  PrintLine(kMsgDeleteAll);
  for (;;) {
    Print(kMsgAreYouSure);
    platform::KeyStroke key;
    if (!WaitKeyOrBreak(shell, key)) return false;
    const char answer = static_cast<char>(key.character);
    if (answer == 'Y' || answer == 'y' || answer == 'N' || answer == 'n') {
      PrintLine(std::string(1, answer));
      return answer == 'Y' || answer == 'y';
    }
    Print("\r\n");
  }
}

}  // namespace

void CmdDel(Shell& shell, std::string_view tail) {
  std::string_view rest = tail;
  std::string pattern = TakeArgument(rest);
  if (pattern.empty()) {
    PrintLine(kMsgParameterMissing);
    return;
  }
  if (!pattern.empty() && (pattern.back() == '\\' || pattern.back() == ':')) pattern += "*.*";
  if (MatchesEverything(pattern) && !Confirmed(shell)) return;
  const std::vector<std::string> files = MatchFiles(pattern);
  if (files.empty()) {
    PrintLine(kMsgFileNotFound);
    return;
  }
  for (const std::string& file : files) {
    if (platform::DosDelete(file) != platform::kDosOk) PrintLine(kMsgAccessDenied);
  }
}

}  // namespace command
