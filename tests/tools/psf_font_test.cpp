#include "tools/psf_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/bios/rom_font.h"
#include "platform/core/cp437_glyphs.h"

namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// Glyph g of a test font: every row holds the glyph number, so a glyph is recognised by any row.
std::string Glyphs(int count) {
  std::string s;
  for (int g = 0; g < count; ++g) s.append(16, static_cast<char>(g));
  return s;
}

// A PSF1 font of 256 glyphs whose unicode table maps glyph g to the code point table[g] (0 = no
// entry), with a sequence entry that must be ignored on glyph 1.
std::string Psf1(const std::vector<uint32_t>& table) {
  std::string s = "\x36\x04";
  s += static_cast<char>(table.empty() ? 0x00 : 0x02);
  s += static_cast<char>(16);
  s += Glyphs(256);
  if (table.empty()) return s;
  for (int g = 0; g < 256; ++g) {
    if (table[static_cast<size_t>(g)] != 0) Put16(s, table[static_cast<size_t>(g)]);
    if (g == 1) {
      Put16(s, 0xFFFE);
      Put16(s, 0x2554);  // a sequence naming the box corner must not count
      Put16(s, 0x0301);
    }
    Put16(s, 0xFFFF);
  }
  return s;
}

std::string Utf8(uint32_t u) {
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | u >> 6);
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | u >> 12);
    s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

std::string Psf2(int width, int height, int count, const std::vector<uint32_t>& table) {
  std::string s;
  Put32(s, 0x864AB572u);
  Put32(s, 0);
  Put32(s, 32);
  Put32(s, table.empty() ? 0 : 1);
  Put32(s, static_cast<uint32_t>(count));
  Put32(s, static_cast<uint32_t>((width + 7) / 8 * height));
  Put32(s, static_cast<uint32_t>(height));
  Put32(s, static_cast<uint32_t>(width));
  for (int g = 0; g < count; ++g)
    s.append(static_cast<size_t>((width + 7) / 8 * height), static_cast<char>(g));
  for (size_t g = 0; g < table.size(); ++g) {
    if (table[g] != 0) s += Utf8(table[g]);
    s += '\xFF';
  }
  return s;
}

// The font reversed: glyph g stands for the code page 437 character 255 - g.
std::vector<uint32_t> ReversedTable() {
  std::vector<uint32_t> table(256, 0);
  for (int g = 0; g < 256; ++g) table[static_cast<size_t>(g)] = platform::kCp437Glyphs[255 - g];
  return table;
}

TEST(PsfFont, UnicodeTablePutsGlyphsInCodePageOrder) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"PSF1", Psf1(ReversedTable())},
      {"PSF2", Psf2(8, 16, 256, ReversedTable())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools::PsfFont font;
    std::string error;
    ASSERT_TRUE(tools::ParsePsf(c.bytes, font, error)) << error;
    uint8_t out[256][16] = {};
    int from_table = 0;
    ASSERT_TRUE(tools::BuildCp437Font(font, out, from_table, error)) << error;
    // Position 0 has no code point and keeps glyph 0; every other position comes from the table.
    EXPECT_EQ(from_table, 255);
    EXPECT_EQ(out[0][0], 0);
    EXPECT_EQ(out[0xC9][5], 255 - 0xC9);  // U+2554, not glyph 1's sequence
    EXPECT_EQ(out[0x81][0], 255 - 0x81);
    EXPECT_EQ(out[0x41][15], 255 - 0x41);
  }
}

TEST(PsfFont, WithoutTableGlyphsKeepTheirPositions) {
  tools::PsfFont font;
  std::string error;
  ASSERT_TRUE(tools::ParsePsf(Psf1({}), font, error)) << error;
  EXPECT_FALSE(font.has_unicode_table);
  uint8_t out[256][16] = {};
  int from_table = -1;
  ASSERT_TRUE(tools::BuildCp437Font(font, out, from_table, error));
  EXPECT_EQ(from_table, 0);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(out[c][7], c);
}

