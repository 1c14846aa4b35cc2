/*
 * Draws pixels and filled rectangles straight into video memory and moves blocks of byte columns
 * between the screen and string buffers. Drawing goes through MaskedWrite wherever a byte may be
 * shared with pixels that must survive, while the region copies deal in whole bytes. A region
 * written by CopyRegionOut carries its own size, which CopyRegionIn checks before it touches the
 * screen.
 */
#include "launchr/graphics/raster.h"

#include <algorithm>
#include <cstring>

#include "platform/bios/vga.h"

namespace launchr {
namespace {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;
constexpr int kRowBytes = platform::kPlaneBytesPerRow;

// Neither this nor GetLe16 checks bounds, so callers first make sure that at + 1 lies inside the
// buffer. The value 640 is stored as 0x80, 0x02.
void PutLe16(std::string& buffer, size_t at, uint32_t value) {
  buffer[at] = static_cast<char>(value & 0xFF);
  buffer[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

uint32_t GetLe16(const std::string& buffer, size_t at) {
  // The bytes pass through uint8_t because char may be signed; a stored 0x80 would otherwise widen
  // to 0xFFFFFF80.
  return static_cast<uint8_t>(buffer[at]) |
         static_cast<uint32_t>(static_cast<uint8_t>(buffer[at + 1])) << 8;
}

// Writes `mask`'s bits of one plane byte in every plane: set where the colour has the plane's bit.
inline void MaskedWrite(uint8_t* const planes[4], int offset, uint8_t mask, int colour) {
  for (int p = 0; p < 4; ++p) {
    if (colour >> p & 1) {
      planes[p][offset] |= mask;
    } else {
      planes[p][offset] &= static_cast<uint8_t>(~mask);
    }
  }
}

}  // namespace

void SetPixel(int x, int y, int colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  uint8_t* const planes[4] = {platform::VideoPlane(0), platform::VideoPlane(1),
                              platform::VideoPlane(2), platform::VideoPlane(3)};
  // Pixel x = 10 falls in byte 1 of its row, with mask 0x80 >> 2 = 0x20.
  MaskedWrite(planes, y * kRowBytes + (x >> 3), static_cast<uint8_t>(0x80 >> (x & 7)), colour);
}

void FillRectangle(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clipping relies on the corners being in order. A rectangle wholly off the screen comes out
  // with crossed edges, x 700 to 710 becoming 700 to 639, and is dropped by the test below.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  uint8_t* const planes[4] = {platform::VideoPlane(0), platform::VideoPlane(1),
                              platform::VideoPlane(2), platform::VideoPlane(3)};
  const int first = x1 >> 3;
  const int last = x2 >> 3;
  // The masks pick the pixels inside the rectangle in its first and last bytes: x 3 to 12 gives
  // left = 0x1F (pixels 3 to 7) and right = 0xF8 (pixels 8 to 12).
  const uint8_t left = static_cast<uint8_t>(0xFF >> (x1 & 7));
  const uint8_t right = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
  for (int y = y1; y <= y2; ++y) {
    const int row = y * kRowBytes;
    // When both edges share a byte, only the overlap of the masks may be written: x 2 to 5 gives
    // 0x3F & 0xFC = 0x3C.
    if (first == last) {
      MaskedWrite(planes, row + first, static_cast<uint8_t>(left & right), colour);
      continue;
    }
    MaskedWrite(planes, row + first, left, colour);
    // Bytes strictly between the edges are covered completely, so they can be set without reading
    // them first.
    if (last - first > 1) {
      for (int p = 0; p < 4; ++p) {
        std::memset(planes[p] + row + first + 1, (colour >> p & 1) ? 0xFF : 0x00,
                    static_cast<size_t>(last - first - 1));
      }
    }
    MaskedWrite(planes, row + last, right, colour);
  }
}

bool CopyRegionOut(int x1, int y1, int x2, int y2, std::string& buffer) {
  if (x2 < x1 || y2 < y1) return false;
  // The sizes are worked out in 64 bits, so extreme coordinates cannot overflow the subtraction.
  const int64_t w = static_cast<int64_t>(x2) - x1 + 1;
  const int64_t h = static_cast<int64_t>(y2) - y1 + 1;
  if (w > 0xFFFF || h > 0xFFFF) return false;
  const size_t plane_bytes = static_cast<size_t>(w * h);
  // Every refusal comes before the first write, which is what leaves the buffer untouched on
  // failure.
  if (RegionBytes(static_cast<size_t>(w), static_cast<size_t>(h)) > buffer.size()) return false;
  PutLe16(buffer, 0, static_cast<uint32_t>(w));
  PutLe16(buffer, 2, static_cast<uint32_t>(h));
  // The part of each row that lies on the screen: byte columns c0..c1 (0-based).
  const int64_t left = static_cast<int64_t>(x1) - 1;  // 0-based column of the region's left
  const int64_t c0 = std::max<int64_t>(left, 0);
  const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(x2) - 1, kRowBytes - 1);
  // Whole screen rows lie in the planes as one block.
  const bool whole_rows = left == 0 && w == kRowBytes && y1 >= 0 && y2 < kHeight;
  for (int p = 0; p < 4; ++p) {
    const uint8_t* plane = platform::VideoPlane(p);
    char* out = buffer.data() + 4 + static_cast<size_t>(p) * plane_bytes;
    if (whole_rows) {
      std::memcpy(out, plane + static_cast<int64_t>(y1) * kRowBytes, plane_bytes);
      continue;
    }
    for (int64_t r = 0; r < h; ++r) {
      char* row_out = out + r * w;
      const int64_t y = y1 + r;
      // c0 > c1 means the region lies entirely to one side of the screen, so its rows are all
      // zeros.
      if (y < 0 || y >= kHeight || c0 > c1) {
        std::memset(row_out, 0, static_cast<size_t>(w));
        continue;
      }
      // With x1 = -1 and x2 = 2, left is -2, so a 4-byte row gets 2 zero bytes and then screen
      // bytes 0 and 1.
      const int64_t before = c0 - left;  // bytes left of the screen
      const int64_t on = c1 - c0 + 1;
      if (before > 0) std::memset(row_out, 0, static_cast<size_t>(before));
      std::memcpy(row_out + before, plane + y * kRowBytes + c0, static_cast<size_t>(on));
      if (w - before - on > 0)
        std::memset(row_out + before + on, 0, static_cast<size_t>(w - before - on));
    }
  }
  return true;
}

bool CopyRegionIn(int x, int y, const std::string& buffer) {
  if (buffer.size() < 4) return false;
  const int64_t w = GetLe16(buffer, 0);
  const int64_t h = GetLe16(buffer, 2);
  // The header's size is checked against the real length before any copying; a longer buffer is
  // accepted and its excess ignored.
  if (RegionBytes(static_cast<size_t>(w), static_cast<size_t>(h)) > buffer.size()) return false;
  const size_t plane_bytes = static_cast<size_t>(w * h);
  const int64_t left = static_cast<int64_t>(x) - 1;
  const int64_t c0 = std::max<int64_t>(left, 0);
  const int64_t c1 = std::min<int64_t>(left + w - 1, kRowBytes - 1);
  // A region with no visible column, or of width 0, counts as copied.
  if (c0 > c1) return true;
  const int64_t skip = c0 - left;  // buffer bytes left of the screen
  // Rows r0 to r1 of the region are the visible ones: with y = -5 and h = 10 they are 5 to 9,
  // landing on screen rows 0 to 4.
  const int64_t r0 = std::max<int64_t>(0, -static_cast<int64_t>(y));
  const int64_t r1 = std::min<int64_t>(h - 1, kHeight - 1 - static_cast<int64_t>(y));
  // Rows cut off above or below do not matter here, because the rows that remain still form one
  // block.
  const bool whole_rows = left == 0 && w == kRowBytes;
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = platform::VideoPlane(p);
    const char* in = buffer.data() + 4 + static_cast<size_t>(p) * plane_bytes;
    if (whole_rows && r0 <= r1) {  // one block of whole screen rows
      std::memcpy(plane + (y + r0) * kRowBytes, in + r0 * w,
                  static_cast<size_t>((r1 - r0 + 1) * w));
      continue;
    }
    for (int64_t r = r0; r <= r1; ++r) {
      std::memcpy(plane + (y + r) * kRowBytes + c0, in + r * w + skip,
                  static_cast<size_t>(c1 - c0 + 1));
    }
  }
  return true;
}

}  // namespace launchr
