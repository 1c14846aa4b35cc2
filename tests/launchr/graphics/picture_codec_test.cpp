/*
 * Tests the plane codec in both directions. Planes go through Encode, and the packets are compared
 * with hand-written ones or with those of EncodeByteByByte, a plain second encoder that serves as
 * the reference. Decode runs DecodePlane with a sink that records where bytes land, and its
 * outcome is the yardstick for DecodePlanesSlack; DecodePlaneInto and DecodePlaneSlack are held
 * against the expected plane. Random content comes from generators with fixed seeds, so a failing
 * case comes back on the next run.
 */
#include "launchr/graphics/picture_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Returns just the packets: the buffer starts at the encoder's bound plus 16 bytes and is cut to
// the returned length. A negative return fails the test and gives an empty vector, since casting
// it to size_t would ask for a huge one.
Bytes Encode(const Bytes& plane) {
  Bytes out(launchr::MaxEncodedBytes(plane.size()) + 16);
  const long n = launchr::EncodePlane(plane.data(), plane.size(), out.data(), out.size());
  EXPECT_GE(n, 0);
  out.resize(static_cast<size_t>(n < 0 ? 0 : n));
  return out;
}

struct Decoded {
  launchr::DecodeResult result{launchr::DecodeResult::kComplete};
  Bytes plane;
  Bytes written;  // 1 where the sink placed a byte
};

Decoded Decode(const Bytes& packets, size_t plane_bytes) {
  Decoded d;
  // 0xEE makes untouched bytes visible in the plane, but a plane may hold a real 0xEE; `written`
  // tells the two apart.
  d.plane.assign(plane_bytes, 0xEE);
  d.written.assign(plane_bytes, 0);
  d.result = launchr::DecodePlane(
      packets.data(), packets.size(), plane_bytes,
      [&](size_t position, const uint8_t* literal, uint8_t fill, size_t length) {
        // Inside the lambda a failed ASSERT returns from the lambda only, so a piece that reaches
        // past the plane is reported and dropped, not stored out of bounds.
        ASSERT_LE(position + length, plane_bytes);
        for (size_t i = 0; i < length; ++i) {
          // A null `literal` marks a run, whose bytes all take the value of `fill`.
          d.plane[position + i] = literal ? literal[i] : fill;
          d.written[position + i] = 1;
        }
      });
  return d;
}

Bytes Repeat(uint8_t b, size_t n) {
  // Parentheses matter: they ask for n copies of b, where braces would mean a list of two
  // elements.
  return Bytes(n, b);
}
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// 128 different bytes, the last of them 0x7F.
Bytes Distinct128() {
  // Gives 0x80 to 0xFE and then 0x7F. No two neighbours are equal, so the list makes one full
  // literal packet, whose header is 0x7F as well.
  Bytes b;
  for (int i = 0; i < 128; ++i) b.push_back(static_cast<uint8_t>(i == 127 ? 0x7F : 0x80 + i));
  return b;
}

