// Environment changes made by SET and PATH.
#include "command/environment.h"

#include <cstdlib>
#include <string>

#include "command/parse.h"
#include "platform/core/ascii.h"

// Changes and lists the process environment directly. SetVariable collects the existing spellings
// of a name, removes them all and then stores one upper-case entry, so "Path" and "PATH" cannot
// both remain. ListVariables walks the same array.
extern char** environ;

namespace command {
namespace {

constexpr std::string_view kPlumbingPrefix = "LNRPC_";

// Names of every variable spelled like `upper` (a name in upper case) without regard to case. Each
// entry is compared in place, up to the name's length: a SET looks through the whole environment.
std::vector<std::string> SpellingsOf(std::string_view upper) {
  std::vector<std::string> names;
  const size_t length = upper.size();
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    size_t i = 0;
    for (; i < length; ++i) {
      if (platform::AsciiUpper(text[i]) != upper[i])
        break;  // the entry's end (NUL) or '=' never matches a name's letter
    }
    if (i == length && text[length] == '=') names.emplace_back(text, length);
  }
  return names;
}

}  // namespace

void SetVariable(std::string_view name, std::string_view value) {
  const std::string upper = platform::AsciiUpper(name);
  if (upper.empty() || upper.find('=') != std::string::npos) return;
  // Other spellings go; the name's own is replaced in place (one look through the environment
  // fewer for every SET of a variable that is there already).
  bool present = false;
  for (const std::string& spelling : SpellingsOf(upper)) {
    if (spelling == upper) {
      present = true;
    } else {
      unsetenv(spelling.c_str());
    }
  }
  if (!value.empty()) {
    setenv(upper.c_str(), std::string(value).c_str(), 1);
  } else if (present) {
    unsetenv(upper.c_str());
  }
}

std::vector<std::string> ListVariables() {
  std::vector<std::string> list;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (platform::AsciiUpper(text.substr(0, kPlumbingPrefix.size())) == kPlumbingPrefix) continue;
    list.emplace_back(text);
  }
  return list;
}

}  // namespace command
