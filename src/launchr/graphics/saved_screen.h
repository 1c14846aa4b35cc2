// The whole graphics screen put aside while the screen saver or the DOS shell runs: written to the
// picture file "tempdim." + NodeNumber in TempDir, and also kept in memory, so that a file that
// cannot be written, or is missing, short or changed when it is read back, never loses the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace launchr {

struct SavedScreenRecord {
  std::vector<uint8_t> planes;  // the four bit planes one after another, as the file holds them
  bool file_written{false};     // the picture file was written whole
};

// "tempdim." + NodeNumber.
std::string SavedScreenName();

// SavePicture(TempDir, SavedScreenName(), 1, 0, 80, 479), then the planes as that picture holds
// them (the picture routines blacken pixel (0, 0) first).
void SaveWholeScreen(SavedScreenRecord& saved);

// LoadPicture(TempDir, SavedScreenName(), 1, 0); when the file was not written, cannot be read back
// whole or does not give back the saved planes, the planes kept in memory are put back.
void RestoreWholeScreen(const SavedScreenRecord& saved);

}  // namespace launchr
