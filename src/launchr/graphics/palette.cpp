/*
 * Programs the palette registers from kProgramPalette, passing over attributes that
 * ProgramSetsAttribute refuses, so this loop leaves those untouched.
 */
#include "launchr/graphics/palette.h"

#include "platform/bios/vga.h"

namespace launchr {

void SetupPalette() {
  for (int attribute = 0; attribute < 16; ++attribute) {
    if (!ProgramSetsAttribute(attribute)) continue;
    const uint8_t* level = kProgramPalette[attribute];
    platform::SetPaletteRegister(attribute, level[0], level[1], level[2]);
  }
}

}  // namespace launchr
