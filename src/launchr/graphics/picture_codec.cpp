#include "launchr/graphics/picture_codec.h"

#include <algorithm>
#include <cstdint>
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

// Bit t set when p[t] equals p[t + 1], t = 0..15; reads p[0..16].
inline unsigned PairBits(const uint8_t* p) {
#if defined(__SSE2__)
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
#else
  unsigned bits = 0;
  for (int t = 0; t < 16; ++t) bits |= static_cast<unsigned>(p[t] == p[t + 1]) << t;
  return bits;
#endif
}

// The first position j from i on, below end, where bytes[j] equals bytes[j + 1]; else end.
inline size_t NextPair(const uint8_t* bytes, size_t i, size_t end, size_t count) {
  while (i < end && i + 17 <= count) {
    const unsigned bits = PairBits(bytes + i);
    if (bits != 0) return std::min(i + static_cast<size_t>(__builtin_ctz(bits)), end);
    i += 16;
  }
  while (i < end && (i + 1 == count || bytes[i] != bytes[i + 1])) ++i;
  return std::min(i, end);
}

// Number of bytes equal to p[0] from p onwards, at most `available` (at least 2 when p[1]==p[0]).
inline size_t RunLength(const uint8_t* p, size_t available) {
  const uint8_t b = p[0];
  size_t n = 1;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
  while (n + 64 <= available) {  // sixty-four bytes at once through long fills
    const __m128i* q = reinterpret_cast<const __m128i*>(p + n);
    const __m128i e0 = _mm_cmpeq_epi8(_mm_loadu_si128(q), wanted);
    const __m128i e1 = _mm_cmpeq_epi8(_mm_loadu_si128(q + 1), wanted);
    const __m128i e2 = _mm_cmpeq_epi8(_mm_loadu_si128(q + 2), wanted);
    const __m128i e3 = _mm_cmpeq_epi8(_mm_loadu_si128(q + 3), wanted);
    const __m128i all = _mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3));
    if (_mm_movemask_epi8(all) != 0xFFFF) break;
    n += 64;
  }
  while (n + 16 <= available) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    if (equal != 0xFFFF) return n + static_cast<size_t>(__builtin_ctz(~equal));
    n += 16;
  }
#endif
  while (n < available && p[n] == b) ++n;
  return n;
}

struct Output {
  const uint8_t* bytes;  // the plane
  size_t count;
  uint8_t* out;
  size_t capacity;
  size_t used;
  bool overflow;

  // Closes a literal packet of bytes[start .. start + m - 1], m = 1 to 128.
  void Literal(size_t start, size_t m) {
    if (capacity - used < m + 1) {
      overflow = true;
      return;
    }
    uint8_t* to = out + used;
    to[0] = static_cast<uint8_t>(m - 1);
    const size_t whole = (m + 15) & ~size_t{15};
    if (capacity - used - 1 >= whole && count - start >= whole) {
      // Sixteen bytes at a time; what lands past the packet is overwritten by the next one.
      for (size_t k = 0; k < whole; k += 16) std::memcpy(to + 1 + k, bytes + start + k, 16);
    } else {
      std::memcpy(to + 1, bytes + start, m);
    }
    used += m + 1;
  }

  void Run(uint8_t b, size_t n) {  // n >= 2
    const size_t packets = (n + 127) / 128;
    if (capacity - used < 2 * packets) {
      overflow = true;
      return;
    }
    uint8_t* to = out + used;
    for (; n > 128; n -= 128, to += 2) {
      to[0] = 0xFF;
      to[1] = b;
    }
    to[0] = static_cast<uint8_t>(0x7F + n);
    to[1] = b;
    used += 2 * packets;
  }
};

// Bit t set when p[t] equals p[t + 1], t = 0..63; reads p[0..64].
inline uint64_t PairBits64(const uint8_t* p) {
  return static_cast<uint64_t>(PairBits(p)) | static_cast<uint64_t>(PairBits(p + 16)) << 16 |
         static_cast<uint64_t>(PairBits(p + 32)) << 32 |
         static_cast<uint64_t>(PairBits(p + 48)) << 48;
}

// Writes a literal packet of the m bytes at `from`, m = 0 to 31 (none at all for 0), and returns
// where the next packet goes. It is written whole, 32 bytes, whatever m is: the caller has room
// for that, and the next packets overwrite what lies past it.
inline uint8_t* PutShortLiteral(uint8_t* to, const uint8_t* from, size_t m) {
  to[0] = static_cast<uint8_t>(m - 1);
  std::memcpy(to + 1, from, 16);
  std::memcpy(to + 17, from + 16, 16);
  return to + m + (m != 0);
}

