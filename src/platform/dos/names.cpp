// The DOS view of one host directory: 8.3 names, aliases made from a hash of the long name,
// NAME.EXE for host executables, and the attributes DOS shows.
#include "platform/dos/names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/dos/program_kind.h"

namespace platform {

namespace {

bool Inside(const std::string& real, const std::string& root_real) {
  if (root_real == "/") return !real.empty() && real[0] == '/';
  return real == root_real ||
         (real.size() > root_real.size() && real.compare(0, root_real.size(), root_real) == 0 &&
          real[root_real.size()] == '/');
}

// Who this program is, for judging write permission; read once per listing.
struct Identity {
  uid_t uid{0};
  std::vector<gid_t> groups;
};

Identity CurrentIdentity() {
  Identity identity;
  identity.uid = geteuid();
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    identity.groups.resize(static_cast<size_t>(count));
    identity.groups.resize(
        static_cast<size_t>(std::max(0, getgroups(count, identity.groups.data()))));
  }
  identity.groups.push_back(getegid());
  return identity;
}

// The identity that judges one file: the groups matter only for a file someone else owns, and
// not at all to root. The effective user never changes in these programs, so it is read once.
Identity IdentityFor(const struct stat& st) {
  static const uid_t user = geteuid();
  if (user != 0 && user != st.st_uid) return CurrentIdentity();
  Identity identity;
  identity.uid = user;
  return identity;
}

// Whether the permission bits deny this user writing. Root may write anything, so for root a file
// is read-only only when nobody may write it; that keeps the attribute meaningful there too.
bool DeniesWrite(const struct stat& st, const Identity& identity) {
  if (identity.uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (st.st_uid == identity.uid) return (st.st_mode & S_IWUSR) == 0;
  for (const gid_t group : identity.groups) {
    if (group == st.st_gid) return (st.st_mode & S_IWGRP) == 0;
  }
  return (st.st_mode & S_IWOTH) == 0;
}

// Whether a host file with these status bits is a program the PC starts: a regular file with an
// execute bit whose name has no extension, or whose extension is none of DOS's own program ones
// (.COM, .EXE, .BAT) and whose first bytes mark a program (an ELF image, or "#!" for a script).
// Such a file is listed as NAME.EXE or under an alias ending in .EXE. Looking inside keeps the
// names of documents on file systems that mark every file executable (FAT, many SMB mounts).
// `path` is the file's name relative to `dir_fd`, `name` its host name.
bool IsHostProgram(int dir_fd, const std::string& path, std::string_view name,
                   const struct stat& st) {
  if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) return false;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return true;
  const std::string extension = AsciiUpper(name.substr(dot + 1));
  if (extension == "COM" || extension == "EXE" || extension == "BAT") return false;
  const int fd = openat(dir_fd, path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  char magic[4] = {};
  const ssize_t got = read(fd, magic, sizeof magic);
  close(fd);
  return got > 0 && MarksHostProgram(std::string_view(magic, static_cast<size_t>(got)));
}

bool IsDotless(std::string_view name) {
  return name.find('.') == std::string_view::npos;
}

// A host name that is already a valid 8.3 name (a trailing dot makes it a different host name
// from the one without, so it is not one).
bool IsPlainDosName(std::string_view name) {
  return !name.empty() && name.back() != '.' && name[0] != '.' && IsValidDosName(name);
}

std::string AliasChars(std::string_view text, size_t limit) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= limit) break;
    if (c != '.' && IsDosNameChar(c)) out += static_cast<char>(c);
  }
  return AsciiUpper(out);
}

