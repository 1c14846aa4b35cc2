/*
 * Builds the drive table from the two strings alone, without checking that the folders exist.
 */
#include "platform/dos/default_drives.h"

namespace platform {

DriveRoots DefaultDriveRoots(const std::string& home, const std::string& xdg_data) {
  DriveRoots roots{};
  std::string data = xdg_data;
  // A relative "share" with home "/home/u" gives "/home/u/.local/share".
  if (data.empty() || data[0] != '/') data = home.empty() ? "" : home + "/.local/share";
  if (!data.empty()) roots[2] = data + "/launchr/drive_c";
  if (!home.empty()) roots[3] = home;
  roots[25] = "/";
  return roots;
}

}  // namespace platform
