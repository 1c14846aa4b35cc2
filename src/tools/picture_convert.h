// Conversions between pictures of palette attributes and LAUNCHR's picture files and screen dumps.
//
// Screen dump: the whole 640 x 480 screen as its four planes, plane 0 first, each 38400 bytes of
// 80 bytes per pixel row from the top (a byte's most significant bit is the leftmost pixel),
// optionally followed by the 16 palette registers as 48 bytes of 6-bit red, green, blue levels.
// So a dump is 153600 bytes, or 153648 with its palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr size_t kScreenDumpBytes = 4 * 38400;
inline constexpr size_t kScreenDumpWithPaletteBytes = kScreenDumpBytes + 48;
// LAUNCHR reads each plane's packets into its 32010-byte work buffer.
inline constexpr size_t kWorkBufferBytes = 32010;

// One palette attribute (0 to 15) per pixel, row by row.
struct AttributeImage {
  int width{0};
  int height{0};
  std::vector<uint8_t> pixels;
};

// 8-bit level of a 6-bit palette level.
inline constexpr uint8_t Level8(uint8_t level6) {
  return static_cast<uint8_t>((level6 * 255 + 31) / 63);
}

// The program palette attribute nearest to a colour (8-bit levels); ties go to the lower one.
int NearestAttribute(uint8_t red, uint8_t green, uint8_t blue);

// A picture file of the image, whose width must be a multiple of 8. False with a message when
// the picture is too large for the format, or, with `max_plane_packets`, when a plane's packets
// exceed it (LAUNCHR reads planes of at most kWorkBufferBytes).
bool EncodePictureFile(const AttributeImage& image, size_t max_plane_packets, std::string& file,
                       std::string& error);

// The image a picture file holds. Damaged files are refused with a message.
bool DecodePictureFile(std::string_view file, AttributeImage& image, std::string& error);

// The screen of a dump; `palette` receives its palette, or the program palette without one.
bool DecodeScreenDump(std::string_view dump, AttributeImage& image, uint8_t palette[16][3],
                      std::string& error);

}  // namespace tools
