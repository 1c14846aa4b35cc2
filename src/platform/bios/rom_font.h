// The 8 x 16 code page 437 font of the VGA ROM (made at build time from the system console font).
#pragma once

#include <cstdint>

namespace platform {

// Glyph c, row r: bit 7 is the leftmost pixel.
extern const uint8_t kRomFont8x16[256][16];

}  // namespace platform
