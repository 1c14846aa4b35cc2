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
  launchr::SetupPalette();
  struct Case {
    int attribute;
    uint8_t red, green, blue;
  };
  const Case cases[] = {
      {0, 0, 0, 0},    {1, 7, 7, 7},    {2, 14, 14, 14}, {3, 21, 21, 21},
      {4, 31, 31, 31}, {5, 42, 42, 42}, {6, 52, 52, 52}, {7, 63, 63, 63},
      {8, 0, 0, 42},   {15, 42, 0, 0},  {9, 1, 2, 9},    {10, 1, 2, 10},
      {11, 1, 2, 11},  {12, 1, 2, 12},  {13, 1, 2, 13},  {14, 1, 2, 14},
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
  EXPECT_EQ(std::memcmp(launchr::kProgramPalette[14], "\x3F\x3F\x15", 3), 0);  // yellow
}

}  // namespace
