// The picture packet decoder: the plain decoder, the one that works with slack room past the
// ends, and the one that decodes two planes at a time must all give the same bytes and verdict.
// Input: two bytes of plane length (at most one plane of the screen), then the packets.
#include <cstring>
#include <vector>

#include "fuzz_drive.h"
#include "launchr/graphics/picture_codec.h"
#include "platform/core/pc_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using launchr::DecodeResult;
  using launchr::kDecodeSlack;
  if (size < 2) return 0;
  const size_t plane_bytes = (data[0] | data[1] << 8) % (platform::kPlaneBytes + 1);
  const uint8_t* packets = data + 2;
  const size_t packet_bytes = size - 2;

  std::vector<uint8_t> plain(plane_bytes + 1, 0xA5);
  size_t plain_decoded = 0;
  const DecodeResult plain_result =
      launchr::DecodePlaneInto(packets, packet_bytes, plane_bytes, plain.data(), plain_decoded);
  fuzz::Require(plain_decoded <= plane_bytes);
  fuzz::Require(plain[plane_bytes] == 0xA5);  // nothing written past the plane

  std::vector<uint8_t> padded(packet_bytes + kDecodeSlack, 0);
  if (packet_bytes > 0) std::memcpy(padded.data(), packets, packet_bytes);
  std::vector<uint8_t> slack(plane_bytes + kDecodeSlack, 0);
  size_t slack_decoded = 0;
  const DecodeResult slack_result = launchr::DecodePlaneSlack(
      padded.data(), packet_bytes, plane_bytes, slack.data(), slack_decoded);
  fuzz::Require(slack_result == plain_result && slack_decoded == plain_decoded);
  fuzz::Require(std::memcmp(slack.data(), plain.data(), plain_decoded) == 0);

  // Two planes at once: the same packets, and the same packets for a plane half as long.
  std::vector<uint8_t> first(plane_bytes + kDecodeSlack, 0);
  std::vector<uint8_t> second(plane_bytes / 2 + kDecodeSlack, 0);
  launchr::PlaneDecode planes[2] = {
      {padded.data(), packet_bytes, plane_bytes, first.data(), DecodeResult::kShort, 0},
      {padded.data(), packet_bytes, plane_bytes / 2, second.data(), DecodeResult::kShort, 0},
  };
  launchr::DecodePlanesSlack(planes, 2);
  fuzz::Require(planes[0].result == plain_result && planes[0].decoded == plain_decoded);
  fuzz::Require(std::memcmp(first.data(), plain.data(), plain_decoded) == 0);
  size_t half_decoded = 0;
  std::vector<uint8_t> half(plane_bytes / 2 + 1, 0);
  const DecodeResult half_result =
      launchr::DecodePlaneInto(packets, packet_bytes, plane_bytes / 2, half.data(), half_decoded);
  fuzz::Require(planes[1].result == half_result && planes[1].decoded == half_decoded);
  fuzz::Require(std::memcmp(second.data(), half.data(), half_decoded) == 0);
  return 0;
}
