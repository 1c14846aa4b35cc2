// The program palette: the colours LAUNCHR's pictures are made for.
#pragma once

#include <cstdint>

namespace launchr {

// The program palette's attributes by name: a grey ramp from black (0) to white (7), with the
// display's standard light colours at 9 to 14.
enum PaletteColour : int {
  kBlack = 0,
  kGrey1 = 1,  // the darkest grey
  kGrey2 = 2,
  kGrey3 = 3,
  kGrey4 = 4,
  kGrey5 = 5,
  kGrey6 = 6,  // the lightest grey
  kWhite = 7,
  kDarkBlue = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kDarkRed = 15,
};

// 6-bit red, green and blue levels of attributes 0 to 15. Attributes 1 to 7 are a grey ramp from
// near-black to white, 8 dark blue, 15 dark red; 9 to 14 are the display's standard light blue,
// light green, light cyan, light red, light magenta and yellow.
extern const uint8_t kProgramPalette[16][3];

// Whether SetupPalette loads an attribute (0 to 8 and 15); the others keep the display's values.
inline constexpr bool ProgramSetsAttribute(int attribute) {
  return attribute <= 8 || attribute == 15;
}

}  // namespace launchr
