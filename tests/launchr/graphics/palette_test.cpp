/*
 * Checks which palette registers SetupPalette loads and which it leaves alone. Marker colours go
 * into all sixteen registers first, then SetupPalette runs, then the registers are read back from
 * the PC state. A separate check reads two entries of the kProgramPalette table directly.
 */
#include "launchr/graphics/palette.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace {

TEST(Palette, SetupPaletteLoadsTheProgramColoursAndKeepsTheStandardOnes) {
  platform::TestResetPc();
  platform::SetVideoMode(platform::VideoMode::kGraphics);
  // Registers 9 to 14 hold something recognisable that the program palette must not touch.
  for (int i = 0; i < 16; ++i) platform::SetPaletteRegister(i, 1, 2, static_cast<uint8_t>(i));
  // Has to run after the markers are in place; filling them later would overwrite the colours
  // under test.
  launchr::SetupPalette();
  struct Case {
    int attribute;
    uint8_t red, green, blue;
  };
  // For 9 to 14 the expected colour is the marker itself: 1, 2 and the register's own number, so a
  // value that moved to another register shows up too.
  const Case cases[] = {
      {.attribute = 0, .red = 0, .green = 0, .blue = 0},
      {.attribute = 1, .red = 7, .green = 7, .blue = 7},
      {.attribute = 2, .red = 14, .green = 14, .blue = 14},
      {.attribute = 3, .red = 21, .green = 21, .blue = 21},
      {.attribute = 4, .red = 31, .green = 31, .blue = 31},
      {.attribute = 5, .red = 42, .green = 42, .blue = 42},
      {.attribute = 6, .red = 52, .green = 52, .blue = 52},
      {.attribute = 7, .red = 63, .green = 63, .blue = 63},
      {.attribute = 8, .red = 0, .green = 0, .blue = 42},
      {.attribute = 15, .red = 42, .green = 0, .blue = 0},
      {.attribute = 9, .red = 1, .green = 2, .blue = 9},
      {.attribute = 10, .red = 1, .green = 2, .blue = 10},
      {.attribute = 11, .red = 1, .green = 2, .blue = 11},
      {.attribute = 12, .red = 1, .green = 2, .blue = 12},
      {.attribute = 13, .red = 1, .green = 2, .blue = 13},
      {.attribute = 14, .red = 1, .green = 2, .blue = 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    const uint8_t* entry = platform::Pc().video.palette[c.attribute];
    EXPECT_EQ(entry[0], c.red);
    EXPECT_EQ(entry[1], c.green);
    EXPECT_EQ(entry[2], c.blue);
  }
  // The table the converter and the pictures use names the display's standard colours for 9 to 14.
  EXPECT_EQ(std::memcmp(launchr::kProgramPalette[9], "\x15\x15\x3F", 3), 0);   // light blue
  // VGA colour components are six bits wide, so 0x3F is full intensity. Three bytes are compared,
  // which leaves out the literal's terminating zero.
  EXPECT_EQ(std::memcmp(launchr::kProgramPalette[14], "\x3F\x3F\x15", 3), 0);  // yellow
}

}  // namespace