TEST(PictureCodec, EncodesExactly) {
  struct Case {
    const char* name;
    Bytes plane;
    Bytes packets;
  };
  const Bytes d128 = Distinct128();
  // A header up to 0x7F announces header + 1 literal bytes; from 0x80 on it announces a run of
  // header - 0x7F copies of the next byte. 200 equal bytes become 128 (0xFF) and 72 (0x7F + 72 =
  // 0xC7); 129 leave a run of one, header 0x80.
  const Case cases[] = {
      {.name = "run then literal",
       .plane = {0x05, 0x05, 0x05, 0x07, 0x08},
       .packets = {0x82, 0x05, 0x01, 0x07, 0x08}},
      {.name = "literal then run",
       .plane = {0x01, 0x02, 0x02},
       .packets = {0x00, 0x01, 0x81, 0x02}},
      {.name = "200 equal bytes", .plane = Repeat(0x09, 200), .packets = {0xFF, 0x09, 0xC7, 0x09}},
      {.name = "single byte", .plane = {0x01}, .packets = {0x00, 0x01}},
      {.name = "empty plane", .plane = {}, .packets = {}},
      {.name = "129 equal bytes", .plane = Repeat(0xAA, 129), .packets = {0xFF, 0xAA, 0x80, 0xAA}},
      {.name = "128 equal bytes", .plane = Repeat(0x00, 128), .packets = {0xFF, 0x00}},
      {.name = "two equal bytes", .plane = {0x33, 0x33}, .packets = {0x81, 0x33}},
      {.name = "128 different bytes", .plane = d128, .packets = Concat({{0x7F}, d128})},
      // The byte after a full literal packet never extends a run with that packet's last byte.
      {.name = "full literal then its last byte twice",
       .plane = Concat({d128, {0x7F, 0x7F}}),
       .packets = Concat({{0x7F}, d128, {0x81, 0x7F}})},
      {.name = "full literal then its last byte once",
       .plane = Concat({d128, {0x7F}}),
       .packets = Concat({{0x7F}, d128, {0x00, 0x7F}})},
      // A run starting as the 128th literal byte: the list closes with it, the rest runs on.
      {.name = "run begins at the 128th literal byte",
       .plane = Concat({Bytes(d128.begin(), d128.end() - 1), {0x7F, 0x7F, 0x7F}}),
       .packets = Concat({{0x7F}, d128, {0x81, 0x7F}})},
      {.name = "129 different bytes",
       .plane = Concat({d128, {0x01}}),
       .packets = Concat({{0x7F}, d128, {0x00, 0x01}})},
      {.name = "runs back to back",
       .plane = {1, 1, 2, 2, 2, 3, 3},
       .packets = {0x81, 1, 0x82, 2, 0x81, 3}},
      {.name = "literal between runs",
       .plane = {4, 4, 5, 6, 7, 7},
       .packets = {0x81, 4, 0x01, 5, 6, 0x81, 7}},
      {.name = "literal ending the plane", .plane = {9, 9, 1, 2}, .packets = {0x81, 9, 0x01, 1, 2}},
      {.name = "256 equal bytes", .plane = Repeat(0x42, 256), .packets = {0xFF, 0x42, 0xFF, 0x42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Encode(c.plane), c.packets);
  }
}

// Feeds the bytes one at a time to the pending literal list and the pending run, as the encoding
// is defined, to check the encoder on arbitrary content.
Bytes EncodeByteByByte(const Bytes& plane) {
  Bytes out;
  Bytes literal;
  // Counts repeats, not bytes: a run of two has run = 1. While it is above zero the literal list
  // is empty, so at most one of the two is pending.
  size_t run = 0;
  // An int, so that -1 can mean "nothing to repeat"; no byte value equals it.
  int previous = -1;
  uint8_t run_byte = 0;
  // Writes the first m bytes of the list and leaves the list as it is; the callers clear it.
  // Passing one less than its size holds back the byte that opens a run.
  const auto close_literal = [&](size_t m) {
    out.push_back(static_cast<uint8_t>(m - 1));
    out.insert(out.end(), literal.begin(), literal.begin() + static_cast<std::ptrdiff_t>(m));
  };
  const auto close_run = [&] {
    size_t count = run + 1;
    while (count > 0) {
      // Cuts long runs into packets of at most 128. With run = 199 the count is 200, giving k =
      // 128 and then k = 72.
      const size_t k = std::min<size_t>(count, 128);
      out.push_back(static_cast<uint8_t>(0x7F + k));
      out.push_back(run_byte);
      count -= k;
    }
    run = 0;
  };
  for (uint8_t b : plane) {
    if (previous == b) {
      // The list's last byte is the first byte of the new run, so it must not go out as a literal.
      // For 01 02 02 the list is {01, 02} at the second 02: 00 01 is written, and the run closes
      // later as 81 02. A list of one holds nothing else, and inside a run the list is already
      // empty.
      if (literal.size() > 1) close_literal(literal.size() - 1);
      literal.clear();
      run_byte = b;
      ++run;
      previous = b;
    } else {
      // A pending run has to be written before the new byte joins the list, or the packets would
      // come out in the wrong order.
      if (run > 0) close_run();
      literal.push_back(b);
      previous = b;
      if (literal.size() == 128) {
        close_literal(128);
        literal.clear();
        // The full packet is already written, so its last byte can't be taken back into a run.
        // Forgetting it makes an equal next byte start a new list: after a list ending in 7F, two
        // more 7F give 81 7F, not a run of three.
        previous = -1;
      }
    }
  }
  // Closes whichever of the two is still pending; an empty plane has neither and gives no packets.
  if (!literal.empty()) {
    close_literal(literal.size());
  } else if (run > 0) {
    close_run();
  }
  return out;
}

TEST(PictureCodec, MatchesTheByteByByteDefinitionAndRoundTrips) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 300; ++trial) {
    // Few symbols and long stretches make every boundary (127, 128, 129) likely.
    const int symbols = 1 + trial % 4;
    Bytes plane;
    const size_t size = random() % 700;
    while (plane.size() < size) {
      // Every third trial starts its symbols at 0x7E, so data bytes take values on both sides of
      // the line between literal and run headers, 0x7F and 0x80.
      const uint8_t b = static_cast<uint8_t>(random() % symbols + (trial % 3 == 0 ? 0x7E : 0));
      // Odd trials pick a symbol for each byte; even ones use stretches of 1 to 140, long enough
      // to pass the 128-byte packet limit.
      const size_t stretch = trial % 2 ? 1 : 1 + random() % 140;
      for (size_t i = 0; i < stretch && plane.size() < size; ++i) plane.push_back(b);
      // This byte can make the plane one longer than `size`, so the checks below go by
      // plane.size().
      if (trial % 5 == 0) plane.push_back(static_cast<uint8_t>(plane.size()));
    }
    SCOPED_TRACE(trial);
    const Bytes packets = Encode(plane);
    ASSERT_EQ(packets, EncodeByteByByte(plane));
    EXPECT_LE(packets.size(), launchr::MaxEncodedBytes(plane.size()));
    const Decoded d = Decode(packets, plane.size());
    EXPECT_EQ(d.result, launchr::DecodeResult::kComplete);
    EXPECT_EQ(d.plane, plane);
    Bytes direct(plane.size(), 0);
    size_t decoded = 0;
    EXPECT_EQ(launchr::DecodePlaneInto(packets.data(), packets.size(), plane.size(), direct.data(),
                                       decoded),
              launchr::DecodeResult::kComplete);
    EXPECT_EQ(direct, plane);
  }
}

