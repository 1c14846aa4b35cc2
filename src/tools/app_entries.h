// From the host's applications to the menu entries of those the PC can show and run.
#pragma once

#include <string>
#include <vector>

#include "tools/dos_view.h"
#include "tools/menu_import.h"

namespace lnrmenu {

struct SkippedApp {
  std::string id;
  std::string why;
};

// The desktop file id of the PC's own entry, which is never imported.
inline constexpr const char kOwnDesktopId[] = "lnrpc.desktop";
// The installation's drive and folder, where the menu file and the batch files live.
inline constexpr char kInstallationDrive = 'C';
inline constexpr const char kInstallationDir[] = "LAUNCHR";
// A batch line longer than this is more than the command interpreter reads.
inline constexpr size_t kMaxBatchLine = 1000;

// The entries of every application that is to be shown, whose program is installed and reached by
// a drive of the PC, and whose arguments the PC's command line can carry; every other one is
// listed in `skipped` with the reason. Programs are looked up along the host's PATH.
std::vector<ImportedEntry> ImportableEntries(const std::vector<DesktopApp>& apps, DosView& view,
                                             std::vector<SkippedApp>& skipped);

}  // namespace lnrmenu
