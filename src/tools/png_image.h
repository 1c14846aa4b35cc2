// Reading and writing PNG files with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PngPicture {
  int width{0};
  int height{0};
  // An indexed PNG keeps its palette indices (one byte per pixel) and its palette's size;
  // any other PNG is read as 8-bit red, green, blue and alpha per pixel.
  bool indexed{false};
  int palette_entries{0};
  std::vector<uint8_t> palette;  // red, green, blue of each palette entry
  std::vector<uint8_t> indices;
  std::vector<uint8_t> rgba;
};

// False with a message for a missing, unreadable or damaged file.
bool ReadPng(const std::string& path, PngPicture& picture, std::string& error);

// Writes an indexed 8-bit PNG: one palette index per pixel, and the palette as 8-bit levels.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& indices, const uint8_t (*palette)[3],
                     int palette_entries, std::string& error);

}  // namespace tools
