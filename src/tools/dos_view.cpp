/*
 * Maps host paths to a drive letter and DOS names. ResolveDriveRoots fills the table of 26 host
 * directories a DosView is built from. Components then picks the drive and walks down the path one
 * component at a time, looking each up in a directory listing, and Locate and LocateDirectory join
 * the names it collects. Listings are kept per host directory as long as the view lives, so a
 * later change on disk in a directory already listed is not seen.
 */
#include "tools/dos_view.h"
#include "platform/core/ascii.h"

#include <cctype>
#include <filesystem>

namespace lnrmenu {
namespace fs = std::filesystem;
namespace {

// Works on the text of the path only, so symlinks stay unresolved. Trailing slashes go because
// Components compares roots as prefixes: "/srv/c/" becomes "/srv/c", while "/" stays.
std::string Absolute(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::absolute(dir, ec);
  if (ec) return dir;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

bool ResolveDriveRoots(const std::vector<std::string>& mappings, const std::string& home,
                       const std::string& xdg_data, DriveRoots& roots, std::string& error) {
  roots = platform::DefaultDriveRoots(home, xdg_data);
  for (const std::string& mapping : mappings) {
    // At least three characters are wanted, so "D=" is refused and a mapping cannot take a default
    // drive away.
    if (mapping.size() < 3 || mapping[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(mapping[0]))) {
      error = "--drive wants L=DIR (a drive letter A to Z, '=', a host directory), not \"" +
              mapping + "\"";
      return false;
    }
    // "d=/srv/x" puts "/srv/x" into slot 3. When a letter is given twice, the later mapping wins.
    roots[platform::AsciiUpper(mapping[0]) - 'A'] = mapping.substr(2);
  }
  // Slot 2 is C:. It is checked after the mappings, so that --drive C=DIR can stand in for a
  // missing default.
  if (roots[2].empty()) {
    error = platform::kNoDriveCError;
    return false;
  }
  for (std::string& root : roots) {
    if (!root.empty()) root = Absolute(root);
  }
  return true;
}

DosView::DosView(const DriveRoots& roots) : roots_(roots) {
  for (size_t d = 0; d < roots_.size(); ++d) {
    if (!roots_[d].empty()) real_roots_[d] = platform::HostRealPath(roots_[d]);
  }
}

bool DosView::Components(const std::string& host_path, char& drive,
                         std::vector<std::string>& names) {
  if (host_path.empty() || host_path[0] != '/') return false;
  const std::string path = Absolute(host_path);
  // The drive with the longest directory that holds the path, as the PC's PATH is made.
  int best = -1;
  for (int d = 0; d < 26; ++d) {
    const std::string& root = roots_[d];
    if (root.empty() || real_roots_[d].empty()) continue;
    // The character after the prefix must be a slash: root "/srv/c" holds "/srv/c/games" but not
    // "/srv/cd".
    const bool holds = root == "/" || path == root ||
                       (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                        path[root.size()] == '/');
    if (holds && (best < 0 || root.size() > roots_[best].size())) best = d;
  }
  if (best < 0) return false;
  drive = static_cast<char>('A' + best);
  std::string dir = roots_[best];
  const std::string rest = roots_[best] == "/" ? path.substr(1) : path.substr(roots_[best].size());
  names.clear();
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    const std::string component = rest.substr(start, end - start);
    start = end + 1;
    // Below a root other than "/" the rest starts with a slash, which gives one empty component
    // first.
    if (component.empty()) continue;
    auto listing = listings_.find(dir);
    if (listing == listings_.end()) {
      std::vector<platform::DosEntry> entries;
      if (!platform::ListDosDirectory(dir, real_roots_[best], entries, false)) return false;
      listing = listings_.emplace(dir, std::move(entries)).first;
    }
    const platform::DosEntry* found = nullptr;
    for (const platform::DosEntry& entry : listing->second) {
      if (entry.host_name == component) {
        found = &entry;
        break;
      }
    }
    if (found == nullptr) return false;
    names.push_back(found->dos_name);
    dir = dir == "/" ? "/" + component : dir + "/" + component;
  }
  return true;
}

bool DosView::Locate(const std::string& host_path, DosLocation& location) {
  char drive = 0;
  std::vector<std::string> names;
  // The root of a drive has no name of its own, so it fails here, while LocateDirectory takes it
  // with an empty directory.
  if (!Components(host_path, drive, names) || names.empty()) return false;
  location = DosLocation{};
  location.drive = drive;
  location.name = names.back();
  // GAMES, CHESS, CHESS.EXE give the directory "GAMES\CHESS", without a leading backslash.
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    if (!location.directory.empty()) location.directory += '\\';
    location.directory += names[i];
  }
  return true;
}

bool DosView::LocateDirectory(const std::string& host_path, DosLocation& location) {
  char drive = 0;
  std::vector<std::string> names;
  if (!Components(host_path, drive, names)) return false;
  location = DosLocation{};
  location.drive = drive;
  for (const std::string& name : names) {
    if (!location.directory.empty()) location.directory += '\\';
    location.directory += name;
  }
  return true;
}

}  // namespace lnrmenu
