// DIR: lists the files of a directory with sizes, dates and times, and the totals.
//
// Layout of a listing line (columns from 0):
//   0-7 name, 8 blank, 9-11 extension, 12-25 size right-aligned with thousands separators (or
//   " <DIR>" for a directory), 26 blank, 27-34 date MM-DD-YY, 35-36 blanks, 37-42 time "hh:mma".
//   44- the host's long name where the DOS name is a short alias of it, cut at the row's end.
// /W lists names only, five to a row in 16 columns each, directories in brackets. /B lists the DOS
// names alone, one to a row, without "." and "..", heading or totals. /P pauses after every
// screenful. /S lists the directory and then each one below it in turn (depth first), each with
// its own heading and count, and ends with "Total files listed:"; with /B it gives full paths.
// The heading names the drive's label and serial number.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/volume.h"
#include "platform/core/ascii.h"
#include "platform/core/cp437.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"

namespace command {
namespace {

constexpr int kLinesPerPage = 23;
constexpr int kWideColumns = 5;
constexpr size_t kWideColumnWidth = 16;

struct DirEntry {
  std::string name;  // 8.3 as listed
  uint8_t attributes{0};
  uint32_t size_bytes{0};
  uint16_t date{0};
  uint16_t time{0};
  std::string long_name;  // in code page 437; "" when the DOS name is the host's own
};

constexpr size_t kLongNameColumn = 44;
constexpr size_t kRowWidth = 79;

std::string WithSeparators(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view text, size_t width) {
  std::string out;
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
  return out;
}

std::string DateText(uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", (date >> 5) & 15, date & 31,
                (1980 + (date >> 9)) % 100);
  return text;
}

std::string TimeText(uint16_t time) {
  const int hour = (time >> 11) & 31;
  const int minute = (time >> 5) & 63;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d%c", hour12, minute % 100, hour < 12 ? 'a' : 'p');
  return text;
}

std::string ListingLine(const DirEntry& entry) {
  std::string base = entry.name;
  std::string extension;
  const size_t dot = entry.name.find('.');
  if (dot != std::string::npos && dot != 0) {  // "." and ".." have no extension
    base = entry.name.substr(0, dot);
    extension = entry.name.substr(dot + 1);
  }
  std::string line = PadRight(base, 8) + " " + PadRight(extension, 3);
  if ((entry.attributes & platform::kAttrDirectory) != 0) {
    line += PadRight(" <DIR>", 14);
  } else {
    line += PadLeft(WithSeparators(entry.size_bytes), 14);
  }
  line += " " + DateText(entry.date) + "  " + TimeText(entry.time);
  if (!entry.long_name.empty()) {
    line += " " + entry.long_name.substr(0, kRowWidth - kLongNameColumn);
  }
  return line;
}

bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == ':');
}

bool IsDirectory(std::string_view path) {
  uint8_t attributes = 0;
  return platform::DosGetAttributes(path, attributes) == platform::kDosOk &&
         (attributes & platform::kAttrDirectory) != 0;
}

// The search pattern for what DIR was given: a directory lists all it holds, a name without an
// extension all files of that name ("DIR FOO" is "FOO.*").
std::string SearchPattern(std::string_view path) {
  if (path.empty()) return "*.*";
  if (EndsWithSeparator(path)) return std::string(path) + "*.*";
  const bool wild = path.find_first_of("*?") != std::string_view::npos;
  if (!wild && IsDirectory(path)) return std::string(path) + "\\*.*";
  const size_t split = path.find_last_of("\\:");
  const std::string_view last = split == std::string_view::npos ? path : path.substr(split + 1);
  if (last == "." || last == "..") return std::string(path) + "\\*.*";
  if (last.find('.') == std::string_view::npos) return std::string(path) + ".*";
  return std::string(path);
}

// "C:\DOS" for the directory part of a pattern.
bool DirectoryOf(const std::string& pattern, std::string& shown, int& drive) {
  const size_t split = pattern.find_last_of("\\:");
  std::string dir = split == std::string::npos ? std::string(".") : pattern.substr(0, split + 1);
  if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
  if (dir.back() == ':') dir += ".";
  std::string full;
  if (platform::FullDosPath(dir, full) != platform::kDosOk || full.size() < 2) return false;
  if (full.size() > 3 && full.back() == '\\') full.pop_back();
  shown = full;
  drive = full[0] - 'A';
  return true;
}