// The alias a long name gets depends on that name alone, never on its siblings, so that a name
// stored in a menu or a batch file keeps naming the same file on every workstation and whatever
// else the folder comes to hold: BASE~HHH.EXT, BASE the first 4 valid characters of the name
// before its last extension, HHH three letters or digits of a hash of the whole host name, EXT the
// first 3 characters of that extension (EXE for a host executable). When two names of one folder
// meet on one alias, the one first in host-name order keeps it and the next takes the alias of
// the next round of the hash; a real 8.3 name is never given away.
constexpr size_t kAliasBaseChars = 4;
constexpr size_t kAliasHashChars = 3;
constexpr size_t kAliasWideHashChars = 6;
constexpr uint32_t kAliasRounds = 1u << 18;
constexpr std::string_view kAliasDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// FNV-1a over the host name's bytes and the round: fixed for ever, the same on every host.
uint32_t AliasHash(std::string_view host_name, uint32_t round) {
  uint32_t hash = 2166136261u;
  const auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (unsigned char c : host_name) mix(c);
  for (int shift = 0; shift < 32 && round != 0; shift += 8) mix((round >> shift) & 0xFF);
  return hash;
}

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
  std::string base = AliasChars(stem, kAliasBaseChars);
  if (base.empty()) base.push_back('_');
  const std::string ext = executable ? std::string("EXE") : AliasChars(extension, 3);
  // A folder holding tens of thousands of names on one base and extension runs out of three hash
  // letters: those go on with one base letter and six.
  std::string alias;
  for (uint32_t round = 0; round < kAliasRounds; ++round) {
    const bool wide = round >= kAliasRounds / 2;
    uint32_t hash = AliasHash(host_name, round);
    alias = (wide ? base.substr(0, 1) : base) + '~';
    for (size_t i = 0; i < (wide ? kAliasWideHashChars : kAliasHashChars); ++i) {
      alias += kAliasDigits[hash % kAliasDigits.size()];
      hash /= static_cast<uint32_t>(kAliasDigits.size());
    }
    if (!ext.empty()) alias += "." + ext;
    if (taken.count(alias) == 0) return alias;
  }
  return alias;
}

}  // namespace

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
  date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                               local.tm_mday);
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                               (std::min(local.tm_sec, 59) / 2));
}

std::string HostRealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool IsDosNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kSpecial = "!#$%&'()-@^_`{}~";
  return kSpecial.find(static_cast<char>(c)) != std::string_view::npos;
}

namespace {

void FillFromStat(const struct stat& st, bool hidden, const Identity& identity, DosEntry& entry) {
  entry.is_directory = S_ISDIR(st.st_mode);
  entry.attributes = entry.is_directory ? kAttrDirectory : kAttrArchive;
  if (!entry.is_directory && DeniesWrite(st, identity)) entry.attributes |= kAttrReadOnly;
  if (hidden) entry.attributes |= kAttrHidden;
  entry.size_bytes = entry.is_directory ? 0
                     : st.st_size > static_cast<off_t>(UINT32_MAX)
                         ? UINT32_MAX
                         : static_cast<uint32_t>(st.st_size);
  DosStamp(st.st_mtime, entry.date, entry.time);
}

}  // namespace

bool DosStatHost(const std::string& host_path, bool hidden, DosEntry& entry) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
  FillFromStat(st, hidden, IdentityFor(st), entry);
  return true;
}

