// The glyph search under the screen's text (screen_text.h): the ROM font's glyph cells found at
// any pixel position of the picture, in any two colours.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/pc_memory.h"

namespace pc {

// Pixel rows of a glyph cell of the ROM font.
inline constexpr int kGlyphRows = 16;

// A glyph found in graphics mode: its character and the top-left pixel of its cell.
struct GlyphHit {
  int x{0};
  int y{0};
  uint8_t character{0};
  bool stroke{false};  // a glyph of one straight stroke ("-", "_", "|"), which lines look like too
};

// The glyphs whose cells start on pixel rows `top_begin` to `top_end` - 1, in reading order,
// appended to `hits`. Only the rows those cells cover are looked at.
void FindGlyphsInRows(const uint8_t (*planes)[platform::kPlaneBytes], int top_begin, int top_end,
                      std::vector<GlyphHit>& hits);

}  // namespace pc
