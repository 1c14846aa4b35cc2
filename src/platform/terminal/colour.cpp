// Nearest-colour matching of terminal colours against the 16 basic ones, shown as text colours.
#include "platform/terminal/colour.h"

namespace platform {

namespace {

// The 16 colours as terminal programs know them (the common xterm defaults), in ANSI order: a
// program that asks for a direct colour or one of the 256 means the one of these nearest it.
constexpr uint8_t kAnsiRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0xCD, 0x00, 0x00}, {0x00, 0xCD, 0x00}, {0xCD, 0xCD, 0x00},
    {0x00, 0x00, 0xEE}, {0xCD, 0x00, 0xCD}, {0x00, 0xCD, 0xCD}, {0xE5, 0xE5, 0xE5},
    {0x7F, 0x7F, 0x7F}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x5C, 0x5C, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

// ANSI order (black, red, green, yellow, blue, magenta, cyan, white) to the PC's.
constexpr uint8_t kAnsiToText[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint8_t kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

}  // namespace

uint8_t NearestTextColour(uint8_t red, uint8_t green, uint8_t blue, bool dark_only) {
  // Squared distance weighted as the eye weighs the three primaries (green most, blue least).
  int best = 0;
  long best_distance = -1;
  const int count = dark_only ? 8 : 16;
  for (int index = 0; index < count; ++index) {
    const long dr = red - kAnsiRgb[index][0];
    const long dg = green - kAnsiRgb[index][1];
    const long db = blue - kAnsiRgb[index][2];
    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best < 8 ? kAnsiToText[best] : static_cast<uint8_t>(kAnsiToText[best - 8] | 8);
}

namespace {

uint8_t MatchIndex(uint8_t index, bool dark_only) {
  if (index < 8) return kAnsiToText[index];
  if (index < 16) return static_cast<uint8_t>(kAnsiToText[index - 8] | (dark_only ? 0 : 8));
  if (index < 232) {
    const int cube = index - 16;
    return NearestTextColour(kCubeLevels[cube / 36], kCubeLevels[(cube / 6) % 6],
                             kCubeLevels[cube % 6], dark_only);
  }
  const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
  return NearestTextColour(grey, grey, grey, dark_only);
}

// The whole palette matched once, as foreground (0) and as background (1): every cell of the
// screen looks its colours up here.
struct IndexTable {
  uint8_t colour[2][256]{};
  IndexTable() {
    for (int index = 0; index < 256; ++index) {
      colour[0][index] = MatchIndex(static_cast<uint8_t>(index), false);
      colour[1][index] = MatchIndex(static_cast<uint8_t>(index), true);
    }
  }
};

}  // namespace

uint8_t TextColourOfIndex(uint8_t index, bool dark_only) {
  static const IndexTable table;
  return table.colour[dark_only ? 1 : 0][index];
}

uint8_t IndexOfTextColour(uint8_t colour) {
  for (uint8_t index = 0; index < 16; ++index) {
    if (TextColourOfIndex(index) == (colour & 0x0F)) return index;
  }
  return 7;
}

}  // namespace platform
