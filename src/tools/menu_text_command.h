// lnrmenu export and lnrmenu apply: the menu tree of the PC's C:\LAUNCHR as a TOML file and back.
// Both work on the PC block lnrmenu set up, in the current DOS directory C:\LAUNCHR.
#pragma once

#include <string>

namespace lnrmenu {

// Writes the tree to `file` ("" or "-": standard output). A file that holds passwords is made
// readable by its owner only. Returns the exit code (0, or 1 with a message on standard error).
int ExportMenus(const std::string& file, bool with_passwords);

// Checks `file` whole, then (unless `dry_run`) writes the menu, help and settings files, each
// whole and renamed into place, under the menu file's record lock. Refused while menu
// maintenance is open on another workstation. Returns the exit code (0; 1 refused or failed).
int ApplyMenus(const std::string& file, bool dry_run);

}  // namespace lnrmenu