namespace {

struct CloseDir {
  void operator()(DIR* d) const { closedir(d); }
};

// An open host directory and what it takes to judge its entries.
struct HostDirectory {
  std::unique_ptr<DIR, CloseDir> dir;
  int fd{-1};
  std::string prefix;       // host_dir with a trailing "/"
  bool check_links{false};  // under a drive that is the host's root every symlink leads inside
  std::string root_real;
};

struct RawName {
  std::string name;
  unsigned char type{DT_UNKNOWN};
};

bool OpenHostDirectory(const std::string& host_dir, const std::string& root_real,
                       HostDirectory& out) {
  out.dir.reset(opendir(host_dir.c_str()));
  if (!out.dir) return false;
  out.fd = dirfd(out.dir.get());
  out.prefix = host_dir == "/" ? host_dir : host_dir + "/";
  out.check_links = root_real != "/";
  out.root_real = root_real;
  return true;
}

// The names of a directory with their types as the directory gives them (no stat, so cheap);
// devices, pipes and sockets are left out. With `lengths`, only names of those lengths are kept.
std::vector<RawName> ReadNames(HostDirectory& directory,
                               const std::vector<size_t>* lengths = nullptr) {
  std::vector<RawName> names;
  while (const dirent* item = readdir(directory.dir.get())) {
    const char* name = item->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (lengths != nullptr &&
        std::find(lengths->begin(), lengths->end(), std::strlen(name)) == lengths->end()) {
      continue;
    }
    unsigned char type = item->d_type;
    if (type == DT_UNKNOWN) {
      struct stat link {};
      if (fstatat(directory.fd, name, &link, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISLNK(link.st_mode)   ? DT_LNK
             : S_ISDIR(link.st_mode) ? DT_DIR
             : S_ISREG(link.st_mode) ? DT_REG
                                     : DT_UNKNOWN;
    }
    if (type != DT_REG && type != DT_DIR && type != DT_LNK) continue;
    names.push_back(RawName{name, type});
  }
  return names;
}

// Fills an entry for one name; false when DOS does not see it (a symlink leading out of the drive
// or nowhere). Only what decides the name is read unless `identity` asks for the details too.
bool Probe(const HostDirectory& directory, const RawName& raw, const Identity* identity,
           DosEntry& entry, bool& executable) {
  executable = false;
  if (raw.type == DT_LNK && directory.check_links &&
      !Inside(HostRealPath(directory.prefix + raw.name), directory.root_real)) {
    return false;
  }
  entry = DosEntry{};
  entry.host_name = raw.name;
  entry.is_directory = raw.type == DT_DIR;
  if (identity != nullptr || raw.type == DT_LNK || raw.type == DT_REG) {
    struct stat st {};
    if (fstatat(directory.fd, raw.name.c_str(), &st, 0) != 0) return false;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
    entry.is_directory = S_ISDIR(st.st_mode);
    executable = IsHostProgram(directory.fd, raw.name, raw.name, st);
    if (identity != nullptr) {
      FillFromStat(st, raw.name[0] == '.', *identity, entry);
      return true;
    }
  }
  entry.attributes = entry.is_directory ? kAttrDirectory : kAttrArchive;
  if (raw.name[0] == '.') entry.attributes |= kAttrHidden;
  return true;
}

// The entry whose own 8.3 name or NAME.EXE is `upper`, found by probing only the names that could
// carry it: real 8.3 names claim theirs before executables claim NAME.EXE, and among equals the
// first host name in byte order wins, as in the full listing.
bool FindClaimedName(const HostDirectory& directory, const std::vector<RawName>& names,
                     const std::string& upper, DosEntry& out) {
  constexpr std::string_view kExe = ".EXE";
  const bool exe = upper.size() > kExe.size() && upper.compare(upper.size() - 4, 4, kExe) == 0;
  const std::string stem = exe ? upper.substr(0, upper.size() - 4) : std::string();
  std::vector<const RawName*> plain;
  std::vector<const RawName*> executables;
  for (const RawName& raw : names) {
    if (raw.name.size() != upper.size() && raw.name.size() != stem.size()) continue;
    const std::string name = AsciiUpper(raw.name);
    if (name == upper && IsPlainDosName(raw.name)) plain.push_back(&raw);
    if (exe && name == stem && IsPlainDosName(raw.name) && IsDotless(raw.name)) {
      executables.push_back(&raw);
    }
  }
  const auto by_name = [](const RawName* a, const RawName* b) { return a->name < b->name; };
  std::sort(plain.begin(), plain.end(), by_name);
  std::sort(executables.begin(), executables.end(), by_name);
  bool executable = false;
  for (const RawName* raw : plain) {
    if (Probe(directory, *raw, nullptr, out, executable) && !executable) {
      out.dos_name = upper;
      return true;
    }
  }
  for (const RawName* raw : executables) {
    if (Probe(directory, *raw, nullptr, out, executable) && executable) {
      out.dos_name = upper;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ListDosDirectory(const std::string& host_dir, const std::string& root_real,
                      std::vector<DosEntry>& entries, bool with_details) {
  entries.clear();
  HostDirectory directory;
  if (!OpenHostDirectory(host_dir, root_real, directory)) return false;
  const Identity identity = with_details ? CurrentIdentity() : Identity{};
  std::vector<bool> executable;
  for (const RawName& raw : ReadNames(directory)) {
    DosEntry entry;
    bool is_executable = false;
    if (!Probe(directory, raw, with_details ? &identity : nullptr, entry, is_executable)) continue;
    executable.push_back(is_executable);
    entries.push_back(std::move(entry));
  }
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return entries[a].host_name < entries[b].host_name; });
  std::vector<DosEntry> sorted;
  std::vector<bool> sorted_executable;
  sorted.reserve(entries.size());
  for (size_t i : order) {
    sorted_executable.push_back(executable[i]);
    sorted.push_back(std::move(entries[i]));
  }
  entries = std::move(sorted);
  executable = std::move(sorted_executable);

  // Real 8.3 names claim theirs first, then executables without an extension their NAME.EXE, then
  // the rest get aliases (ending in .EXE for every other program), each pass in host-name order:
  // the same directory always gives the same names.
  std::unordered_set<std::string> taken;
  taken.reserve(entries.size() * 2);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (executable[i] || !IsPlainDosName(entries[i].host_name)) continue;
    std::string name = AsciiUpper(entries[i].host_name);
    if (taken.insert(name).second) entries[i].dos_name = std::move(name);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!executable[i] || !IsPlainDosName(entries[i].host_name) ||
        !IsDotless(entries[i].host_name)) {
      continue;
    }
    std::string name = AsciiUpper(entries[i].host_name) + ".EXE";
    if (taken.insert(name).second) entries[i].dos_name = std::move(name);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].dos_name.empty()) continue;
    entries[i].dos_name = MakeAlias(entries[i].host_name, executable[i], taken);
    taken.insert(entries[i].dos_name);
  }
  return true;
}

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
  std::string name = AsciiUpper(base);
  if (!ext.empty()) {
    name += '.';
    name += AsciiUpper(ext);
  }
  return name;
}

