// The run-length packets of one picture plane.
//
// A plane's packets decode to its bytes in order. Packet, by its first byte c:
//   0x00..0x7F  literal: the next c + 1 bytes are copied unchanged (1 to 128 bytes)
//   0x80..0xFF  run: the next single byte is repeated c - 0x7F times (1 to 128 times)
#pragma once

#include <cstddef>
#include <cstdint>

namespace launchr {

// Encodes `count` plane bytes into `out`. Returns the number of bytes written, or -1 when the
// packets would not fit in `capacity` bytes (nothing past out[capacity - 1] is ever written).
//
// Encoding keeps a pending literal list and a pending run. A byte equal to the previous one joins
// the run; if the literal list held more than that previous byte, the list is closed without it,
// since it now belongs to the run. A different byte closes the run and joins the literal list. A
// list of 128 bytes is closed at once, and the byte after it never continues a run with its last.
long EncodePlane(const uint8_t* bytes, size_t count, uint8_t* out, size_t capacity);

// Most packet bytes `count` plane bytes can take. A run packet never costs more than the bytes it
// covers, and a literal packet one byte more; every literal packet but a full one or the last is
// followed by a run of at least two bytes, so there is at most one per three plane bytes, plus one.
inline constexpr size_t MaxEncodedBytes(size_t count) {
  return count + count / 3 + 1;
}

enum class DecodeResult {
  kComplete,   // the packets gave exactly the plane's bytes
  kShort,      // the packets ended before the plane was full
  kOverrun,    // a packet ran past the end of the plane; its bytes up to the end were delivered
  kTruncated,  // a packet's bytes are missing at the end of the packets
};

// Decodes the packets of one plane of `plane_bytes` bytes. Every decoded stretch is handed to
// sink(position, literal, fill, length): `length` bytes from plane position `position`, copied from
// `literal`, or, when `literal` is null, all equal to `fill`. Decoding stops at the first fault;
// everything before it has been delivered.
template <typename Sink>
DecodeResult DecodePlane(const uint8_t* packets, size_t packet_bytes, size_t plane_bytes,
                         Sink&& sink) {
  size_t in = 0;
  size_t position = 0;
  while (in < packet_bytes) {
    if (position == plane_bytes) return DecodeResult::kOverrun;
    const uint8_t c = packets[in++];
    const size_t room = plane_bytes - position;
    if (c < 0x80) {
      const size_t length = static_cast<size_t>(c) + 1;
      const size_t available = packet_bytes - in;
      const size_t usable = length < available ? length : available;
      const size_t placed = usable < room ? usable : room;
      if (placed > 0) sink(position, packets + in, uint8_t{0}, placed);
      position += placed;
      in += usable;
      if (usable < length)
        return placed < usable ? DecodeResult::kOverrun : DecodeResult::kTruncated;
      if (placed < length) return DecodeResult::kOverrun;
    } else {
      if (in == packet_bytes) return DecodeResult::kTruncated;
      const size_t length = static_cast<size_t>(c) - 0x7F;
      const uint8_t fill = packets[in++];
      const size_t placed = length < room ? length : room;
      sink(position, nullptr, fill, placed);
      position += placed;
      if (placed < length) return DecodeResult::kOverrun;
    }
  }
  return position == plane_bytes ? DecodeResult::kComplete : DecodeResult::kShort;
}

// DecodePlane into a contiguous plane of plane_bytes bytes at `out`; `decoded` tells how many
// bytes from the start were placed before decoding stopped.
DecodeResult DecodePlaneInto(const uint8_t* packets, size_t packet_bytes, size_t plane_bytes,
                             uint8_t* out, size_t& decoded);

// Bytes past the end that DecodePlaneSlack may read in its packets and write in its output.
inline constexpr size_t kDecodeSlack = 16;

// DecodePlaneInto for buffers with kDecodeSlack bytes of room past both ends: short packets are
// moved sixteen bytes at a time. The first `decoded` bytes of out are the plane's; the bytes after
// them, up to plane_bytes + kDecodeSlack, may hold anything.
DecodeResult DecodePlaneSlack(const uint8_t* packets, size_t packet_bytes, size_t plane_bytes,
                              uint8_t* out, size_t& decoded);

// One plane for DecodePlanesSlack; `out` and `packets` have kDecodeSlack bytes of room past their
// ends. `result` and `decoded` are filled in as DecodePlaneSlack gives them.
struct PlaneDecode {
  const uint8_t* packets;
  size_t packet_bytes;
  size_t plane_bytes;
  uint8_t* out;
  DecodeResult result;
  size_t decoded;
};

// DecodePlaneSlack for `count` independent planes, faster than one after the other.
void DecodePlanesSlack(PlaneDecode* planes, size_t count);

}  // namespace launchr
