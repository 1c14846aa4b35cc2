/*
 * Converts between images with one palette attribute per byte and planar data, where bit p of each
 * attribute lies in plane p. PlaneBytes splits an image into planes and AddPlane merges them back;
 * the packet coding is left to the launchr codec. A picture file is the byte columns and the rows
 * as 16-bit numbers, then for each of four planes a 16-bit length and that many bytes of packets,
 * and the encoder and decoder must agree on this. On failure the functions return false with a
 * message, and the output may be partly filled.
 */
#include "tools/picture_convert.h"

#include <cstring>

#include "launchr/graphics/picture_codec.h"
#include "launchr/graphics/program_palette.h"

namespace tools {
namespace {

// Low byte first: a width of 80 byte columns is stored as 50 00 in hex. Bits above the sixteenth
// are lost, so callers check the range beforehand.
void PutLe16(std::string& out, size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

size_t GetLe16(std::string_view in, size_t at) {
  // The casts keep a byte of 0x80 or more from being sign-extended where char is signed. The
  // caller must have made sure that two bytes are there.
  return static_cast<uint8_t>(in[at]) | static_cast<size_t>(static_cast<uint8_t>(in[at + 1])) << 8;
}

// Plane p of an image: its byte columns row by row (w = width / 8 bytes per row).
std::vector<uint8_t> PlaneBytes(const AttributeImage& image, int p) {
  const size_t w = static_cast<size_t>(image.width) / 8;
  std::vector<uint8_t> plane(w * static_cast<size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (size_t c = 0; c < w; ++c) {
      uint8_t byte = 0;
      // The leftmost pixel is shifted in first and ends in the top bit. Attributes 5, 0, 0, 0, 0,
      // 0, 0, 1 give 0x81 in plane 0 and 0x80 in plane 2.
      for (int b = 0; b < 8; ++b)
        byte = static_cast<uint8_t>(byte << 1 | (row[c * 8 + b] >> p & 1));
      plane[static_cast<size_t>(y) * w + c] = byte;
    }
  }
  return plane;
}

// Ors plane p's bytes (w bytes per row) into the image's attributes.
void AddPlane(AttributeImage& image, int p, const uint8_t* plane) {
  // Bits are only ever set, so the pixels must be zero before the first plane. A byte of 0x81 in
  // plane 2 adds 4 to the first and the last of its eight pixels.
  const size_t w = static_cast<size_t>(image.width) / 8;
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (size_t c = 0; c < w; ++c) {
      const uint8_t byte = plane[static_cast<size_t>(y) * w + c];
      for (int b = 0; b < 8; ++b)
        row[c * 8 + b] |= static_cast<uint8_t>((byte >> (7 - b) & 1) << p);
    }
  }
}

}  // namespace

int NearestAttribute(uint8_t red, uint8_t green, uint8_t blue) {
  int best = 0;
  long best_distance = -1;
  for (int a = 0; a < 16; ++a) {
    // The palette holds 6-bit levels, which Level8 scales to match the arguments: 42 becomes 170
    // and 63 becomes 255.
    const long dr = static_cast<long>(red) - Level8(launchr::kProgramPalette[a][0]);
    const long dg = static_cast<long>(green) - Level8(launchr::kProgramPalette[a][1]);
    const long db = static_cast<long>(blue) - Level8(launchr::kProgramPalette[a][2]);
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower attribute on a tie. Squared distances are enough, as
    // only their order counts.
    if (best_distance < 0 || distance < best_distance) {
      best = a;
      best_distance = distance;
    }
  }
  return best;
}

bool EncodePictureFile(const AttributeImage& image, size_t max_plane_packets, std::string& file,
                       std::string& error) {
  if (image.width <= 0 || image.height <= 0 || image.width % 8 != 0) {
    error = "the picture must be a whole number of byte columns (its width a multiple of 8)";
    return false;
  }
  const size_t w = static_cast<size_t>(image.width) / 8;
  const size_t h = static_cast<size_t>(image.height);
  if (w > 0xFFFF || h > 0xFFFF) {
    error = "the picture is too large for a picture file";
    return false;
  }
  file.clear();
  PutLe16(file, w);
  PutLe16(file, h);
  for (int p = 0; p < 4; ++p) {
    const std::vector<uint8_t> plane = PlaneBytes(image, p);
    // Sized for the codec's largest possible output, since the packed length is not known until
    // the plane is encoded.
    std::vector<uint8_t> packets(launchr::MaxEncodedBytes(plane.size()));
    const long length =
        launchr::EncodePlane(plane.data(), plane.size(), packets.data(), packets.size());
    // Has to come before the length is stored, because PutLe16 would silently drop the high bits.
    if (length < 0 || length > 0xFFFF) {
      error = "plane " + std::to_string(p) + " does not fit a picture file's 16-bit length";
      return false;
    }
    // A limit of 0 turns this test off.
    if (max_plane_packets != 0 && static_cast<size_t>(length) > max_plane_packets) {
      error = "plane " + std::to_string(p) + " takes " + std::to_string(length) +
              " bytes of packets; LAUNCHR reads at most " + std::to_string(max_plane_packets) +
              " (use fewer colour changes, or a smaller picture)";
      return false;
    }
    PutLe16(file, static_cast<size_t>(length));
    file.append(reinterpret_cast<const char*>(packets.data()), static_cast<size_t>(length));
  }
  return true;
}

bool DecodePictureFile(std::string_view file, AttributeImage& image, std::string& error) {
  if (file.size() < 4) {
    error = "too short for a picture file";
    return false;
  }
  const size_t w = GetLe16(file, 0);
  const size_t h = GetLe16(file, 2);
  if (w == 0 || h == 0) {
    error = "the picture file holds an empty picture";
    return false;
  }
  // A run packet covers at most 128 bytes in 2, and a plane's packets at most 65535 bytes.
  if (w * h > 0xFFFF / 2 * 128) {
    error = "the header's size (" + std::to_string(w) + " x " + std::to_string(h) +
            ") is more than any picture file can hold";
    return false;
  }
  image.width = static_cast<int>(w * 8);
  image.height = static_cast<int>(h);
  image.pixels.assign(w * 8 * h, 0);
  std::vector<uint8_t> plane(w * h);
  size_t at = 4;
  for (int p = 0; p < 4; ++p) {
    // The position never passes the end of the file, so the subtraction cannot wrap below zero.
    if (file.size() - at < 2) {
      error = "the file ends before plane " + std::to_string(p);
      return false;
    }
    const size_t length = GetLe16(file, at);
    at += 2;
    if (file.size() - at < length) {
      error = "the file ends inside plane " + std::to_string(p);
      return false;
    }
    // The callback gets either literal bytes to copy or, with a null pointer, one value to repeat.
    const auto result = launchr::DecodePlane(
        reinterpret_cast<const uint8_t*>(file.data()) + at, length, plane.size(),
        [&](size_t position, const uint8_t* literal, uint8_t fill, size_t count) {
          if (literal != nullptr) {
            std::memcpy(plane.data() + position, literal, count);
          } else {
            std::memset(plane.data() + position, fill, count);
          }
        });
    // Anything short of a full plane must be refused, as the buffer is shared by the four planes
    // and would still hold bytes of the one before.
    if (result != launchr::DecodeResult::kComplete) {
      error = "plane " + std::to_string(p) + "'s packets do not make up " + std::to_string(w) +
              " x " + std::to_string(h) + " bytes";
      return false;
    }
    AddPlane(image, p, plane.data());
    at += length;
  }
  if (at != file.size()) {
    error = "unexpected bytes after plane 3";
    return false;
  }
  return true;
}

bool DecodeScreenDump(std::string_view dump, AttributeImage& image, uint8_t palette[16][3],
                      std::string& error) {
  // The size alone tells whether a palette follows the planes.
  if (dump.size() != kScreenDumpBytes && dump.size() != kScreenDumpWithPaletteBytes) {
    error = "a screen dump is " + std::to_string(kScreenDumpBytes) + " or " +
            std::to_string(kScreenDumpWithPaletteBytes) + " bytes, not " +
            std::to_string(dump.size());
    return false;
  }
  image.width = 640;
  image.height = 480;
  image.pixels.assign(640 * 480, 0);
  for (int p = 0; p < 4; ++p) {
    AddPlane(image, p,
             reinterpret_cast<const uint8_t*>(dump.data()) + static_cast<size_t>(p) * 38400);
  }
  for (int a = 0; a < 16; ++a)
    for (int c = 0; c < 3; ++c) {
      // The mask keeps the six bits of a level. The green of attribute 2 is byte 153600 + 2 * 3 +
      // 1 = 153607. The fallback palette is in 6-bit levels as well, so the caller can treat both
      // alike.
      palette[a][c] = dump.size() == kScreenDumpWithPaletteBytes
                          ? static_cast<uint8_t>(dump[kScreenDumpBytes + a * 3 + c] & 63)
                          : launchr::kProgramPalette[a][c];
    }
  return true;
}

}  // namespace tools