// Encodes from `position` on for as long as each step is a literal stretch shorter than 32 bytes
// (perhaps none) and the run after it, and the packets surely fit; no literal list may be
// pending. The neighbours of 64 bytes are compared at once, and the runs among them are the
// stretches of set bits of that comparison: their starts and ends are read off two bit masks, one
// lowest bit at a time, so no step waits on the one before it to know where it begins. Returns the
// new output length; `position` moves past the bytes encoded.
size_t EncodeShortSteps(const uint8_t* bytes, size_t count, size_t& position, uint8_t* out,
                        size_t capacity, size_t used) {
  size_t i = position;
  while (i + 65 <= count) {
    size_t base = i;
    uint64_t pairs = PairBits64(bytes + base);
    size_t offset = 0;  // i - base
    bool next_window = true;
    while (next_window) {
      next_window = false;
      // Every step starts where no run reaches back: at the window's start or one byte past the
      // last byte of a run, whose pair bit is clear. So the k-th stretch of set bits from
      // `offset` on is the k-th step's run.
      const uint64_t from = ~uint64_t{0} << offset;
      uint64_t starts = pairs & ~(pairs << 1) & from;
      uint64_t ends = pairs & ~(pairs >> 1) & from;
      // At most 32 steps start in a window, each writing at most 35 bytes; with that much room
      // and input left, no step needs its own checks.
      const bool roomy = base + 97 <= count && capacity - used >= 32 * 35 + 40;
      for (;;) {
        i = base + offset;
        if (starts == 0) {
          if (64 - offset < 32) break;  // compare afresh from here
          position = i;
          return used;
        }
        const size_t s = static_cast<size_t>(__builtin_ctzll(starts));
        const size_t e = static_cast<size_t>(__builtin_ctzll(ends));  // the run's last set bit
        const size_t m = s - offset;
        if (m >= 32 || (!roomy && (i + 33 > count || capacity - used < 40))) {
          position = i;
          return used;
        }
        // The literal goes first, then the run packets.
        uint8_t* to = out + used;
        const size_t literal_bytes = m + (m != 0);
        const uint8_t b = bytes[base + s];
        if (e < 63) {  // a run of at most 64 bytes: one packet
          to = PutShortLiteral(to, bytes + i, m);
          to[0] = static_cast<uint8_t>(0x7F + (e - s + 2));
          to[1] = b;
          used += literal_bytes + 2;
          offset = e + 2;
          if (offset >= 64) {
            i = base + offset;
            break;
          }
          starts &= starts - 1;
          ends &= ends - 1;
          continue;
        }
        // The run reaches the window's end. Where it ends in the next window, that window goes
        // on from there; a run through all of it is measured on from its end.
        const size_t start = base + s;
        size_t known = 0;  // bytes from `start` on known to be equal
        if (base + 129 <= count) {
          const uint64_t next = PairBits64(bytes + base + 64);
          known = base + 128 - start;
          if (next != ~uint64_t{0}) {
            const size_t z = static_cast<size_t>(__builtin_ctzll(~next));
            to = PutShortLiteral(to, bytes + i, m);
            to[0] = static_cast<uint8_t>(0x7F + (64 + z + 1 - s));  // at most 128 bytes
            to[1] = b;
            used += literal_bytes + 2;
            base += 64;
            pairs = next;
            offset = z + 1;
            i = base + offset;
            next_window = offset < 64;
            break;
          }
        }
        size_t run = known + RunLength(bytes + start + known, count - start - known);
        const size_t run_packets = (run + 127) / 128;
        if (run_packets > 1 && capacity - used - literal_bytes < 2 * run_packets) {
          position = i;
          return used;
        }
        to = PutShortLiteral(to, bytes + i, m);
        i = start + run;
        for (; run > 128; run -= 128, to += 2) {
          to[0] = 0xFF;
          to[1] = b;
        }
        to[0] = static_cast<uint8_t>(0x7F + run);
        to[1] = b;
        used = static_cast<size_t>(to + 2 - out);
        break;
      }
    }
  }
  position = i;
  return used;
}

}  // namespace

