// Text as glyphs of the ROM font.
#pragma once

#include <string_view>

namespace launchr {

// Draws character i of text (from 0) as its 8 x 16 code page 437 glyph with its top-left corner
// at (x + 8 * i, y): every set bit of the glyph sets its pixel to colour, every clear bit leaves
// the pixel as it was. x may be any pixel column; the text ends at its end or at a byte 0.
void DrawGlyphs(std::string_view text, int x, int y, int colour);

}  // namespace launchr