TEST(PsfFont, DamagedOrUnsuitableFontsAreRefused) {
  const std::string good1 = Psf1(ReversedTable());
  const std::string good2 = Psf2(8, 16, 256, ReversedTable());
  struct Case {
    const char* name;
    std::string bytes;
    bool parses;
  };
  const Case cases[] = {
      {.name = "empty", .bytes = "", .parses = false},
      {.name = "not a font", .bytes = "hello, world, this is text", .parses = false},
      {.name = "PSF1 header only", .bytes = good1.substr(0, 3), .parses = false},
      {.name = "PSF1 glyphs cut", .bytes = good1.substr(0, 4 + 255 * 16), .parses = false},
      {.name = "PSF1 table cut", .bytes = good1.substr(0, good1.size() - 1), .parses = false},
      {.name = "PSF2 header cut", .bytes = good2.substr(0, 31), .parses = false},
      {.name = "PSF2 glyphs cut", .bytes = good2.substr(0, 32 + 100), .parses = false},
      {.name = "PSF2 table cut", .bytes = good2.substr(0, good2.size() - 1), .parses = false},
      {.name = "PSF2 bad UTF-8",
       .bytes = Psf2(8, 16, 1, {0}).substr(0, 48) + "\xE2\x95\xFF",
       .parses = false},
      {.name = "PSF2 zero width", .bytes = Psf2(0, 16, 256, {}), .parses = false},
      {.name = "PSF2 9 x 16 parses", .bytes = Psf2(9, 16, 256, {}), .parses = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools::PsfFont font;
    std::string error;
    EXPECT_EQ(tools::ParsePsf(c.bytes, font, error), c.parses);
    if (!c.parses) {
      EXPECT_FALSE(error.empty());
    }
  }
  // A font that parses but is not 8 x 16 cannot be the ROM font.
  tools::PsfFont wide;
  std::string error;
  ASSERT_TRUE(tools::ParsePsf(Psf2(9, 16, 256, {}), wide, error));
  uint8_t out[256][16] = {};
  int from_table = 0;
  EXPECT_FALSE(tools::BuildCp437Font(wide, out, from_table, error));
  EXPECT_NE(error.find("9 x 16"), std::string::npos);
}

TEST(PsfFont, MissingFileIsAnError) {
  std::string bytes;
  std::string error;
  EXPECT_FALSE(tools::ReadFontFile("/nonexistent/font.psf.gz", bytes, error));
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos);
}

// The built-in font is the system's code page 437 font: spot-check a few characters by shape.
TEST(RomFont, HoldsCodePage437Glyphs) {
  const auto& f = platform::kRomFont8x16;
  // 0xB0 light shade: a sparse dot pattern on every row, alternating.
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(__builtin_popcount(f[0xB0][r]), 2) << r;
    EXPECT_NE(f[0xB0][r], f[0xB0][(r + 1) % 16]) << r;
  }
  // 0xC9 double top-left corner: empty above, two vertical strokes reaching the bottom row.
  EXPECT_EQ(f[0xC9][0], 0);
  EXPECT_NE(f[0xC9][15], 0);
  EXPECT_EQ(f[0xC9][15], f[0xC9][14]);
  EXPECT_EQ(__builtin_popcount(f[0xC9][15]), 4);
  // 0x81 u with diaeresis: the two dots, a gap, then the u, whose stems are the dots' columns.
  int dots = 0;
  while (dots < 16 && f[0x81][dots] == 0) ++dots;
  ASSERT_LT(dots + 3, 16);
  EXPECT_EQ(__builtin_popcount(f[0x81][dots]), 4);  // two dots, two pixels each
  EXPECT_EQ(f[0x81][dots + 1], 0);
  int stem = dots + 1;
  while (stem < 16 && f[0x81][stem] == 0) ++stem;
  ASSERT_LT(stem, 16);
  EXPECT_EQ(f[0x81][stem], f[0x81][dots]);
  // The blank (0x20) and 'A' (0x41) differ; the space sets no pixel.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(f[0x20][r], 0);
  int ink = 0;
  for (int r = 0; r < 16; ++r) ink += __builtin_popcount(f[0x41][r]);
  EXPECT_GT(ink, 20);
}

}  // namespace
