// Host paths as the PC's DOS view shows them: the drive whose directory holds the path, and the
// 8.3 name of every component, read from the same directory listing the PC's DOS uses.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/default_drives.h"
#include "platform/dos/names.h"
#include "tools/menu_import.h"

namespace lnrmenu {

// Host directories of drives A: to Z: ("" = no such drive).
using DriveRoots = platform::DriveRoots;

// The PC's default drives, as lnrpc sets them up (platform::DefaultDriveRoots); then the drives
// given (L=DIR) replace them. Directories are made
// absolute. False with a message for a malformed mapping or a missing home for C:.
bool ResolveDriveRoots(const std::vector<std::string>& mappings, const std::string& home,
                       const std::string& xdg_data, DriveRoots& roots, std::string& error);

class DosView {
 public:
  explicit DosView(const DriveRoots& roots);

  // The location of a host file or directory (an absolute path); false when no drive holds it or
  // a component is not visible to DOS (a symlink leading off the drive, say).
  bool Locate(const std::string& host_path, DosLocation& location);
  // A host directory as a location whose directory is the whole path (name stays "").
  bool LocateDirectory(const std::string& host_path, DosLocation& location);

 private:
  bool Components(const std::string& host_path, char& drive, std::vector<std::string>& names);

  DriveRoots roots_;
  std::array<std::string, 26> real_roots_;
  std::map<std::string, std::vector<platform::DosEntry>> listings_;  // by host directory
};

}  // namespace lnrmenu