// Works a stretch at a time, with the same result as feeding the bytes one by one to the pending
// literal list and pending run: the literal list is always the input bytes just before the current
// position, and a run of two or more equal bytes is known whole once its length is measured.
long EncodePlane(const uint8_t* bytes, size_t count, uint8_t* out, size_t capacity) {
  Output o{bytes, count, out, capacity, 0, false};
  size_t literal_start = 0;
  size_t literal_length = 0;
  size_t i = 0;
  while (i < count) {
    if (literal_length == 0) {
      o.used = EncodeShortSteps(bytes, count, i, out, capacity, o.used);
      if (i == count) break;
    }
    if (literal_length == 0 && i + 33 <= count && capacity - o.used >= 40) {
      // A short literal stretch (perhaps none) and the run after it, both within 32 bytes.
      const uint32_t pairs = PairBits(bytes + i) | PairBits(bytes + i + 16) << 16;
      if (pairs != 0) {
        const size_t m = static_cast<size_t>(__builtin_ctz(pairs));
        // A zero for each byte after the first of the run; set from bit 32 - m on, so never 0.
        const uint64_t rest = ~(static_cast<uint64_t>(pairs) >> m);
        const size_t start = i + m;
        size_t run = static_cast<size_t>(__builtin_ctzll(rest)) + 1;
        if (run > 32 - m) run = RunLength(bytes + start, count - start);
        // The literal goes first, then the run packet.
        o.used = static_cast<size_t>(PutShortLiteral(out + o.used, bytes + i, m) - out);
        if (run <= 128) {
          out[o.used] = static_cast<uint8_t>(0x7F + run);
          out[o.used + 1] = bytes[start];
          o.used += 2;
        } else {
          o.Run(bytes[start], run);
          if (o.overflow) return -1;
        }
        i = start + run;
        continue;
      }
    }
    if (i + 1 < count && bytes[i] == bytes[i + 1]) {
      if (literal_length == 127) {
        // The run's first byte fills the list; the list closes with it and the rest of the run
        // starts afresh, with no previous byte.
        o.Literal(literal_start, 128);
        literal_length = 0;
        ++i;
        continue;
      }
      if (literal_length > 0) o.Literal(literal_start, literal_length);
      literal_length = 0;
      const size_t run = RunLength(bytes + i, count - i);
      o.Run(bytes[i], run);
      if (o.overflow) return -1;
      i += run;
      continue;
    }
    // Bytes each different from the next join the literal list, up to 128 of them.
    if (literal_length == 0) literal_start = i;
    const size_t end = std::min(i + (128 - literal_length), count);
    const size_t j = NextPair(bytes, i + 1, end, count);
    literal_length += j - i;
    i = j;
    if (literal_length == 128) {
      o.Literal(literal_start, 128);
      if (o.overflow) return -1;
      literal_length = 0;
    }
  }
  if (literal_length > 0) o.Literal(literal_start, literal_length);
  return o.overflow ? -1 : static_cast<long>(o.used);
}

