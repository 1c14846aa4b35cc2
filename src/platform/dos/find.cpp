// DOS directory search: find first / find next over the DOS view of a host directory.
#include "platform/dos/find.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"

namespace platform {

namespace {

constexpr size_t kPatternChars = 63;

// The one active search: every match is taken when the search starts, so that files created or
// removed while a program walks the list do not upset it.
std::vector<DosEntry> g_matches;
size_t g_next = 0;
DosEntry g_current;

// A name or pattern as the 11 characters of a DOS directory entry: the base in 8, the extension
// in 3, both blank-padded. A "*" fills the rest of its part with "?".
void ToFcb(std::string_view text, char fcb[11]) {
  std::memset(fcb, ' ', 11);
  if (text == "." || text == "..") {
    std::memcpy(fcb, text.data(), text.size());
    return;
  }
  const size_t dot = text.find('.');
  const std::string base = AsciiUpper(text.substr(0, dot));
  std::string ext;
  if (dot != std::string_view::npos) {
    const std::string_view rest = text.substr(dot + 1);
    ext = AsciiUpper(rest.substr(0, rest.find('.')));
  }
  const auto fill = [](const std::string& part, char* out, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::memset(out + i, '?', width - i);
        return;
      }
      out[i] = part[i];
    }
  };
  fill(base, fcb, 8);
  fill(ext, fcb + 8, 3);
}

// Directory, system and hidden entries match only when the mask asks for each of those bits;
// read-only and archive never keep a file out.
bool AttributesMatch(uint8_t attributes, uint8_t mask) {
  constexpr uint8_t kSelective = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (attributes & kSelective & ~mask) == 0;
}

DosEntry DotEntry(const char* name, const std::string& host_dir) {
  DosEntry entry;
  DosStatHost(host_dir, false, entry);
  entry.host_name = std::string(name);
  entry.dos_name = entry.host_name;
  entry.attributes = kAttrDirectory;
  entry.size_bytes = 0;
  entry.is_directory = true;
  return entry;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  char want[11];
  char have[11];
  ToFcb(pattern, want);
  ToFcb(name, have);
  for (int i = 0; i < 11; ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

int FindFirst(std::string_view pattern, uint8_t attribute_mask) {
  g_matches.clear();
  g_next = 0;
  g_current = DosEntry{};
  pattern = pattern.substr(0, std::min(pattern.size(), kPatternChars));

  // Split into the directory ("C:\DOS", "C:", "" for the current one) and the wildcard name.
  const size_t cut = pattern.find_last_of("\\/:");
  std::string_view name = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  std::string dir(cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1));
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') && dir[dir.size() - 2] != ':') {
    dir.pop_back();  // "C:\DOS\" names C:\DOS, while "\" and "C:\" stay the root
  }
  if (dir.empty()) dir.push_back('.');
  ResolvedPath resolved;
  const int error = ResolveDosPath(dir, resolved);
  if (error == kDosInvalidDrive) return kDosInvalidDrive;
  if (error != kDosOk || !resolved.exists || !resolved.is_directory) return kDosPathNotFound;
  if (name.empty()) return kDosFileNotFound;

  // A volume label is all a search for the label bit alone can find, and these drives have none.
  if (attribute_mask == kAttrVolume) return kDosNoMoreFiles;
  const std::string root_real = DriveRealPath(resolved.drive);
  std::vector<DosEntry> entries;
  const bool detailed = name.find_first_of("*?") != std::string_view::npos || name[0] == '.';
  if (!detailed) {
    // One name: look it up without listing the whole folder.
    DosEntry entry;
    const int found = LookupDosEntry(resolved.host_path, root_real, name, entry);
    if (found < 0) return kDosPathNotFound;
    if (found > 0) entries.push_back(std::move(entry));
  } else if (!ListDosDirectory(resolved.host_path, root_real, entries, true)) {
    return kDosPathNotFound;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.dos_name < b.dos_name; });
  // A sub-directory starts with its "." and ".." entries, as on a DOS disk.
  if (resolved.dos_path.size() > 3) {
    const size_t slash = resolved.host_path.rfind('/');
    const std::string parent =
        slash == std::string::npos || slash == 0 ? "/" : resolved.host_path.substr(0, slash);
    entries.insert(entries.begin(), {DotEntry(".", resolved.host_path), DotEntry("..", parent)});
  }
  // The directory and hidden bits decide the match; a looked-up name has its size, time and
  // read-only bit read once it matched.
  const std::string prefix = resolved.host_path == "/" ? "/" : resolved.host_path + "/";
  for (DosEntry& entry : entries) {
    if (!AttributesMatch(entry.attributes, attribute_mask) ||
        !WildcardMatch(name, entry.dos_name)) {
      continue;
    }
    if (!detailed && entry.dos_name != "." && entry.dos_name != ".." &&
        !DosStatHost(prefix + entry.host_name, entry.host_name[0] == '.', entry)) {
      continue;  // gone since the listing
    }
    g_matches.push_back(std::move(entry));
  }
  return FindNext();
}

int FindNext() {
  if (g_next >= g_matches.size()) return kDosNoMoreFiles;
  g_current = g_matches[g_next++];
  return kDosOk;
}

uint8_t MatchAttribute() {
  return g_current.attributes;
}

int MatchName(char* buffer, int buffer_size) {
  if (buffer == nullptr || buffer_size < 12) return -1;
  const std::string& name = g_current.dos_name;
  const int length = static_cast<int>(std::min<size_t>(name.size(), 12));
  std::memcpy(buffer, name.data(), static_cast<size_t>(length));
  if (buffer_size > length) buffer[length] = '\0';
  return length;
}

uint32_t MatchSize() {
  return g_current.size_bytes;
}
uint16_t MatchDate() {
  return g_current.date;
}
uint16_t MatchTime() {
  return g_current.time;
}

std::string MatchLongName() {
  if (g_current.host_name.empty() || AsciiUpper(g_current.host_name) == g_current.dos_name)
    return "";
  return g_current.host_name;
}

bool DosDirectoryIdentity(std::string_view dos_path, uint64_t& device, uint64_t& inode) {
  ResolvedPath resolved;
  if (ResolveDosPath(dos_path, resolved) != kDosOk || !resolved.exists || !resolved.is_directory)
    return false;
  struct stat st {};
  if (stat(resolved.host_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace platform
