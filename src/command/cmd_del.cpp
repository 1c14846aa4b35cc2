// DEL / ERASE: deletes the files a name or pattern matches; "*.*" asks first.
#include "command/builtins.h"
#include "command/file_match.h"
#include "command/line_editor.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

// Looks only at the part after the directory, so "C:\TMP\*.*" counts as everything just as "*.*"
// does.
bool MatchesEverything(std::string_view pattern) {
  std::string_view name = pattern.substr(DirectoryPart(pattern).size());
  return name == "*.*" || name == "*";
}

// "Are you sure (Y/N)?" answered with a typed line, as DOS reads it: nothing happens before
// Enter, and a line other than Y or N (an empty one too) asks again. The prompt's template (F1,
// F3) stays the previous command line.
bool Confirmed(Shell& shell) {
  PrintLine(kMsgDeleteAll);
  const std::string template_line = shell.template_line;
  bool answer = false;
  for (;;) {
    Print(kMsgAreYouSure);
    std::string line;
    if (!ReadCommandLine(shell, line) || shell.break_requested) break;
    const std::string typed = platform::AsciiUpper(TrimBlanks(line));
    if (typed == "Y" || typed == "N") {
      answer = typed == "Y";
      break;
    }
  }
  shell.template_line = template_line;
  return answer;
}

}  // namespace

void CmdDel(Shell& shell, std::string_view tail) {
  std::string_view rest = tail;
  std::string pattern = TakeArgument(rest);
  if (pattern.empty()) {
    PrintLineToConsole(kMsgParameterMissing);
    return;
  }
  if (!pattern.empty() && (pattern.back() == '\\' || pattern.back() == ':')) pattern += "*.*";
  if (MatchesEverything(pattern) && !Confirmed(shell)) return;
  const std::vector<std::string> files = MatchFiles(pattern);
  if (files.empty()) {
    PrintLineToConsole(kMsgFileNotFound);
    return;
  }
  for (const std::string& file : files) {
    if (platform::DosDelete(file) != platform::kDosOk) PrintLineToConsole(kMsgAccessDenied);
  }
}

}  // namespace command
