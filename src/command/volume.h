// A drive's label and serial number, as VOL and the heading of DIR show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace command {

// The drive's serial number: a hash of the real path of its host folder, so that it is the same
// on every boot for as long as the drive is that folder, and differs between two drives.
uint32_t VolumeSerial(int drive);
// " Volume in drive C has no label" and " Volume Serial Number is 1A2B-3C4D": a drive is a host
// folder, which has no DOS label.
std::vector<std::string> VolumeLines(int drive);

}  // namespace command
