// Reading PC Screen Font files (PSF1 and PSF2, plain or gzip-compressed) and putting their glyphs
// in code page 437 order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct PsfFont {
  int width{0};          // pixels
  int height{0};         // pixel rows per glyph
  int bytes_per_row{0};  // (width + 7) / 8
  int glyph_count{0};
  std::vector<uint8_t> glyphs;  // glyph_count * height * bytes_per_row bytes, row-major per glyph
  // The single code points each glyph stands for (sequences are left out); empty without a table.
  std::vector<std::vector<uint32_t>> unicode;
  bool has_unicode_table{false};
};

// Reads a file whole, inflating it when it is gzip-compressed. False with a message on failure.
bool ReadFontFile(const std::string& path, std::string& bytes, std::string& error);

// Parses a PSF1 or PSF2 font held in memory. Every length it reads is checked against the bytes.
bool ParsePsf(std::string_view bytes, PsfFont& font, std::string& error);

// Puts an 8 x 16 font into code page 437 order: each position takes the glyph the font's unicode
// table names for that character, or, without a table entry, the glyph at the same position.
// `from_table` counts the positions found through the table.
bool BuildCp437Font(const PsfFont& font, uint8_t out[256][16], int& from_table, std::string& error);

}  // namespace tools
