// Collecting the matches of a directory search before acting on them, so that the action (which
// may search itself) never disturbs the search.
#include "command/file_match.h"

#include "platform/dos/error.h"
#include "platform/dos/find.h"

namespace command {

std::string_view DirectoryPart(std::string_view path) {
  const size_t split = path.find_last_of("\\:");
  return split == std::string_view::npos ? std::string_view() : path.substr(0, split + 1);
}

std::vector<std::string> MatchFiles(std::string_view pattern) {
  std::vector<std::string> files;
  if (pattern.empty()) return files;
  const std::string prefix(DirectoryPart(pattern));
  for (int found = platform::FindFirst(pattern, platform::kAttrReadOnly); found == platform::kDosOk;
       found = platform::FindNext()) {
    if ((platform::MatchAttribute() & platform::kAttrDirectory) != 0) continue;
    char name[16] = {};
    const int length = platform::MatchName(name, sizeof name);
    if (length > 0) files.push_back(prefix + std::string(name, static_cast<size_t>(length)));
  }
  return files;
}

}  // namespace command