TEST(PictureCodec, WholePlanesMatchTheByteByByteDefinition) {
  // Planes of a screen's size, with literal stretches and runs of the lengths where the encoder
  // changes its way of working: around 32 and 64 bytes, and runs across 128-byte packets.
  struct Case {
    const char* name;
    std::vector<size_t> literals;  // lengths of the literal stretches, used in turn
    std::vector<size_t> runs;      // lengths of the runs after them, used in turn
  };
  const Case cases[] = {
      {.name = "text-like", .literals = {1, 2, 3, 5}, .runs = {2, 3, 4, 7}},
      {.name = "literals near 32", .literals = {30, 31, 32, 33}, .runs = {2, 5}},
      {.name = "literals near 64", .literals = {62, 63, 64, 65, 127, 128, 129}, .runs = {2, 3}},
      {.name = "runs near 64", .literals = {0, 1}, .runs = {60, 63, 64, 65, 66}},
      {.name = "long runs", .literals = {0, 3}, .runs = {127, 128, 129, 255, 256, 257, 700}},
      {.name = "no runs", .literals = {38400}, .runs = {2}},
  };
  std::mt19937 random(2024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes plane;
    uint8_t value = 0;
    // Each round adds one literal stretch and one run, taking both lengths from the lists in turn.
    // A literal length of 0 puts two runs of different values next to each other.
    for (size_t k = 0; plane.size() < 38400; ++k) {
      for (size_t n = c.literals[k % c.literals.size()]; n > 0; --n) {
        plane.push_back(value);
        value = static_cast<uint8_t>(value + 1 + random() % 200);  // never equal to the last
      }
      const size_t run = c.runs[k % c.runs.size()];
      plane.insert(plane.end(), run, value);
      // Steps on by 1 to 200 modulo 256, which is never a whole turn, so what follows can't
      // lengthen the run just added.
      value = static_cast<uint8_t>(value + 1 + random() % 200);
    }
    // The last round may overshoot; the plane is cut to 80 bytes times 480 rows.
    plane.resize(38400);
    const Bytes packets = Encode(plane);
    ASSERT_EQ(packets, EncodeByteByByte(plane));
    // With exactly the room needed the result is the same; with one byte less it is refused.
    Bytes out(packets.size());
    EXPECT_EQ(launchr::EncodePlane(plane.data(), plane.size(), out.data(), out.size()),
              static_cast<long>(packets.size()));
    EXPECT_EQ(out, packets);
    EXPECT_EQ(launchr::EncodePlane(plane.data(), plane.size(), out.data(), out.size() - 1), -1);
    size_t decoded = 0;
    Bytes slack(plane.size() + launchr::kDecodeSlack);
    Bytes padded = packets;
    // Packets and plane both get kDecodeSlack extra bytes, while the lengths passed on are the
    // real ones; only the plane's own bytes are compared afterwards.
    padded.resize(packets.size() + launchr::kDecodeSlack);
    EXPECT_EQ(launchr::DecodePlaneSlack(padded.data(), packets.size(), plane.size(), slack.data(),
                                        decoded),
              launchr::DecodeResult::kComplete);
    EXPECT_EQ(decoded, plane.size());
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), slack.begin()));
  }
}

