// The DOS view of one host directory: 8.3 names, ~N aliases, NAME.EXE for host executables, and
// the attributes DOS shows.
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <unordered_set>

#include "platform/dos_find.h"
#include "platform/dos_path.h"

namespace platform {

namespace {

// A host directory is presented as DOS would see it, with a unique DOS name for each listed entry.
// ListDosDirectory reads the entries, drops links that lead outside the root, fills in attributes,
// size and time through DosStatHost, sorts by host name and then hands out names in three passes.
// FindDosEntry searches such a list for a typed name, falling back on the shortened form
// DosNameForNew produces. The names depend on what else is in the directory, so they hold for that
// listing and may change when files come or go.
bool Inside(const std::string& real, const std::string& root_real) {
  if (root_real == "/") return !real.empty() && real[0] == '/';
  // The character after the root must be a slash, so that /srv/pc2 does not pass as inside
  // /srv/pc.
  return real == root_real ||
         (real.size() > root_real.size() && real.compare(0, root_real.size(), root_real) == 0 &&
          real[root_real.size()] == '/');
}

// Whether the permission bits deny this user writing. Root may write anything, so for root a file
// is read-only only when nobody may write it; that keeps the attribute meaningful there too.
bool DeniesWrite(const struct stat& st) {
  const uid_t uid = geteuid();
  if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // The first class that matches decides alone, as in the host's own check: with mode 0464 the
  // owner is denied although the group may write.
  if (st.st_uid == uid) return (st.st_mode & S_IWUSR) == 0;
  gid_t groups[NGROUPS_MAX + 1];
  int count = getgroups(NGROUPS_MAX, groups);
  if (count < 0) count = 0;
  // getgroups may leave out the effective group, so it is added here; the array has one spare
  // element for it.
  groups[count++] = getegid();
  for (int i = 0; i < count; ++i) {
    if (groups[i] == st.st_gid) return (st.st_mode & S_IWGRP) == 0;
  }
  return (st.st_mode & S_IWOTH) == 0;
}

void DosStamp(time_t seconds, uint16_t& date, uint16_t& time) {
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80) {
    date = (1 << 5) | 1;  // 1980-01-01 00:00:00, the earliest moment DOS can store
    time = 0;
    return;
  }
  if (local.tm_year > 207) {  // past 2107 the year field overflows: the last moment DOS can store
    date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  // tm_year counts from 1900 and DOS years from 1980. 1999-12-31 gives (19 << 9) | (12 << 5) | 31
  // = 0x279F.
  date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                               local.tm_mday);
  // Seconds are stored in units of two, and a leap second is held at 59 so that the field stays
  // within 29. 23:59:58 gives 0xBF7D.
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                               (std::min(local.tm_sec, 59) / 2));
}

// A host name that is already a valid 8.3 name (a trailing dot makes it a different host name
// from the one without, so it is not one).
bool IsPlainDosName(std::string_view name) {
  return !name.empty() && name.back() != '.' && name[0] != '.' && IsValidDosName(name);
}

// Any execute bit will do, but a dot in the name rules the file out: an executable run.sh keeps
// its extension rather than becoming an EXE.
bool IsHostExecutable(const DosEntry& entry, mode_t mode) {
  return !entry.is_directory && (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
         entry.host_name.find('.') == std::string::npos;
}

// The limit counts characters kept, not characters read: "my file.v2" with a limit of 6 gives
// MYFILE.
std::string AliasChars(std::string_view text, size_t limit) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= limit) break;
    if (c != '.' && IsDosNameChar(c)) out += static_cast<char>(c);
  }
  return DosUpper(out);
}

// BASE~N.EXT: BASE the first 6 valid characters of the name before its last extension, EXT the
// first 3 of that extension (EXE for a host executable), N the lowest number that is still free.
std::string MakeAlias(const std::string& host_name, bool executable,
                      const std::unordered_set<std::string>& taken) {
  std::string_view name(host_name);
  while (!name.empty() && name[0] == '.') name.remove_prefix(1);
  std::string_view stem = name;
  std::string_view extension;
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && !executable) {
    stem = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }
  std::string base = AliasChars(stem, 6);
  // A name with no usable character still needs something in front of the tilde.
  if (base.empty()) base = "_";
  const std::string ext = executable ? std::string("EXE") : AliasChars(extension, 3);
  for (unsigned n = 1;; ++n) {
    const std::string tilde = "~" + std::to_string(n);
    // The base shrinks as the number grows, to stay within eight characters: REPORT gives REPORT~1
    // but REPOR~10.
    std::string alias = base.substr(0, std::min(base.size(), 8 - tilde.size())) + tilde;
    if (!ext.empty()) alias += "." + ext;
    if (taken.count(alias) == 0) return alias;
  }
}

}  // namespace

// Returns "" when the path cannot be resolved, such as for a dangling link. realpath allocates the
// result, hence the free.
std::string HostRealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool IsDosNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kSpecial = "!#$%&'()-@^_`{}~";
  return kSpecial.find(static_cast<char>(c)) != std::string_view::npos;
}

