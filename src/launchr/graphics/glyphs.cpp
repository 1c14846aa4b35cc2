#include "launchr/graphics/glyphs.h"

#include "platform/bios/rom_font.h"
#include "platform/bios/vga.h"

namespace launchr {

void DrawGlyphs(std::string_view text, int x, int y, int colour) {
  constexpr int kRowBytes = platform::kPlaneBytesPerRow;
  if (y <= -16 || y >= platform::kScreenHeight) return;
  uint8_t* const plane0 = platform::VideoPlane(0);
  uint8_t* const plane1 = platform::VideoPlane(1);
  uint8_t* const plane2 = platform::VideoPlane(2);
  uint8_t* const plane3 = platform::VideoPlane(3);
  // What a set glyph bit writes into each plane: all ones where the colour has the plane's bit.
  const unsigned ink0 = (colour & 1) ? 0xFF : 0x00;
  const unsigned ink1 = (colour & 2) ? 0xFF : 0x00;
  const unsigned ink2 = (colour & 4) ? 0xFF : 0x00;
  const unsigned ink3 = (colour & 8) ? 0xFF : 0x00;
  const int r0 = y < 0 ? -y : 0;
  const int r1 = y + 15 >= platform::kScreenHeight ? platform::kScreenHeight - 1 - y : 15;
  // Sets the glyph bits `mask` of one plane byte to the colour, in every plane (plain locals, so
  // that the stores cannot be taken to change them).
  const auto put = [plane0, plane1, plane2, plane3, ink0, ink1, ink2, ink3](int offset,
                                                                            unsigned mask) {
    plane0[offset] = static_cast<uint8_t>((plane0[offset] & ~mask) | (ink0 & mask));
    plane1[offset] = static_cast<uint8_t>((plane1[offset] & ~mask) | (ink1 & mask));
    plane2[offset] = static_cast<uint8_t>((plane2[offset] & ~mask) | (ink2 & mask));
    plane3[offset] = static_cast<uint8_t>((plane3[offset] & ~mask) | (ink3 & mask));
  };
  // Every byte is a glyph, a NUL (the ROM font's blank glyph 0) included: text goes on after it.
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t left = static_cast<int64_t>(x) + 8 * static_cast<int64_t>(i);
    if (left >= platform::kScreenWidth) break;
    if (left <= -8) continue;
    const uint8_t* glyph = platform::kRomFont8x16[static_cast<uint8_t>(text[i])];
    // A glyph row covers two plane bytes when x is not on a byte boundary.
    const int column = static_cast<int>(left >> 3);  // rounds down for negative x
    const int shift = static_cast<int>(left & 7);
    const bool first_on = column >= 0;
    const bool second_on = shift != 0 && column + 1 < kRowBytes;
    for (int r = r0; r <= r1; ++r) {
      const int row = (y + r) * kRowBytes;
      const unsigned bits = static_cast<unsigned>(glyph[r]) << (8 - shift);
      if (first_on) put(row + column, bits >> 8);
      if (second_on) put(row + column + 1, bits & 0xFF);
    }
  }
}

}  // namespace launchr