TEST(PictureCodec, WorstCaseStaysWithinTheBound) {
  // One byte, then a pair: a literal packet of one and a run packet of two, 4 bytes per 3.
  Bytes plane;
  // The first group, 00 01 01, encodes as 00 00 81 01. The values wrap at 256, but a group's first
  // byte still differs from the byte before it, so groups never merge and 300 of them take 1200
  // bytes for 900.
  for (int i = 0; i < 300; ++i) {
    plane.push_back(static_cast<uint8_t>(2 * i));
    plane.push_back(static_cast<uint8_t>(2 * i + 1));
    plane.push_back(static_cast<uint8_t>(2 * i + 1));
  }
  const Bytes packets = Encode(plane);
  EXPECT_EQ(packets.size(), 1200u);
  EXPECT_LE(packets.size(), launchr::MaxEncodedBytes(plane.size()));
}

TEST(PictureCodec, NeverWritesPastItsCapacity) {
  Bytes noise(1000);
  std::mt19937 random(7);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  const size_t needed = Encode(noise).size();
  for (size_t capacity : {size_t{0}, size_t{1}, size_t{100}, needed - 1, needed}) {
    SCOPED_TRACE(capacity);
    // The eight bytes behind the capacity are a guard, and the encoder is told only the capacity,
    // so any write past it changes a 0xCD.
    Bytes out(capacity + 8, 0xCD);
    const long n = launchr::EncodePlane(noise.data(), noise.size(), out.data(), capacity);
    // One byte too few gives -1 rather than the length of a partial result.
    EXPECT_EQ(n, capacity >= needed ? static_cast<long>(needed) : -1);
    for (size_t i = capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD) << i;
  }
}