// Only ASCII letters change, whatever the locale; other bytes stay as they are.
std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Follows links, so a link shows its target's type, size and time. Anything but a directory or
// regular file is refused. The names in the entry are left to the caller.
bool DosStatHost(const std::string& host_path, bool hidden, DosEntry& entry) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
  entry.is_directory = S_ISDIR(st.st_mode);
  entry.attributes = entry.is_directory ? kAttrDirectory : kAttrArchive;
  if (!entry.is_directory && DeniesWrite(st)) entry.attributes |= kAttrReadOnly;
  if (hidden) entry.attributes |= kAttrHidden;
  // DOS sizes have 32 bits, so a 5 GB file shows as 4294967295 bytes instead of wrapping round.
  entry.size_bytes = entry.is_directory ? 0
                     : st.st_size > static_cast<off_t>(UINT32_MAX)
                         ? UINT32_MAX
                         : static_cast<uint32_t>(st.st_size);
  DosStamp(st.st_mtime, entry.date, entry.time);
  return true;
}

bool ListDosDirectory(const std::string& host_dir, const std::string& root_real,
                      std::vector<DosEntry>& entries) {
  entries.clear();
  struct CloseDir {
    void operator()(DIR* d) const { closedir(d); }
  };
  std::unique_ptr<DIR, CloseDir> dir(opendir(host_dir.c_str()));
  if (!dir) return false;
  const std::string prefix = host_dir == "/" ? host_dir : host_dir + "/";
  std::vector<mode_t> modes;
  while (const dirent* item = readdir(dir.get())) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = prefix + name;
    struct stat link {};
    // An entry that vanishes or cannot be examined during the scan is skipped without failing the
    // whole listing.
    if (lstat(path.c_str(), &link) != 0) continue;
    if (S_ISLNK(link.st_mode) && !Inside(HostRealPath(path), root_real)) continue;
    DosEntry entry;
    entry.host_name = name;
    if (!DosStatHost(path, name[0] == '.', entry)) continue;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) continue;
    entries.push_back(std::move(entry));
    // modes[i] belongs to entries[i], so both must grow together. Sorting goes through indices for
    // the same reason.
    modes.push_back(st.st_mode);
  }
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return entries[a].host_name < entries[b].host_name; });
  std::vector<DosEntry> sorted;
  std::vector<bool> executable;
  sorted.reserve(entries.size());
  for (size_t i : order) {
    // This must come before the move below, which empties the host name it looks at.
    executable.push_back(IsHostExecutable(entries[i], modes[i]));
    sorted.push_back(std::move(entries[i]));
  }
  entries = std::move(sorted);

  // Real 8.3 names claim theirs first, then executables their NAME.EXE, then the rest get
  // aliases, each pass in host-name order: the same directory always gives the same names.
  std::unordered_set<std::string> taken;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (executable[i] || !IsPlainDosName(entries[i].host_name)) continue;
    std::string name = DosUpper(entries[i].host_name);
    // With both README and readme present, README sorts first and takes the name; readme is left
    // for the last pass and becomes README~1.
    if (taken.insert(name).second) entries[i].dos_name = std::move(name);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!executable[i] || !IsPlainDosName(entries[i].host_name)) continue;
    std::string name = DosUpper(entries[i].host_name) + ".EXE";
    // A file tool.exe has already claimed TOOL.EXE in the first pass, so an executable tool beside
    // it ends up as TOOL~1.EXE.
    if (taken.insert(name).second) entries[i].dos_name = std::move(name);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].dos_name.empty()) continue;
    entries[i].dos_name = MakeAlias(entries[i].host_name, executable[i], taken);
    taken.insert(entries[i].dos_name);
  }
  return true;
}

// Cuts a name to 8.3 as DOS does, splitting at the first dot: archive.tar.gz becomes ARCHIVE.TAR.
// An empty base or an invalid character in the parts kept gives "", which callers must treat as no
// name.
std::string DosNameForNew(std::string_view component) {
  std::string_view base = component;
  std::string_view ext;
  const size_t dot = component.find('.');
  if (dot != std::string_view::npos) {
    base = component.substr(0, dot);
    ext = component.substr(dot + 1);
  }
  base = base.substr(0, std::min<size_t>(base.size(), 8));
  ext = ext.substr(0, std::min<size_t>(ext.size(), 3));
  if (base.empty()) return "";
  for (unsigned char c : base) {
    if (!IsDosNameChar(c)) return "";
  }
  for (unsigned char c : ext) {
    if (!IsDosNameChar(c)) return "";
  }
  std::string name = DosUpper(base);
  if (!ext.empty()) name += "." + DosUpper(ext);
  return name;
}

// The DOS name wins over host names, and an exact host name over one that differs in case. The
// result points into `entries` and is valid only while that vector is unchanged; nullptr means no
// match.
const DosEntry* FindDosEntry(const std::vector<DosEntry>& entries, std::string_view component) {
  const std::string upper = DosUpper(component);
  for (const DosEntry& entry : entries) {
    if (entry.dos_name == upper) return &entry;
  }
  for (const DosEntry& entry : entries) {
    if (entry.host_name == component) return &entry;
  }
  for (const DosEntry& entry : entries) {
    if (DosUpper(entry.host_name) == upper) return &entry;
  }
  // Last, the over-long form: longfilename.text finds LONGFILE.TEX. When cutting changes nothing,
  // the first loop has already looked for it.
  const std::string cut = DosNameForNew(component);
  if (!cut.empty() && cut != upper) {
    for (const DosEntry& entry : entries) {
      if (entry.dos_name == cut) return &entry;
    }
  }
  return nullptr;
}

}  // namespace platform
