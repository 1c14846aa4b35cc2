#include "launchr/graphics/picture_codec.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace launchr {
namespace {

// Copies or fills exactly n bytes; short stretches, the common case in pictures, without a call.
inline void CopyExact(uint8_t* to, const uint8_t* from, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t a = 0;
    uint64_t b = 0;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t a = 0;
    uint32_t b = 0;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n < 4) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
}

inline void FillExact(uint8_t* to, uint8_t fill, size_t n) {
  if (n >= 8 && n <= 16) {
    const uint64_t pattern = 0x0101010101010101ull * fill;
    std::memcpy(to, &pattern, 8);
    std::memcpy(to + n - 8, &pattern, 8);
  } else if (n < 8) {
    for (size_t i = 0; i < n; ++i) to[i] = fill;
  } else {
    std::memset(to, fill, n);
  }
}

// Number of bytes equal to p[0] from p onwards, at most `available` (at least 1).
size_t RunLength(const uint8_t* p, size_t available) {
  const uint8_t b = p[0];
  size_t n = 1;
  if (available < 2 || p[1] != b) return 1;
  n = 2;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
  while (n + 16 <= available) {  // sixteen bytes at once
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    if (equal != 0xFFFF) return n + static_cast<size_t>(__builtin_ctz(~equal));
    n += 16;
  }
#endif
  const uint64_t pattern = 0x0101010101010101ull * b;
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
    CopyExact(out + used + 1, bytes, m);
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
    // A stretch of bytes each different from the next joins the literal list, up to 128 bytes:
    // byte k belongs to it when it is the plane's last or differs from byte k + 1.
    if (literal_length == 0) literal_start = i;
    const size_t end = std::min(i + (128 - literal_length), count);
    size_t j = i + 1;
    while (j + 8 < count && j + 8 <= end) {  // eight neighbours compared at once
      uint64_t here = 0;
      uint64_t next = 0;
      std::memcpy(&here, bytes + j, 8);
      std::memcpy(&next, bytes + j + 1, 8);
      const uint64_t same = here ^ next;  // a zero byte where a byte equals the next
      const uint64_t zero = (same - 0x0101010101010101ull) & ~same & 0x8080808080808080ull;
      if (zero != 0) {
        j += static_cast<size_t>(__builtin_ctzll(zero)) / 8;  // the lowest flag is exact
        break;
      }
      j += 8;
    }
    while (j < end && (j + 1 == count || bytes[j] != bytes[j + 1])) ++j;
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

DecodeResult DecodePlaneInto(const uint8_t* packets, size_t packet_bytes, size_t plane_bytes,
                             uint8_t* out, size_t& decoded) {
  // A first, cheap pass over the packet heads: when the packets are whole and make up exactly the
  // plane, every byte will be written by some packet, so a short packet may write up to 16 bytes
  // and leave the excess to the packets that follow.
  size_t in = 0;
  size_t total = 0;
  while (in < packet_bytes) {
    const uint8_t c = packets[in];
    const bool literal = c < 0x80;
    total += literal ? static_cast<size_t>(c) + 1 : static_cast<size_t>(c) - 0x7F;
    in += literal ? static_cast<size_t>(c) + 2 : 2;
  }
  if (in == packet_bytes && total == plane_bytes) {
    size_t position = 0;
    in = 0;
    while (in < packet_bytes) {
      const uint8_t c = packets[in];
      if (c < 0x80) {
        const size_t n = static_cast<size_t>(c) + 1;
        if (n <= 16 && position + 16 <= plane_bytes && in + 17 <= packet_bytes) {
          std::memcpy(out + position, packets + in + 1, 16);
        } else {
          CopyExact(out + position, packets + in + 1, n);
        }
        in += n + 1;
        position += n;
      } else {
        const size_t n = static_cast<size_t>(c) - 0x7F;
        const uint8_t fill = packets[in + 1];
        if (n <= 16 && position + 16 <= plane_bytes) {
          const uint64_t pattern = 0x0101010101010101ull * fill;
          std::memcpy(out + position, &pattern, 8);
          std::memcpy(out + position + 8, &pattern, 8);
        } else {
          FillExact(out + position, fill, n);
        }
        in += 2;
        position += n;
      }
    }
    decoded = plane_bytes;
    return DecodeResult::kComplete;
  }
  // Damaged packets: exactly as far as they decode cleanly.
  decoded = 0;
  return DecodePlane(packets, packet_bytes, plane_bytes,
                     [&](size_t position, const uint8_t* literal, uint8_t fill, size_t length) {
                       if (literal != nullptr) {
                         CopyExact(out + position, literal, length);
                       } else {
                         FillExact(out + position, fill, length);
                       }
                       decoded = position + length;
                     });
}

}  // namespace launchr
