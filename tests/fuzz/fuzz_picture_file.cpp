// Picture files read from a drive and drawn at a few places on the screen, partly off it.
#include <string>

#include "fuzz_drive.h"
#include "launchr/graphics/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  fuzz::PutFile("FUZZ.VGA", data, size);
  std::string work(64 * 1024, '\0');
  launchr::ReadPictureFile("FUZZ.VGA", 0, 0, work);
  launchr::ReadPictureFile("FUZZ.VGA", 600, 460, work);
  std::string small(16, '\0');
  launchr::ReadPictureFile("FUZZ.VGA", 8, 8, small);
  return 0;
}