const DosEntry* FindDosEntry(const std::vector<DosEntry>& entries, std::string_view component) {
  const std::string upper = AsciiUpper(component);
  for (const DosEntry& entry : entries) {
    if (entry.dos_name == upper) return &entry;
  }
  for (const DosEntry& entry : entries) {
    if (entry.host_name == component) return &entry;
  }
  for (const DosEntry& entry : entries) {
    if (AsciiUpper(entry.host_name) == upper) return &entry;
  }
  const std::string cut = DosNameForNew(component);
  if (!cut.empty() && cut != upper) {
    for (const DosEntry& entry : entries) {
      if (entry.dos_name == cut) return &entry;
    }
  }
  return nullptr;
}

// A plain 8.3 name that exists on the host in exactly its upper-case spelling names that entry:
// upper case sorts first among the name's case variants, so it claims the name before any of
// them, and only an executable (which claims NAME.EXE instead) or a symlink (which must be checked
// against the drive) could change that. One stat answers it without reading the directory.
bool FindUpperCaseDosEntry(const std::string& host_dir, std::string_view component,
                           DosEntry& entry) {
  const std::string upper = AsciiUpper(component);
  if (!IsPlainDosName(upper)) return false;
  // A directory this program may not read gives no names at all, as when listing it.
  if (faccessat(AT_FDCWD, host_dir.c_str(), R_OK, AT_EACCESS) != 0) return false;
  const std::string path = host_dir == "/" ? host_dir + upper : host_dir + "/" + upper;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  const bool is_directory = S_ISDIR(st.st_mode);
  if (!is_directory && !S_ISREG(st.st_mode)) return false;
  if (!is_directory && IsHostProgram(AT_FDCWD, path, upper, st)) return false;
  entry = DosEntry{};
  entry.host_name = upper;
  entry.dos_name = upper;
  entry.is_directory = is_directory;
  entry.attributes = is_directory ? kAttrDirectory : kAttrArchive;
  // The status at hand decides read-only too, so opening for writing needs no second look.
  if (!is_directory && DeniesWrite(st, IdentityFor(st))) entry.attributes |= kAttrReadOnly;
  return true;
}

int LookupDosEntry(const std::string& host_dir, const std::string& root_real,
                   std::string_view component, DosEntry& entry) {
  if (FindUpperCaseDosEntry(host_dir, component, entry)) return 1;
  return LookupListedDosEntry(host_dir, root_real, component, entry);
}

int LookupListedDosEntry(const std::string& host_dir, const std::string& root_real,
                         std::string_view component, DosEntry& entry) {
  const std::string upper = AsciiUpper(component);
  // Which name holds an alias only the full listing can tell (two names may meet on one).
  if (upper.find('~') == std::string::npos) {
    HostDirectory directory;
    if (!OpenHostDirectory(host_dir, root_real, directory)) return -1;
    const std::string cut = DosNameForNew(component);
    // Only names as long as the component, its cut form or either without ".EXE" can carry it.
    std::vector<size_t> lengths;
    for (const std::string* name : {&upper, &cut}) {
      lengths.push_back(name->size());
      if (name->size() > 4) lengths.push_back(name->size() - 4);
    }
    const std::vector<RawName> names = ReadNames(directory, &lengths);
    if (FindClaimedName(directory, names, upper, entry)) return 1;
    // A host name given as it stands (one with no 8.3 form) needs its alias: the full listing.
    const bool host_name_match = std::any_of(names.begin(), names.end(), [&](const RawName& raw) {
      return raw.name.size() == upper.size() && AsciiUpper(raw.name) == upper;
    });
    if (!host_name_match) {
      if (cut.empty() || cut == upper) return 0;
      return FindClaimedName(directory, names, cut, entry) ? 1 : 0;
    }
  }
  std::vector<DosEntry> entries;
  if (!ListDosDirectory(host_dir, root_real, entries, false)) return -1;
  const DosEntry* found = FindDosEntry(entries, component);
  if (found == nullptr) return 0;
  entry = *found;
  return 1;
}

bool IsValidDosName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  for (unsigned char c : base) {
    if (!IsDosNameChar(c)) return false;
  }
  for (unsigned char c : ext) {
    if (!IsDosNameChar(c)) return false;
  }
  return true;
}

}  // namespace platform
