// Raster routines over the screen's four bit planes: single pixels, filled rectangles, and copies
// of rectangles of byte columns to and from region buffers.
//
// Plane p (0 to 3) holds bit p of each pixel's colour attribute; a plane byte covers 8 pixels, its
// most significant bit the leftmost. Byte column c (1 to 80) covers x = (c - 1) * 8 to
// (c - 1) * 8 + 7. Everything outside the screen is clipped; colours use their low four bits.
//
// Region buffer layout (16-bit little-endian integers):
//   offset 0           2 bytes   w: width in byte columns
//   offset 2           2 bytes   h: height in pixel rows
//   offset 4           w*h       plane 0, row by row from the top, each row w bytes left to right
//   offset 4 + w*h     w*h       plane 1
//   offset 4 + 2*w*h   w*h       plane 2
//   offset 4 + 3*w*h   w*h       plane 3
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace launchr {

// Bytes a region of w byte columns and h rows takes in a buffer: 4 + 4 * w * h.
inline constexpr size_t RegionBytes(size_t w, size_t h) {
  return 4 + 4 * w * h;
}

// Sets one pixel (clipped). Does not mark the screen changed; the primitives do that.
void SetPixel(int x, int y, int colour);
// Fills the rectangle with corners (x1, y1) and (x2, y2), in either order, both included.
void FillRectangle(int x1, int y1, int x2, int y2, int colour);

// Copies byte columns x1..x2 of pixel rows y1..y2 into buffer in the region layout; bytes off the
// screen read as 0. Refused (false, buffer untouched) when x2 < x1, y2 < y1, or the region does not
// fit in buffer.size() bytes; the buffer is never resized.
bool CopyRegionOut(int x1, int y1, int x2, int y2, std::string& buffer);
// Copies the region held in buffer to the screen with its top-left byte at byte column x, pixel
// row y, clipped. Refused (false) when the buffer is shorter than its header says.
bool CopyRegionIn(int x, int y, const std::string& buffer);

}  // namespace launchr
