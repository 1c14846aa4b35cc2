// Drive labels and serial numbers.
#include "command/volume.h"

#include <cstdio>
#include <filesystem>

#include "platform/dos/path.h"

namespace command {
namespace {

// 32-bit FNV-1a.
constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

}  // namespace

uint32_t VolumeSerial(int drive) {
  const std::string root = platform::DriveRoot(drive);
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(root, error);
  const std::string path = error ? root : real.string();
  uint32_t hash = kFnvOffset;
  for (const char c : path) {
    hash ^= static_cast<uint8_t>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

std::vector<std::string> VolumeLines(int drive) {
  const uint32_t serial = VolumeSerial(drive);
  char number[16];
  std::snprintf(number, sizeof number, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                static_cast<unsigned>(serial & 0xFFFF));
  const char letter = static_cast<char>('A' + drive);
  return {std::string(" Volume in drive ") + letter + " has no label",
          std::string(" Volume Serial Number is ") + number};
}

}  // namespace command
