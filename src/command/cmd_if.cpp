// IF [NOT] ERRORLEVEL n command, IF [NOT] EXIST file command, IF [NOT] a==b command.
#include <string>

#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/program.h"
#include "command/shell.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"

namespace command {
namespace {

bool ParseLevel(std::string_view digits, int& level) {
  if (digits.empty() || digits.size() > 5) return false;
  level = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    level = level * 10 + (c - '0');
  }
  return true;
}

// "a==b", also with blanks around "==". False when there is no "==" or an operand is empty (an
// empty %1 leaves "==b", which DOS refuses: '"%1"==""' is the way to test for it).
bool ParseComparison(std::string_view& text, bool& equal) {
  text = SkipBlanks(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]) && text.compare(end, 2, "==") != 0) ++end;
  const std::string left(text.substr(0, end));
  text = SkipBlanks(text.substr(end));
  if (text.compare(0, 2, "==") != 0) return false;
  text = SkipBlanks(text.substr(2));
  const std::string_view right = TakeWord(text);
  equal = left == right;
  return !left.empty() && !right.empty();
}

// The NUL device is in every directory, so "IF EXIST C:\DOS\NUL" asks whether C:\DOS exists.
bool Exists(std::string_view path) {
  const size_t split = path.find_last_of("\\:");
  const std::string_view last = split == std::string_view::npos ? path : path.substr(split + 1);
  if (!EqualsIgnoreCase(last, "NUL")) return FileExists(path);
  if (split == std::string_view::npos) return true;
  platform::ResolvedPath dir;
  return platform::ResolveDosPath(path.substr(0, split + 1), dir) == platform::kDosOk &&
         dir.exists && dir.is_directory;
}

}  // namespace

void CmdIf(Shell& shell, std::string_view tail) {
  std::string_view rest = tail;
  bool negate = false;
  std::string_view look = rest;
  std::string word = platform::AsciiUpper(TakeWord(look));
  if (word == "NOT") {
    negate = true;
    rest = look;
    word = platform::AsciiUpper(TakeWord(look));
  }
  bool condition = false;
  if (word == "ERRORLEVEL") {
    rest = look;
    const std::string_view number = TakeWord(rest);
    if (number.empty()) {
      PrintLineToConsole(kMsgSyntaxError);
      return;
    }
    // A level that is not a number is a test that is never true, as DOS reads it.
    int level = 0;
    condition = ParseLevel(number, level) && shell.error_level >= level;
  } else if (word == "EXIST") {
    rest = look;
    condition = Exists(TakeWord(rest));
  } else if (!ParseComparison(rest, condition)) {
    PrintLineToConsole(kMsgSyntaxError);
    return;
  }
  if (TrimBlanks(rest).empty()) {
    PrintLineToConsole(kMsgSyntaxError);
    return;
  }
  if (condition != negate) ExecuteLine(shell, rest);
}

}  // namespace command
