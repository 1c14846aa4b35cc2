// PNG input of the picture converter: any file read as a picture.
#include <string>

#include "fuzz_drive.h"
#include "tools/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutFile("FUZZ.PNG", data, size);
  tools::PngPicture picture;
  std::string error;
  if (tools::ReadPng(fuzz::DriveFolder() + "/FUZZ.PNG", picture, error)) {
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    fuzz::Require(picture.indexed ? picture.indices.size() == pixels
                                  : picture.rgba.size() == pixels * 4);
  }
  return 0;
}
