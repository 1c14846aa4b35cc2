#include "launchr/graphics/picture_codec.h"

#include <cstring>

namespace launchr {
namespace {

// Number of bytes equal to p[0] from p onwards, at most `available` (at least 1).
size_t RunLength(const uint8_t* p, size_t available) {
  const uint8_t b = p[0];
  size_t n = 1;
  if (available < 2 || p[1] != b) return 1;
  n = 2;
  uint64_t pattern = 0x0101010101010101ull * b;
  while (n + 8 <= available) {
    uint64_t word = 0;
    std::memcpy(&word, p + n, 8);
    const uint64_t diff = word ^ pattern;
    if (diff != 0) return n + static_cast<size_t>(__builtin_ctzll(diff)) / 8;  // little-endian
    n += 8;
  }
  while (n < available && p[n] == b) ++n;
  return n;
}

struct Output {
  uint8_t* out;
  size_t capacity;
  size_t used;
  bool overflow;

  void Literal(const uint8_t* bytes, size_t m) {  // m = 1 to 128
    if (overflow || capacity - used < m + 1) {
      overflow = true;
      return;
    }
    out[used] = static_cast<uint8_t>(m - 1);
    std::memcpy(out + used + 1, bytes, m);
    used += m + 1;
  }

  void Run(uint8_t b, size_t count) {
    while (count > 0 && !overflow) {
      const size_t k = count < 128 ? count : 128;
      if (capacity - used < 2) {
        overflow = true;
        return;
      }
      out[used] = static_cast<uint8_t>(0x7F + k);
      out[used + 1] = b;
      used += 2;
      count -= k;
    }
  }
};

}  // namespace

// Works a stretch at a time, with the same result as feeding the bytes one by one to the pending
// literal list and pending run: the literal list is always the input bytes just before the current
// position, and a run of two or more equal bytes is known whole once its length is measured.
long EncodePlane(const uint8_t* bytes, size_t count, uint8_t* out, size_t capacity) {
  Output o{out, capacity, 0, false};
  size_t literal_start = 0;
  size_t literal_length = 0;
  size_t i = 0;
  while (i < count && !o.overflow) {
    const size_t run = RunLength(bytes + i, count - i);
    if (run >= 2) {
      if (literal_length == 127) {
        // The run's first byte fills the list; the list closes with it and the rest of the run
        // starts afresh, with no previous byte.
        o.Literal(bytes + literal_start, 128);
        literal_length = 0;
        ++i;
        continue;
      }
      if (literal_length > 0) o.Literal(bytes + literal_start, literal_length);
      literal_length = 0;
      o.Run(bytes[i], run);
      i += run;
      continue;
    }
    // A stretch of bytes each different from the next joins the literal list, up to 128 bytes.
    if (literal_length == 0) literal_start = i;
    size_t j = i + 1;
    const size_t limit = i + (128 - literal_length);
    while (j < limit && j < count && (j + 1 == count || bytes[j] != bytes[j + 1])) ++j;
    literal_length += j - i;
    i = j;
    if (literal_length == 128) {
      o.Literal(bytes + literal_start, 128);
      literal_length = 0;
    }
  }
  if (literal_length > 0) o.Literal(bytes + literal_start, literal_length);
  return o.overflow ? -1 : static_cast<long>(o.used);
}

}  // namespace launchr