TEST(PictureCodec, DecodingStopsAtTheFirstFault) {
  using R = launchr::DecodeResult;
  struct Case {
    const char* name;
    Bytes packets;
    size_t plane_bytes;
    R result;
    Bytes plane;  // 0xEE where nothing was placed
  };
  // Bytes ahead of the fault stay placed: 0x83 announces four copies, and three of them fill a
  // plane of three before kOverrun. kShort means that the packets ended between two packets with
  // the plane unfilled, kTruncated that they ended inside one.
  const Case cases[] = {
      {.name = "exact",
       .packets = {0x82, 5, 0x01, 7, 8},
       .plane_bytes = 5,
       .result = R::kComplete,
       .plane = {5, 5, 5, 7, 8}},
      {.name = "run across the plane end",
       .packets = {0x83, 5},
       .plane_bytes = 3,
       .result = R::kOverrun,
       .plane = {5, 5, 5}},
      {.name = "literal across the plane end",
       .packets = {0x03, 1, 2, 3, 4},
       .plane_bytes = 2,
       .result = R::kOverrun,
       .plane = {1, 2}},
      {.name = "packet after a full plane",
       .packets = {0x81, 5, 0x00, 9},
       .plane_bytes = 2,
       .result = R::kOverrun,
       .plane = {5, 5}},
      {.name = "packets end early",
       .packets = {0x81, 5},
       .plane_bytes = 4,
       .result = R::kShort,
       .plane = {5, 5, 0xEE, 0xEE}},
      {.name = "literal cut off",
       .packets = {0x03, 1, 2},
       .plane_bytes = 4,
       .result = R::kTruncated,
       .plane = {1, 2, 0xEE, 0xEE}},
      {.name = "run byte missing",
       .packets = {0x00, 1, 0x85},
       .plane_bytes = 4,
       .result = R::kTruncated,
       .plane = {1, 0xEE, 0xEE, 0xEE}},
      {.name = "no packets",
       .packets = {},
       .plane_bytes = 2,
       .result = R::kShort,
       .plane = {0xEE, 0xEE}},
      {.name = "empty plane, no packets",
       .packets = {},
       .plane_bytes = 0,
       .result = R::kComplete,
       .plane = {}},
      {.name = "empty plane, a packet",
       .packets = {0x00, 1},
       .plane_bytes = 0,
       .result = R::kOverrun,
       .plane = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = Decode(c.packets, c.plane_bytes);
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(d.plane, c.plane);
    // Straight into a plane: the same bytes, and the count of those placed from the start.
    Bytes plane(c.plane_bytes, 0xEE);
    // Starts at a count that no case expects, so a decoder that leaves it unset fails.
    size_t decoded = 99;
    EXPECT_EQ(launchr::DecodePlaneInto(c.packets.data(), c.packets.size(), c.plane_bytes,
                                       plane.data(), decoded),
              c.result);
    EXPECT_EQ(plane, c.plane);
    // Counting up to the first 0xEE works here because no case has that value in its packets.
    size_t placed = 0;
    while (placed < c.plane.size() && c.plane[placed] != 0xEE) ++placed;
    EXPECT_EQ(decoded, placed);
  }
}

TEST(PictureCodec, PlanesDecodedSideBySideGiveWhatEachGivesAlone) {
  // Whole planes of different lengths, so that each of the two decoding turns ends first in some
  // line-up, mixed with damaged ones; every plane must come out as DecodePlane gives it alone.
  std::mt19937 random(77);
  std::vector<Bytes> packets;
  std::vector<size_t> plane_sizes;
  for (size_t size : {38400u, 640u, 9000u, 3u}) {
    Bytes plane(size);
    // About two bytes in three come from the slow i / 37 and the rest from i, so runs and literals
    // of varying length alternate.
    for (size_t i = 0; i < size; ++i) plane[i] = static_cast<uint8_t>(random() % 3 ? i / 37 : i);
    packets.push_back(Encode(plane));
    plane_sizes.push_back(size);
  }
  const std::vector<std::pair<Bytes, size_t>> damaged = {
      {{0x83, 5}, 3}, {{0x03, 1, 2}, 4}, {{0x00, 1, 0x85}, 4}, {{0x81, 5}, 4}, {{}, 2}};
  for (const auto& [bytes, size] : damaged) {
    packets.push_back(bytes);
    plane_sizes.push_back(size);
  }
  const size_t kinds = packets.size();
  for (size_t first = 0; first < kinds; ++first) {
    // Counts 0 to 4 cover an empty call as well as odd and even numbers of planes.
    for (size_t count = 0; count <= 4; ++count) {
      SCOPED_TRACE("planes from " + std::to_string(first) + ", " + std::to_string(count));
      std::vector<Bytes> padded(count);
      std::vector<Bytes> outs(count);
      std::vector<launchr::PlaneDecode> planes(count);
      for (size_t k = 0; k < count; ++k) {
        // Steps by three through the nine kinds, so whole and damaged planes meet: first = 0 with
        // four planes gives kinds 0, 3, 6 and 0 again.
        const size_t kind = (first + k * 3) % kinds;
        padded[k] = packets[kind];
        // The slack is not part of the size passed on. Its 0x99 would read as a run of 26, so a
        // decoder that took it for packets would give a different result.
        padded[k].resize(packets[kind].size() + launchr::kDecodeSlack, 0x99);
        outs[k].assign(plane_sizes[kind] + launchr::kDecodeSlack, 0xEE);
        // The result and the count start out with preset values. The damaged planes need another
        // result, and no plane here decodes to 99 bytes, so both fields must really be set.
        planes[k] = launchr::PlaneDecode{padded[k].data(),
                                         packets[kind].size(),
                                         plane_sizes[kind],
                                         outs[k].data(),
                                         launchr::DecodeResult::kComplete,
                                         99};
      }
      launchr::DecodePlanesSlack(planes.data(), count);
      for (size_t k = 0; k < count; ++k) {
        const size_t kind = (first + k * 3) % kinds;
        const Decoded alone = Decode(packets[kind], plane_sizes[kind]);
        EXPECT_EQ(planes[k].result, alone.result) << "plane " << k;
        // Uses `written` and not 0xEE, because i / 37 does reach 0xEE in the longer planes.
        size_t placed = 0;
        while (placed < alone.written.size() && alone.written[placed] != 0) ++placed;
        EXPECT_EQ(planes[k].decoded, placed) << "plane " << k;
        // Compares only the bytes placed; what the output holds behind them is left open.
        EXPECT_TRUE(std::equal(alone.plane.begin(), alone.plane.begin() + placed, outs[k].begin()))
            << "plane " << k;
      }
    }
  }
}

}  // namespace
