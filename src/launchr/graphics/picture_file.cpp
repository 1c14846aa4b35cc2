#include "launchr/graphics/picture_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "launchr/graphics/picture_codec.h"
#include "platform/bios/vga.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {
namespace {

constexpr int kRowBytes = platform::kPlaneBytesPerRow;
constexpr int kHeight = platform::kScreenHeight;
constexpr size_t kHeaderBytes = 4;  // w, h
constexpr size_t kSizeBytes = 2;    // each plane's packet count

// A whole picture file is built here and written at once, and read here at once. The buffer
// keeps its room between pictures, so the same picture saved again costs no allocation.
std::vector<uint8_t> FileBytes;
// A rectangle narrower than the screen, gathered for encoding.
std::vector<uint8_t> PlaneBytes;
// Each plane of a picture being read, decoded before it is put on the screen.
std::vector<uint8_t> DecodedBytes[4];

void PutLe16(uint8_t* at, size_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

size_t GetLe16(const uint8_t* at) {
  return static_cast<size_t>(at[0]) | static_cast<size_t>(at[1]) << 8;
}

// Most bytes a picture file can take when each plane's packets are at most `plane_limit` bytes.
size_t MaxFileBytes(size_t plane_limit) {
  return kHeaderBytes + 4 * (kSizeBytes + plane_limit);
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

// Gathers byte columns x1..x1+w-1 of pixel rows y1..y1+h-1 of one plane, w bytes a row, with the
// bytes off the screen as 0.
void GatherRows(const uint8_t* plane, int x1, int y1, int64_t w, int64_t h, uint8_t* out) {
  const int64_t c0 = std::max<int64_t>(static_cast<int64_t>(x1) - 1, 0);
  const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(x1) - 1 + w - 1, kRowBytes - 1);
  std::memset(out, 0, static_cast<size_t>(w * h));
  if (c0 > c1) return;
  for (int64_t r = 0; r < h; ++r) {
    const int64_t y = y1 + r;
    if (y < 0 || y >= kHeight) continue;
    std::memcpy(out + r * w + (c0 - (static_cast<int64_t>(x1) - 1)), plane + y * kRowBytes + c0,
                static_cast<size_t>(c1 - c0 + 1));
  }
}

// Opens `path` to be written from its start with exactly `length` bytes. A file no longer than
// that is overwritten in place: every old byte is replaced, and the host file system is spared
// both the removal and the flush it makes when a file with contents is cut to nothing. A longer
// one is removed and made anew.
bool OpenForPicture(std::string_view path, size_t length, int& handle) {
  if (platform::DosOpenOrCreate(path, handle) == platform::kDosOk) {
    int64_t existing = 0;
    if (platform::DosFileLength(handle, existing) == platform::kDosOk &&
        existing <= static_cast<int64_t>(length)) {
      return true;
    }
    platform::DosCloseUnwritten(handle);
  }
  // A longer file goes (or there is none); DosCreate then says whether the name can be written.
  static_cast<void>(platform::DosDelete(path));
  return platform::DosCreate(path, handle) == platform::kDosOk;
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
  // A plane's packets go through `work`, and their count is a 16-bit field.
  const size_t plane_limit = std::min<size_t>(work.size(), 0xFFFF);
  FileBytes.resize(std::max(FileBytes.size(), MaxFileBytes(plane_limit)));
  // A rectangle of whole screen rows is contiguous in the planes and is encoded in place;
  // anything else is gathered first.
  const bool in_place = x1 == 1 && x2 == kRowBytes && y1 >= 0 && y2 < kHeight;
  if (!in_place) PlaneBytes.resize(std::max(PlaneBytes.size(), plane_bytes));

  uint8_t* file = FileBytes.data();
  PutLe16(file, static_cast<size_t>(w));
  PutLe16(file + 2, static_cast<size_t>(h));
  size_t used = kHeaderBytes;
  for (int p = 0; p < 4; ++p) {
    const uint8_t* plane = platform::VideoPlane(p);
    const uint8_t* source = plane + (in_place ? y1 * kRowBytes : 0);
    if (!in_place) {
      GatherRows(plane, x1, y1, w, h, PlaneBytes.data());
      source = PlaneBytes.data();
    }
    const long length = EncodePlane(source, plane_bytes, file + used + kSizeBytes, plane_limit);
    if (length < 0) {
      // Refused: an older picture under the name must not pass for this one (there may be none).
      static_cast<void>(platform::DosDelete(path));
      return false;
    }
    PutLe16(file + used, static_cast<size_t>(length));
    used += kSizeBytes + static_cast<size_t>(length);
  }

  int handle = -1;
  if (!OpenForPicture(path, used, handle)) return false;
  size_t written = 0;
  bool ok = platform::DosWrite(handle, file, used, written) == platform::kDosOk && written == used;
  ok = platform::DosClose(handle) == platform::kDosOk && ok;
  if (!ok) static_cast<void>(platform::DosDelete(path));  // a picture written in part goes
  return ok;
}

bool ReadPictureFile(std::string_view path, int x, int y, std::string& work) {
  int handle = -1;
  if (platform::DosOpen(path, platform::OpenMode::kRead, handle) != platform::kDosOk) return false;
  // Nothing past the most that four planes of `work` can hold is ever looked at.
  const size_t limit = MaxFileBytes(std::min<size_t>(work.size(), 0xFFFF));
  int64_t length = 0;
  size_t got = 0;
  if (platform::DosFileLength(handle, length) == platform::kDosOk && length > 0) {
    const size_t wanted = std::min(static_cast<size_t>(length), limit);
    FileBytes.resize(std::max(FileBytes.size(), wanted + kDecodeSlack));
    if (platform::DosRead(handle, FileBytes.data(), wanted, got) != platform::kDosOk) got = 0;
  }
  platform::DosCloseUnwritten(handle);

  const uint8_t* file = FileBytes.data();
  if (got < kHeaderBytes) return false;
  const int64_t w = static_cast<int64_t>(GetLe16(file));
  const int64_t h = static_cast<int64_t>(GetLe16(file + 2));
  const size_t plane_bytes = static_cast<size_t>(w * h);
  // The planes whose packets the file holds, up to the first whose size field is missing or too
  // large; a plane whose packets the file cuts short still decodes as far as they go.
  PlaneDecode planes[4];
  size_t sizes[4] = {0, 0, 0, 0};
  size_t count = 0;
  size_t at = kHeaderBytes;
  for (; count < 4; ++count) {
    if (got - at < kSizeBytes) break;
    sizes[count] = GetLe16(file + at);
    at += kSizeBytes;
    if (sizes[count] > work.size()) break;
    const size_t present = std::min(sizes[count], got - at);
    // No packet yields more than 64 bytes per byte it takes, which bounds the room needed
    // whatever the header claims.
    const size_t room = std::min(plane_bytes, present * 64 + 128);
    DecodedBytes[count].resize(std::max(DecodedBytes[count].size(), room + kDecodeSlack));
    planes[count] = PlaneDecode{
        file + at, present, plane_bytes, DecodedBytes[count].data(), DecodeResult::kShort, 0};
    at += present;
  }
  DecodePlanesSlack(planes, count);

  // Onto the screen in plane order, up to the first fault: whole screen rows in one copy,
  // anything else clipped.
  const bool contiguous = x == 1 && w == kRowBytes && y >= 0 && y + h <= kHeight;
  for (size_t p = 0; p < count; ++p) {
    uint8_t* plane = platform::VideoPlane(static_cast<int>(p));
    if (contiguous) {
      std::memcpy(plane + y * kRowBytes, planes[p].out, planes[p].decoded);
    } else {
      PlaceRows(plane, planes[p].out, planes[p].decoded, static_cast<size_t>(w), x, y);
    }
    if (planes[p].result != DecodeResult::kComplete || planes[p].packet_bytes < sizes[p]) {
      return false;
    }
  }
  return count == 4;
}

}  // namespace launchr
