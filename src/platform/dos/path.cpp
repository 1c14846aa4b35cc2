// Drives, current directories and the resolution of DOS paths to host paths. The drive map and
// the current directories live in the PC's block, so they outlive any one program.
#include "platform/dos/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ascii.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/names.h"

namespace platform {

namespace {

bool ValidDrive(int drive) {
  return drive >= 0 && drive < kDriveCount;
}

// A NUL-terminated field of the shared block, read without trusting its terminator.
std::string Field(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

void SetField(char* field, size_t size, std::string_view text) {
  const size_t count = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), count);
  std::memset(field + count, 0, size - count);
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::vector<std::string> SplitDos(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Splits a DOS path into its drive and canonical components ("." and ".." applied, never above
// the root, upper case, a trailing dot dropped as DOS drops it).
int ParseDosPath(std::string_view path, int& drive, std::vector<std::string>& components) {
  drive = GetCurrentDrive();
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = AsciiUpper(path.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') return kDosInvalidDrive;
    drive = letter - 'A';
    path.remove_prefix(2);
  }
  if (!DriveExists(drive)) return kDosInvalidDrive;
  components.clear();
  // A relative path starts from the drive's current directory, which goes through the same rules:
  // whatever the shared block holds, it cannot lead above the root.
  std::vector<std::string> parts;
  if (path.empty() || !IsSeparator(path[0])) {
    parts = SplitDos(Field(Pc().dos.current_dir[drive], kDosDirBytes));
  }
  for (std::string& part : SplitDos(path)) parts.push_back(std::move(part));
  for (std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    if (part.find_first_not_of('.') == std::string::npos) return kDosPathNotFound;
    for (unsigned char c : part) {
      if (c < 0x20 || c == 0x7F) return kDosPathNotFound;
    }
    while (part.size() > 1 && part.back() == '.') part.pop_back();
    components.push_back(AsciiUpper(part));
  }
  return kDosOk;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return dir == "/" ? dir + name : dir + "/" + name;
}

// The real host directory of each drive's root, kept per thread and per drive so that a path
// lookup need not follow the root's symlinks each time. It is used only while the root still
// has the host path it was found for, and that path and its real path still lead to one and the
// same directory.
struct RealRoot {
  std::string root;
  std::string real;
  dev_t device{0};
  ino_t inode{0};
};

thread_local RealRoot real_roots[kDriveCount];

// What the current line's look-ups found (see LineLookups): existing directories by their
// canonical DOS path, and the drives' real roots.
struct LineMemory {
  int depth{0};  // LineLookups alive on this thread
  std::unordered_map<std::string, ResolvedPath> directories;
  std::string real_root[kDriveCount];
  bool real_root_known[kDriveCount]{};
};
thread_local LineMemory line_memory;

// The real host directory `root` (drive `drive`'s root) leads to; "" when it is not a directory.
std::string LookUpRealRoot(int drive, const std::string& root) {
  struct stat root_stat {};
  if (stat(root.c_str(), &root_stat) != 0 || !S_ISDIR(root_stat.st_mode)) return "";
  RealRoot& known = real_roots[drive];
  if (!known.real.empty() && known.root == root && known.device == root_stat.st_dev &&
      known.inode == root_stat.st_ino) {
    // A root that is its own real path was just looked at; otherwise the real path is checked.
    if (known.real == root) return known.real;
    struct stat real_stat {};
    if (stat(known.real.c_str(), &real_stat) == 0 && real_stat.st_dev == root_stat.st_dev &&
        real_stat.st_ino == root_stat.st_ino) {
      return known.real;
    }
  }
  known = RealRoot{};
  std::string real = HostRealPath(root);
  struct stat real_stat {};
  if (real.empty() || stat(real.c_str(), &real_stat) != 0 || !S_ISDIR(real_stat.st_mode)) {
    return "";
  }
  if (real_stat.st_dev == root_stat.st_dev && real_stat.st_ino == root_stat.st_ino) {
    known.root = root;
    known.real = real;
    known.device = real_stat.st_dev;
    known.inode = real_stat.st_ino;
  }
  return real;
}

// The same, answered from the current line's memory when it holds it.
std::string DriveRealRoot(int drive, const std::string& root) {
  LineMemory& line = line_memory;
  if (line.depth > 0 && line.real_root_known[drive]) return line.real_root[drive];
  std::string real = LookUpRealRoot(drive, root);
  if (line.depth > 0) {
    line.real_root[drive] = real;
    line.real_root_known[drive] = true;
  }
  return real;
}

}  // namespace

bool DriveExists(int drive) {
  return ValidDrive(drive) && Pc().dos.drive_root[drive][0] != '\0';
}

std::string DriveRoot(int drive) {
  if (!ValidDrive(drive)) return "";
  return Field(Pc().dos.drive_root[drive], kHostPathBytes);
}

void MapDrive(int drive, std::string_view host_dir) {
  if (!ValidDrive(drive)) return;
  ForgetLineLookups();
  DosState& dos = Pc().dos;
  SetField(dos.current_dir[drive], kDosDirBytes, "");
  std::string root;
  if (!host_dir.empty()) {
    std::error_code error;
    root = std::filesystem::absolute(std::filesystem::path(host_dir), error).lexically_normal();
    if (error) root.clear();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
  }
  // A host path the block cannot hold whole would lead somewhere else: such a drive is absent.
  if (root.size() >= static_cast<size_t>(kHostPathBytes)) root.clear();
  SetField(dos.drive_root[drive], kHostPathBytes, root);
}

int GetCurrentDrive() {
  const int drive = Pc().dos.current_drive.load();
  return ValidDrive(drive) ? drive : 2;
}

int SetCurrentDrive(int drive) {
  if (!DriveExists(drive)) return kDosInvalidDrive;
  Pc().dos.current_drive = static_cast<uint8_t>(drive);
  return kDosOk;
}

int GetCurrentDirectory(int drive, std::string& dir) {
  if (drive == -1) drive = GetCurrentDrive();
  if (!DriveExists(drive)) return kDosInvalidDrive;
  dir = Field(Pc().dos.current_dir[drive], kDosDirBytes);
  return kDosOk;
}

int ChangeDirectory(std::string_view dos_path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(dos_path, resolved);
  if (error == kDosInvalidDrive) return error;
  if (error != kDosOk || !resolved.exists || !resolved.is_directory) return kDosPathNotFound;
  const std::string dir = resolved.dos_path.substr(3);  // after "C:\"
  if (dir.size() >= static_cast<size_t>(kDosDirBytes)) return kDosPathNotFound;
  SetField(Pc().dos.current_dir[resolved.drive], kDosDirBytes, dir);
  return kDosOk;
}

int FullDosPath(std::string_view dos_path, std::string& full) {
  int drive = 0;
  std::vector<std::string> components;
  const int error = ParseDosPath(dos_path, drive, components);
  if (error != kDosOk) return error;
  full = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) full += '\\';
    full += components[i];
  }
  return kDosOk;
}

namespace {

// ResolveDosPath's look at the host, for a parsed path.
int ResolveComponents(int drive, const std::vector<std::string>& components, ResolvedPath& out) {
  const std::string root = DriveRoot(drive);
  // The root's real path judges symlinks, which only the listing sees: a name found in one look
  // needs neither it nor a check of the root (the look itself went through the root).
  std::string root_real;
  if (components.empty()) {
    root_real = DriveRealRoot(drive, root);
    if (root_real.empty()) return kDosPathNotFound;
  }
  std::string host = root;
  std::string dos = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  bool is_directory = true;
  bool exists = true;
  for (size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    if (i > 0) dos += '\\';
    DosEntry found;
    const bool one_look = FindUpperCaseDosEntry(host, components[i], found);
    int lookup = one_look ? 1 : 0;
    if (last && one_look && !found.is_directory) {
      out.read_only_known = true;
      out.read_only = (found.attributes & kAttrReadOnly) != 0;
    }
    if (lookup == 0) {
      if (root_real.empty()) root_real = DriveRealRoot(drive, root);
      if (root_real.empty()) return kDosPathNotFound;
      lookup = LookupListedDosEntry(host, root_real, components[i], found);
    }
    if (lookup < 0) return kDosPathNotFound;
    const DosEntry* entry = lookup > 0 ? &found : nullptr;
    if (entry != nullptr) {
      if (!last && !entry->is_directory) return kDosPathNotFound;
      host = JoinHost(host, entry->host_name);
      dos += entry->dos_name;
      is_directory = entry->is_directory;
      continue;
    }
    if (!last) return kDosPathNotFound;
    const std::string name = DosNameForNew(components[i]);
    if (name.empty()) return kDosFileNotFound;
    host = JoinHost(host, name);
    dos += name;
    exists = false;
    is_directory = false;
  }
  out.drive = drive;
  out.dos_path = dos;
  out.host_path = host;
  out.exists = exists;
  out.is_directory = is_directory;
  return kDosOk;
}

}  // namespace

int ResolveDosPath(std::string_view dos_path, ResolvedPath& out) {
  out = ResolvedPath{};
  int drive = 0;
  std::vector<std::string> components;
  const int error = ParseDosPath(dos_path, drive, components);
  if (error != kDosOk) return error;
  LineMemory& line = line_memory;
  std::string key;
  if (line.depth > 0) {
    key.push_back(static_cast<char>('A' + drive));
    for (const std::string& component : components) key += "\\" + component;
    if (const auto known = line.directories.find(key); known != line.directories.end()) {
      out = known->second;
      return kDosOk;
    }
  }
  const int resolved = ResolveComponents(drive, components, out);
  if (resolved == kDosOk && line.depth > 0 && out.exists && out.is_directory) {
    line.directories.emplace(std::move(key), out);
  }
  return resolved;
}

std::string DriveRealPath(int drive) {
  if (!ValidDrive(drive)) return "";
  return DriveRealRoot(drive, DriveRoot(drive));
}

LineLookups::LineLookups() {
  ++line_memory.depth;
}

LineLookups::~LineLookups() {
  if (--line_memory.depth == 0) ForgetLineLookups();
}

void ForgetLineLookups() {
  LineMemory& line = line_memory;
  line.directories.clear();
  for (int drive = 0; drive < kDriveCount; ++drive) {
    line.real_root[drive].clear();
    line.real_root_known[drive] = false;
  }
}

int ResolveExistingFile(std::string_view path, ResolvedPath& resolved) {
  const int error = ResolveDosPath(path, resolved);
  if (error != kDosOk) return error;
  if (!resolved.exists) return kDosFileNotFound;
  if (resolved.is_directory) return kDosAccessDenied;
  return kDosOk;
}

bool IsReadOnlyFile(const ResolvedPath& resolved) {
  if (resolved.read_only_known) return resolved.read_only;
  DosEntry entry;
  return DosStatHost(resolved.host_path, false, entry) && (entry.attributes & kAttrReadOnly) != 0;
}

}  // namespace platform
