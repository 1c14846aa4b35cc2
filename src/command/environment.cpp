// Environment changes made by SET and PATH.
#include "command/environment.h"

#include <cstdlib>
#include <string>

#include "command/parse.h"

extern char** environ;

namespace command {
namespace {

constexpr std::string_view kPlumbingPrefix = "LNRPC_";

// Names of every variable spelled like `name` without regard to case.
std::vector<std::string> SpellingsOf(std::string_view name) {
  std::vector<std::string> names;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    if (EqualsIgnoreCase(text.substr(0, equals), name)) names.emplace_back(text.substr(0, equals));
  }
  return names;
}

}  // namespace

void SetVariable(std::string_view name, std::string_view value) {
  const std::string upper = ToUpper(name);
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
    if (ToUpper(text.substr(0, kPlumbingPrefix.size())) == kPlumbingPrefix) continue;
    list.emplace_back(text);
  }
  return list;
}

}  // namespace command
