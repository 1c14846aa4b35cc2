#include "launchr/graphics/glyphs.h"

#include "platform/rom_font.h"
#include "platform/vga.h"

namespace launchr {

void DrawGlyphs(std::string_view text, int x, int y, int colour) {
  constexpr int kRowBytes = platform::kPlaneBytesPerRow;
  uint8_t* const planes[4] = {platform::VideoPlane(0), platform::VideoPlane(1),
                              platform::VideoPlane(2), platform::VideoPlane(3)};
  if (y <= -16 || y >= platform::kScreenHeight) return;
  const int r0 = y < 0 ? -y : 0;
  const int r1 = y + 15 >= platform::kScreenHeight ? platform::kScreenHeight - 1 - y : 15;
  for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    const int64_t left = static_cast<int64_t>(x) + 8 * static_cast<int64_t>(i);
    if (left >= platform::kScreenWidth) break;
    if (left <= -8) continue;
    const uint8_t* glyph = platform::kRomFont8x16[static_cast<uint8_t>(text[i])];
    // A glyph row covers two plane bytes when x is not on a byte boundary.
    const int column = static_cast<int>(left >> 3);  // rounds down for negative x
    const int shift = static_cast<int>(left & 7);
    for (int r = r0; r <= r1; ++r) {
      const unsigned bits = static_cast<unsigned>(glyph[r]) << (8 - shift);
      const int row = (y + r) * kRowBytes;
      for (int half = 0; half < 2; ++half) {
        const int c = column + half;
        const uint8_t mask = static_cast<uint8_t>(half == 0 ? bits >> 8 : bits & 0xFF);
        if (mask == 0 || c < 0 || c >= kRowBytes) continue;
        for (int p = 0; p < 4; ++p) {
          if (colour >> p & 1) {
            planes[p][row + c] |= mask;
          } else {
            planes[p][row + c] &= static_cast<uint8_t>(~mask);
          }
        }
      }
    }
  }
}

}  // namespace launchr
