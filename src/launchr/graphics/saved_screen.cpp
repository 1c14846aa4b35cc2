/*
 * Keeps two copies of the screen, a picture file and the planes in memory, and accepts the file's
 * picture only if it matches the memory copy byte for byte. SaveWholeScreen has to fill a record
 * before RestoreWholeScreen can use it, since the record also tells whether the file is worth
 * reading.
 */
#include "launchr/graphics/saved_screen.h"

#include <cstring>

#include "launchr/base/shared_state.h"
#include "launchr/graphics/primitives.h"
#include "platform/bios/vga.h"
#include "platform/core/pc_memory.h"

namespace launchr {

namespace {

constexpr size_t kPlaneBytes = static_cast<size_t>(platform::kPlaneBytes);

bool PlanesMatch(const SavedScreenRecord& saved) {
  if (saved.planes.size() != 4 * kPlaneBytes) return false;
  for (int p = 0; p < 4; ++p) {
    if (std::memcmp(platform::VideoPlane(p), saved.planes.data() + p * kPlaneBytes, kPlaneBytes) !=
        0) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SavedScreenName() {
  return "tempdim." + NodeNumber;
}

void SaveWholeScreen(SavedScreenRecord& saved) {
  saved.file_written = SavePicture(TempDir, SavedScreenName(), 1, 0, 80, 479);
  // Copied after SavePicture, which changes pixel (0, 0); an earlier copy could differ from the
  // picture read back.
  saved.planes.resize(4 * kPlaneBytes);
  for (int p = 0; p < 4; ++p) {
    std::memcpy(saved.planes.data() + p * kPlaneBytes, platform::VideoPlane(p), kPlaneBytes);
  }
}

void RestoreWholeScreen(const SavedScreenRecord& saved) {
  const bool loaded = saved.file_written && LoadPicture(TempDir, SavedScreenName(), 1, 0);
  if (loaded && PlanesMatch(saved)) return;
  if (saved.planes.size() != 4 * kPlaneBytes) return;  // nothing was saved
  for (int p = 0; p < 4; ++p) {
    std::memcpy(platform::VideoPlane(p), saved.planes.data() + p * kPlaneBytes, kPlaneBytes);
  }
  platform::MarkVideoChanged();
}

}  // namespace launchr
