// The console font reader: a PSF file of any bytes parsed and turned into the code page 437 font.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tools::PsfFont font;
  std::string error;
  if (!tools::ParsePsf(bytes, font, error)) return 0;
  static uint8_t out[256][16];
  int from_table = 0;
  tools::BuildCp437Font(font, out, from_table, error);
  return 0;
}