DecodeResult DecodePlaneInto(const uint8_t* packets, size_t packet_bytes, size_t plane_bytes,
                             uint8_t* out, size_t& decoded) {
  // A first, cheap pass over the packet heads: when the packets are whole and make up exactly the
  // plane, every byte will be written by some packet, so a packet may be moved in whole blocks of
  // 16 bytes and leave the excess to the packets that follow.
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
        const size_t whole = (n + 15) & ~size_t{15};
        if (position + whole <= plane_bytes && in + 1 + whole <= packet_bytes) {
          for (size_t k = 0; k < whole; k += 16)
            std::memcpy(out + position + k, packets + in + 1 + k, 16);
        } else {
          CopyExact(out + position, packets + in + 1, n);
        }
        in += n + 1;
        position += n;
      } else {
        const size_t n = static_cast<size_t>(c) - 0x7F;
        const uint8_t fill = packets[in + 1];
        const size_t whole = (n + 15) & ~size_t{15};
        if (position + whole <= plane_bytes) {
          const uint64_t pattern = 0x0101010101010101ull * fill;
          for (size_t k = 0; k < whole; k += 16) {
            std::memcpy(out + position + k, &pattern, 8);
            std::memcpy(out + position + k + 8, &pattern, 8);
          }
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

namespace {

// Where one plane's decoding with slack stands.
struct SlackCursor {
  const uint8_t* packets;
  size_t packet_bytes;
  size_t plane_bytes;
  uint8_t* out;
  size_t in;
  size_t position;
};

// Decodes the cursor's next packet, moved in whole blocks of sixteen bytes: at most 15 bytes past
// its end are read or written, and what lands past the end is overwritten by the packets that
// follow. False, with nothing done, at the end of the packets or at a packet that does not fit.
inline bool SlackPacket(SlackCursor& s) {
  if (s.in == s.packet_bytes) return false;
  const uint8_t c = s.packets[s.in];
  uint8_t* to = s.out + s.position;
  if (c < 0x80) {
    const size_t n = static_cast<size_t>(c) + 1;
    if (n > s.packet_bytes - s.in - 1 || n > s.plane_bytes - s.position) return false;
    const uint8_t* from = s.packets + s.in + 1;
    for (size_t k = 0; k < n; k += 16) std::memcpy(to + k, from + k, 16);
    s.in += n + 1;
    s.position += n;
  } else {
    const size_t n = static_cast<size_t>(c) - 0x7F;
    if (s.packet_bytes - s.in < 2 || n > s.plane_bytes - s.position) return false;
#if defined(__SSE2__)
    const __m128i fill = _mm_set1_epi8(static_cast<char>(s.packets[s.in + 1]));
    for (size_t k = 0; k < n; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), fill);
#else
    const uint64_t pattern = 0x0101010101010101ull * s.packets[s.in + 1];
    for (size_t k = 0; k < n; k += 16) {
      std::memcpy(to + k, &pattern, 8);
      std::memcpy(to + k + 8, &pattern, 8);
    }
#endif
    s.in += 2;
    s.position += n;
  }
  return true;
}

// The result of a cursor whose SlackPacket has refused: at the end of the packets, or at a packet
// that does not fit, which is then decoded exactly as far as it goes.
DecodeResult FinishSlack(SlackCursor s, size_t& decoded) {
  decoded = s.position;
  if (s.in == s.packet_bytes)
    return s.position == s.plane_bytes ? DecodeResult::kComplete : DecodeResult::kShort;
  uint8_t* out = s.out + s.position;
  return DecodePlane(s.packets + s.in, s.packet_bytes - s.in, s.plane_bytes - s.position,
                     [&](size_t at, const uint8_t* literal, uint8_t fill, size_t length) {
                       if (literal != nullptr) {
                         std::memcpy(out + at, literal, length);
                       } else {
                         std::memset(out + at, fill, length);
                       }
                       decoded = s.position + at + length;
                     });
}

SlackCursor CursorFor(const PlaneDecode& plane) {
  return SlackCursor{plane.packets, plane.packet_bytes, plane.plane_bytes, plane.out, 0, 0};
}

// Decodes the rest of a plane alone and records how it ended.
void DecodeRest(SlackCursor s, PlaneDecode& plane) {
  while (SlackPacket(s)) {
  }
  plane.result = FinishSlack(s, plane.decoded);
}

}  // namespace

DecodeResult DecodePlaneSlack(const uint8_t* packets, size_t packet_bytes, size_t plane_bytes,
                              uint8_t* out, size_t& decoded) {
  SlackCursor s{packets, packet_bytes, plane_bytes, out, 0, 0};
  while (SlackPacket(s)) {
  }
  return FinishSlack(s, decoded);
}

void DecodePlanesSlack(PlaneDecode* planes, size_t count) {
  // Where a packet starts depends on the packet before it, so one plane alone keeps the processor
  // waiting on each packet's first byte; two planes decoded by turns let it work on both. When
  // one is done, the next waiting plane takes its place.
  if (count == 0) return;
  size_t first = 0;
  size_t second = 1;
  size_t next = 2;
  if (count == 1) {
    DecodeRest(CursorFor(planes[first]), planes[first]);
    return;
  }
  SlackCursor a = CursorFor(planes[first]);
  SlackCursor b = CursorFor(planes[second]);
  for (;;) {
    for (;;) {  // both take a packet every turn
      const bool a_took = SlackPacket(a);
      const bool b_took = SlackPacket(b);
      if (!a_took || !b_took) break;
    }
    // A cursor that has refused refuses again; the other may take one more packet here.
    if (!SlackPacket(a)) {
      planes[first].result = FinishSlack(a, planes[first].decoded);
      if (next < count) {
        first = next++;
        a = CursorFor(planes[first]);
        continue;
      }
      DecodeRest(b, planes[second]);
      return;
    }
    if (!SlackPacket(b)) {
      planes[second].result = FinishSlack(b, planes[second].decoded);
      if (next < count) {
        second = next++;
        b = CursorFor(planes[second]);
        continue;
      }
      DecodeRest(a, planes[first]);
      return;
    }
  }
}

}  // namespace launchr