class Pager {
 public:
  Pager(Shell& shell, bool enabled) : shell_(shell), enabled_(enabled) {}
  // False when the listing must stop (the interpreter is ending).
  bool Line(std::string_view text) {
    PrintLine(text);
    if (!enabled_ || ++lines_ < kLinesPerPage) return true;
    lines_ = 0;
    Print(kMsgPressAnyKey);
    platform::KeyStroke key;
    const bool go_on = WaitKeyOrBreak(shell_, key);  // Ctrl+C ends the listing
    if (go_on) Print("\r\n");
    return go_on;
  }

 private:
  Shell& shell_;
  bool enabled_{false};
  int lines_{0};
};

// The entries a search pattern matches; false (and nothing) when the drive is not there.
bool Search(const std::string& pattern, std::vector<DirEntry>& entries) {
  entries.clear();
  int search = platform::FindFirst(pattern, platform::kAttrDirectory);
  if (search == platform::kDosInvalidDrive) return false;
  for (; search == platform::kDosOk; search = platform::FindNext()) {
    DirEntry entry;
    char name[16] = {};
    const int length = platform::MatchName(name, sizeof name);
    if (length <= 0) continue;
    entry.name.assign(name, static_cast<size_t>(length));
    entry.attributes = platform::MatchAttribute();
    entry.size_bytes = platform::MatchSize();
    entry.date = platform::MatchDate();
    entry.time = platform::MatchTime();
    std::string pending;
    entry.long_name = platform::Utf8ToCp437(platform::MatchLongName(), pending);
    entries.push_back(std::move(entry));
  }
  return true;
}

bool IsDotEntry(const DirEntry& entry) {
  return entry.name == "." || entry.name == "..";
}

// "C:\DOS" and "SUB" make "C:\DOS\SUB"; a root keeps its one backslash.
std::string JoinPath(const std::string& dir, std::string_view name) {
  return dir + (EndsWithSeparator(dir) ? "" : "\\") + std::string(name);
}

// "        3 File(s)         54,768 bytes"
std::string CountLine(size_t count, uint64_t bytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%9zu", count);
  return std::string(text) + " File(s)" + PadLeft(WithSeparators(bytes), 15) + " bytes";
}

struct Totals {
  size_t count{0};
  uint64_t bytes{0};
};

// The host's identity of a directory's folder (device and inode); {0, 0} when it has none.
using HostFolder = std::pair<uint64_t, uint64_t>;

HostFolder HostFolderOf(const std::string& dos_dir) {
  platform::ResolvedPath resolved;
  struct stat info {};
  if (platform::ResolveDosPath(dos_dir, resolved) != platform::kDosOk ||
      stat(resolved.host_path.c_str(), &info) != 0) {
    return {0, 0};
  }
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// /S goes no deeper than this below the directory it starts in: a DOS path has room for no more.
constexpr int kMaxDepth = 32;

class Lister {
 public:
  Lister(Shell& shell, bool paged, bool wide, bool bare, bool recurse)
      : pager_(shell, paged), wide_(wide), bare_(bare), recurse_(recurse) {}

  Pager& pager() { return pager_; }
  const Totals& totals() const { return totals_; }

  // Lists what `name` (a pattern's file part) matches in `dir`, and with /S in every directory
  // below it. False when the listing must stop.
  bool Directory(const std::string& dir, const std::string& name, int depth) {
    // A folder /S is already inside of, reached again through a host link, is not listed again.
    const HostFolder folder = recurse_ ? HostFolderOf(dir) : HostFolder{};
    if (folder != HostFolder{} &&
        std::find(ancestors_.begin(), ancestors_.end(), folder) != ancestors_.end()) {
      return true;
    }
    std::vector<DirEntry> entries;
    Search(JoinPath(dir, name), entries);
    // Without /S the directory's heading comes before "File not found" too.
    if ((!entries.empty() || !recurse_) && !Show(dir, entries)) return false;
    if (!recurse_ || depth >= kMaxDepth) return true;
    ancestors_.push_back(folder);
    std::vector<DirEntry> all;
    Search(JoinPath(dir, "*.*"), all);
    bool go_on = true;
    for (const DirEntry& entry : all) {
      if ((entry.attributes & platform::kAttrDirectory) == 0 || IsDotEntry(entry)) continue;
      go_on = Directory(JoinPath(dir, entry.name), name, depth + 1);
      if (!go_on) break;
    }
    ancestors_.pop_back();
    return go_on;
  }

 private:
  bool Show(const std::string& dir, const std::vector<DirEntry>& entries) {
    if (bare_) {
      for (const DirEntry& entry : entries) {
        if (IsDotEntry(entry)) continue;
        ++totals_.count;
        if (!pager_.Line(recurse_ ? JoinPath(dir, entry.name) : entry.name)) return false;
      }
      return true;
    }
    if (recurse_ && !pager_.Line("")) return false;
    if (!pager_.Line(" Directory of " + dir) || !pager_.Line("")) return false;
    if (entries.empty()) return true;
    uint64_t bytes = 0;
    std::string row;
    int in_row = 0;
    for (const DirEntry& entry : entries) {
      const bool is_dir = (entry.attributes & platform::kAttrDirectory) != 0;
      if (!is_dir) bytes += entry.size_bytes;
      if (!wide_) {
        if (!pager_.Line(ListingLine(entry))) return false;
        continue;
      }
      row += PadRight(is_dir ? "[" + entry.name + "]" : entry.name, kWideColumnWidth);
      if (++in_row == kWideColumns) {
        if (!pager_.Line(TrimBlanks(row))) return false;
        row.clear();
        in_row = 0;
      }
    }
    if (!row.empty() && !pager_.Line(TrimBlanks(row))) return false;
    totals_.count += entries.size();
    totals_.bytes += bytes;
    return pager_.Line(CountLine(entries.size(), bytes));
  }

  Pager pager_;
  bool wide_{false};
  bool bare_{false};
  bool recurse_{false};
  Totals totals_;
  std::vector<HostFolder> ancestors_;  // the folders /S is inside of
};

}  // namespace

