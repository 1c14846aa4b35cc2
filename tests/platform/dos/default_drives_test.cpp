// The drives a PC has unless told otherwise: one table for lnrpc and for lnrmenu.
#include "platform/dos/default_drives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds pairs of home and XDG data folders to DefaultDriveRoots and checks the returned roots by
// drive number, counted from 0 for A:, so 2, 3 and 25 are C:, D: and Z:. Without a home folder C:
// and D: both stay empty, even when an XDG directory is given, while Z: is still the host's root.
TEST(DefaultDrives, CUnderTheXdgDataDirectoryDTheHomeZTheRoot) {
  const struct {
    const char* what;
    std::string home;
    std::string xdg_data;
    std::string c;
    std::string d;
  } cases[] = {
      {.what = "no XDG directory",
       .home = "/home/ann",
       .xdg_data = "",
       .c = "/home/ann/.local/share/launchr/drive_c",
       .d = "/home/ann"},
      {.what = "an XDG directory",
       .home = "/home/ann",
       .xdg_data = "/data",
       .c = "/data/launchr/drive_c",
       .d = "/home/ann"},
      {.what = "a relative XDG directory is ignored",
       .home = "/home/ann",
       .xdg_data = "data",
       .c = "/home/ann/.local/share/launchr/drive_c",
       .d = "/home/ann"},
      {.what = "no home", .home = "", .xdg_data = "", .c = "", .d = ""},
      {.what = "no home but an XDG directory",
       .home = "",
       .xdg_data = "/data",
       .c = "/data/launchr/drive_c",
       .d = ""},
  };
  for (const auto& c : cases) {
    const platform::DriveRoots roots = platform::DefaultDriveRoots(c.home, c.xdg_data);
    EXPECT_EQ(roots[2], c.c) << c.what;
    EXPECT_EQ(roots[3], c.d) << c.what;
    EXPECT_EQ(roots[25], "/") << c.what;
    // Samples A:, B:, E: and Y:, the neighbours of the drives with defaults.
    for (int d : {0, 1, 4, 24}) EXPECT_EQ(roots[d], "") << c.what << " drive " << d;
  }
}

}  // namespace
