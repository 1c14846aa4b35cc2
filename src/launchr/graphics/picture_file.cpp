#include "launchr/graphics/picture_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "launchr/graphics/picture_codec.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/vga.h"

namespace launchr {
namespace {

constexpr int kRowBytes = platform::kPlaneBytesPerRow;
constexpr int kHeight = platform::kScreenHeight;

bool WriteAll(int handle, const void* data, size_t count) {
  size_t actual = 0;
  return platform::DosWrite(handle, data, count, actual) == platform::kDosOk && actual == count;
}

// Reads up to `count` bytes; returns how many arrived.
size_t ReadUpTo(int handle, void* data, size_t count) {
  size_t actual = 0;
  if (platform::DosRead(handle, data, count, actual) != platform::kDosOk) return 0;
  return actual;
}

// Puts the first `count` bytes of a rectangle w bytes wide, row by row, on one plane with the top
// left at byte column x, pixel row y, clipped at the screen's edges.
void PlaceRows(uint8_t* plane, const uint8_t* bytes, size_t count, size_t w, int x, int y) {
  const int64_t c0 = std::max<int64_t>(static_cast<int64_t>(x) - 1, 0);
  const int64_t c1 =
      std::min<int64_t>(static_cast<int64_t>(x) - 1 + static_cast<int64_t>(w) - 1, kRowBytes - 1);
  if (c0 > c1 || w == 0) return;
  const size_t skip =
      static_cast<size_t>(c0 - (static_cast<int64_t>(x) - 1));  // bytes left of the screen
  for (size_t row = 0; row * w < count; ++row) {
    const int64_t sy = y + static_cast<int64_t>(row);
    if (sy >= kHeight) break;
    if (sy < 0) continue;
    const size_t available = std::min(w, count - row * w);  // the last row may be partial
    if (available <= skip) continue;
    const size_t n = std::min(static_cast<size_t>(c1 - c0 + 1), available - skip);
    std::memcpy(plane + sy * kRowBytes + c0, bytes + row * w + skip, n);
  }
}

}  // namespace

bool WritePictureFile(std::string_view path, int x1, int y1, int x2, int y2, std::string& work) {
  if (x2 < x1 || y2 < y1) return false;
  const int64_t w = static_cast<int64_t>(x2) - x1 + 1;
  const int64_t h = static_cast<int64_t>(y2) - y1 + 1;
  if (w > 0xFFFF || h > 0xFFFF) return false;
  const size_t plane_bytes = static_cast<size_t>(w * h);
  // No run packet covers more than 128 bytes in 2 bytes, so a larger plane can never fit.
  if (plane_bytes > work.size() / 2 * 128) return false;
  // A rectangle of whole screen rows is contiguous in the planes and is encoded in place;
  // anything else is gathered first, with the bytes off the screen as 0.
  const bool in_place = x1 == 1 && x2 == kRowBytes && y1 >= 0 && y2 < kHeight;
  std::vector<uint8_t> gathered;
  if (!in_place) gathered.resize(plane_bytes);
  // An existing file is removed and made anew rather than cut to nothing: the same result, but
  // a host file system need not first write out the old contents it still holds in memory.
  platform::DosDelete(path);
  int handle = -1;
  if (platform::DosCreate(path, handle) != platform::kDosOk) return false;
  const uint8_t header[4] = {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8),
                             static_cast<uint8_t>(h & 0xFF), static_cast<uint8_t>(h >> 8)};
  bool ok = WriteAll(handle, header, sizeof header);
  uint8_t* packets = reinterpret_cast<uint8_t*>(work.data());
  for (int p = 0; p < 4 && ok; ++p) {
    const uint8_t* plane = platform::VideoPlane(p);
    const uint8_t* source = plane + (in_place ? y1 * kRowBytes : 0);
    if (!in_place) {
      const int64_t c0 = std::max<int64_t>(static_cast<int64_t>(x1) - 1, 0);
      const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(x2) - 1, kRowBytes - 1);
      std::fill(gathered.begin(), gathered.end(), uint8_t{0});
      for (int64_t r = 0; r < h; ++r) {
        const int64_t y = y1 + r;
        if (y < 0 || y >= kHeight || c0 > c1) continue;
        std::memcpy(gathered.data() + r * w + (c0 - (static_cast<int64_t>(x1) - 1)),
                    plane + y * kRowBytes + c0, static_cast<size_t>(c1 - c0 + 1));
      }
      source = gathered.data();
    }
    const long length = EncodePlane(source, plane_bytes, packets, work.size());
    ok = length >= 0 && length <= 0xFFFF;
    if (ok) {
      const uint8_t size[2] = {static_cast<uint8_t>(length & 0xFF),
                               static_cast<uint8_t>(length >> 8)};
      ok = WriteAll(handle, size, 2) && WriteAll(handle, packets, static_cast<size_t>(length));
    }
  }
  ok = platform::DosClose(handle) == platform::kDosOk && ok;
  if (!ok) platform::DosDelete(path);
  return ok;
}

bool ReadPictureFile(std::string_view path, int x, int y, std::string& work) {
  int handle = -1;
  if (platform::DosOpen(path, platform::OpenMode::kRead, handle) != platform::kDosOk) return false;
  uint8_t header[4] = {};
  bool ok = ReadUpTo(handle, header, 4) == 4;
  const int64_t w = header[0] | header[1] << 8;
  const int64_t h = header[2] | header[3] << 8;
  const size_t plane_bytes = static_cast<size_t>(w * h);
  // Whole screen rows are decoded straight into the planes.
  const bool contiguous = x == 1 && w == kRowBytes && y >= 0 && y + h <= kHeight;
  std::vector<uint8_t> scratch;
  uint8_t* packets = reinterpret_cast<uint8_t*>(work.data());
  for (int p = 0; p < 4 && ok; ++p) {
    uint8_t size[2] = {};
    if (ReadUpTo(handle, size, 2) != 2) {
      ok = false;
      break;
    }
    const size_t length = size[0] | size[1] << 8;
    if (length > work.size()) {
      ok = false;
      break;
    }
    const size_t got = ReadUpTo(handle, packets, length);
    uint8_t* plane = platform::VideoPlane(p);
    size_t decoded = 0;
    DecodeResult result = DecodeResult::kComplete;
    if (contiguous) {
      result = DecodePlaneInto(packets, got, plane_bytes, plane + y * kRowBytes, decoded);
    } else {
      // Decoded aside, then put on the screen clipped: no packet yields more than 64 bytes per
      // byte it takes, which bounds the room needed whatever the header claims.
      scratch.resize(std::min(plane_bytes, got * 64 + 128));
      result = DecodePlaneInto(packets, got, plane_bytes, scratch.data(), decoded);
      PlaceRows(plane, scratch.data(), decoded, static_cast<size_t>(w), x, y);
    }
    ok = result == DecodeResult::kComplete && got == length;
  }
  platform::DosClose(handle);
  return ok;
}

}  // namespace launchr