namespace {

struct DirOptions {
  bool wide{false};     // /W
  bool paged{false};    // /P
  bool bare{false};     // /B
  bool recurse{false};  // /S
  std::string path;
};

// The switches and the path of a DIR line; false, after saying which, for an unknown switch.
bool ParseDirOptions(std::string_view tail, DirOptions& options) {
  std::string_view rest = tail;
  for (std::string argument = TakeArgument(rest); !argument.empty();
       argument = TakeArgument(rest)) {
    size_t slash = argument.find('/');
    if (slash != 0 && options.path.empty()) options.path = argument.substr(0, slash);
    while (slash != std::string::npos) {
      const size_t next = argument.find('/', slash + 1);
      const std::string option = platform::AsciiUpper(argument.substr(slash + 1, next - slash - 1));
      if (option == "W") {
        options.wide = true;
      } else if (option == "P") {
        options.paged = true;
      } else if (option == "B") {
        options.bare = true;
      } else if (option == "S") {
        options.recurse = true;
      } else {
        PrintLineToConsole("Invalid switch - /" + option);
        return false;
      }
      slash = next;
    }
  }
  return true;
}

// The lines under a listing: with /S the total of every folder listed, then the drive's free
// space.
void ShowTotals(Pager& pager, const Totals& totals, bool recurse, int drive) {
  if (recurse && (!pager.Line("") || !pager.Line("Total files listed:") ||
                  !pager.Line(CountLine(totals.count, totals.bytes)))) {
    return;
  }
  std::error_code error;
  const std::filesystem::space_info space =
      std::filesystem::space(platform::DriveRoot(drive), error);
  const uint64_t free_bytes = error ? 0 : space.available;
  pager.Line(PadLeft(WithSeparators(free_bytes), 32) + " bytes free");
}

}  // namespace

void CmdDir(Shell& shell, std::string_view tail) {
  DirOptions options;
  if (!ParseDirOptions(tail, options)) return;
  const std::string pattern = SearchPattern(options.path);
  std::string shown;
  int drive = 0;
  if (!DirectoryOf(pattern, shown, drive)) {
    PrintLineToConsole(kMsgInvalidDrive);
    return;
  }
  std::vector<DirEntry> probe;
  if (!Search(JoinPath(shown, "*.*"), probe)) {
    PrintLineToConsole(kMsgInvalidDrive);
    return;
  }
  const size_t split = pattern.find_last_of("\\:");
  const std::string name = split == std::string::npos ? pattern : pattern.substr(split + 1);
  Lister lister(shell, options.paged, options.wide, options.bare, options.recurse);
  Pager& pager = lister.pager();
  if (!options.bare) {
    pager.Line("");
    for (const std::string& line : VolumeLines(drive)) pager.Line(line);
  }
  if (!lister.Directory(shown, name, 0)) return;
  if (lister.totals().count == 0) {
    PrintLineToConsole(kMsgFileNotFound);
    return;
  }
  if (!options.bare) ShowTotals(pager, lister.totals(), options.recurse, drive);
}

}  // namespace command
