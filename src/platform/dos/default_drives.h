// The drives a PC has unless it is told otherwise, for the PC that boots and for the tools that
// write onto its drives (they must find the C: drive the PC boots from).
#pragma once

#include <array>
#include <string>

namespace platform {

using DriveRoots = std::array<std::string, 26>;  // host directory per drive, "" for none

// What a PC without a C: drive is told.
inline constexpr const char* kNoDriveCError =
    "no home directory for the C: drive; give one with --drive C=DIR";

// C: a per-user drive under the XDG data directory (`xdg_data` when it is absolute, else
// HOME/.local/share, then /launchr/drive_c), D: the home directory, Z: the host's root. Without
// a home, C: (unless `xdg_data` gives it) and D: stay "".
DriveRoots DefaultDriveRoots(const std::string& home, const std::string& xdg_data);

}  // namespace platform
