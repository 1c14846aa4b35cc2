// Glyphs, DrawText and the text cursor.
#include <string>

#include "launchr/graphics/glyphs.h"
#include "launchr/graphics/graphics_support.h"
#include "launchr/graphics/primitives.h"
#include "platform/bios/rom_font.h"

namespace {

using graphics_test::Art;
using graphics_test::GraphicsTest;
using graphics_test::kPaper;

class TextTest : public GraphicsTest {};

// The glyph as art: colour where its bit is set, the paper elsewhere.
std::string GlyphArt(uint8_t c, char ink) {
  std::string art;
  for (int r = 0; r < 16; ++r) {
    for (int b = 0; b < 8; ++b) art += (platform::kRomFont8x16[c][r] >> (7 - b) & 1) ? ink : '.';
    art += '\n';
  }
  return art;
}

TEST_F(TextTest, GlyphsLandAtAnyPixelColumn) {
  for (int x : {0, 3, 7, 8, 13, 1}) {
    SCOPED_TRACE(x);
    Paper();
    launchr::DrawGlyphs("A\xC9", x, 20, 0x19);  // colour 9: low four bits
    EXPECT_EQ(Art(x, 20, 8, 16), GlyphArt('A', '9'));
    EXPECT_EQ(Art(x + 8, 20, 8, 16), GlyphArt(0xC9, '9'));
    int inked = 0;
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        inked += (platform::kRomFont8x16[static_cast<uint8_t>('A')][r] >> b & 1) +
                 (platform::kRomFont8x16[0xC9][r] >> b & 1);
    EXPECT_EQ(graphics_test::CountColour(9), inked) << "nothing drawn outside the glyphs";
  }
}

TEST_F(TextTest, ClearGlyphBitsKeepThePixelsBeneath) {
  // A striped background: clear bits of the glyph must leave every stripe as it was.
  for (int x = 0; x < 40; ++x) launchr::FillRectangle(x, 0, x, 15, x % 3);
  const std::string before = Art(0, 0, 40, 16);
  launchr::DrawGlyphs("\xB0", 3, 0, 14);
  const std::string after = Art(0, 0, 40, 16);
  const std::string glyph = GlyphArt(0xB0, 'E');
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 40; ++c) {
      const bool ink = c >= 3 && c < 11 && glyph[static_cast<size_t>(r * 9 + c - 3)] == 'E';
      EXPECT_EQ(after[static_cast<size_t>(r * 41 + c)],
                ink ? 'E' : before[static_cast<size_t>(r * 41 + c)])
          << r << "," << c;
    }
}

TEST_F(TextTest, GlyphsAreClippedAndAByteZeroIsDrawnAsItsGlyph) {
  Paper();
  launchr::DrawGlyphs(std::string("AB\0CD", 5), 636, 470, 1);  // 'A' is cut at both edges
  std::string cut;                                             // the glyph's top-left 4 x 10 pixels
  const std::string a = GlyphArt('A', '1');
  for (int r = 0; r < 10; ++r) cut += a.substr(static_cast<size_t>(r * 9), 4) + '\n';
  EXPECT_EQ(Art(636, 470, 4, 10), cut);
  launchr::DrawGlyphs(std::string("X\0Y", 3), 100, 100, 2);
  EXPECT_EQ(Art(100, 100, 8, 16), GlyphArt('X', '2'));
  EXPECT_EQ(Art(108, 100, 8, 16), GlyphArt(0, '2'));
  EXPECT_EQ(Art(116, 100, 8, 16), GlyphArt('Y', '2')) << "text goes on after the NUL";
  launchr::DrawGlyphs("WW", -12, -5, 3);  // partly above and left of the screen: no fault
  EXPECT_GT(graphics_test::CountColour(3), 0);
}

TEST_F(TextTest, DrawTextFillsAndDraws) {
  struct Case {
    const char* name;
    std::string text;
    int x, bg;
    int fill_width;  // pixels of the background rectangle, 0 for none
  };
  const Case cases[] = {
      {.name = "transparent blanks draw nothing",
       .text = "   ",
       .x = 16,
       .bg = launchr::Transparent,
       .fill_width = 0},
      {.name = "two letters, two blanks", .text = "OK  ", .x = 16, .bg = 1, .fill_width = 32},
      {.name = "unaligned", .text = "Hi", .x = 21, .bg = 4, .fill_width = 16},
      {.name = "blanks on a background", .text = "   ", .x = 40, .bg = 5, .fill_width = 24},
      {.name = "transparent letters",
       .text = "Hi",
       .x = 16,
       .bg = launchr::Transparent,
       .fill_width = 0},
      {.name = "empty text", .text = "", .x = 16, .bg = 1, .fill_width = 0},
      {.name = "a NUL among letters",
       .text = std::string("A\0B", 3),
       .x = 16,
       .bg = 2,
       .fill_width = 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paper();
    platform::VideoPlane(0)[0] = 0xFF;  // (0, 0) is not paper, so the origin plot shows
    launchr::DrawText(c.text, c.x, 50, 7, c.bg);
    std::string expected;
    for (int r = 0; r < 16; ++r) {
      for (int px = 0; px < 48; ++px) {
        const int i = px / 8;
        const bool in_fill = px < c.fill_width;
        char pixel = in_fill ? "0123456789ABCDEF"[c.bg] : '.';
        if (i < static_cast<int>(c.text.size()) &&
            (platform::kRomFont8x16[static_cast<uint8_t>(c.text[static_cast<size_t>(i)])][r] >>
                 (7 - px % 8) &
             1))
          pixel = '7';
        expected += pixel;
      }
      expected += '\n';
    }
    EXPECT_EQ(Art(c.x, 50, 48, 16), expected);
    // Only drawing glyphs plots the origin black first.
    const bool glyphs = c.text.find_first_not_of(' ') != std::string::npos;
    EXPECT_EQ(platform::ReadPixel(0, 0), glyphs ? 0 : 13);
    const int drawn = 640 * 480 - graphics_test::CountColour(kPaper) - 8;  // 8: the origin byte
    EXPECT_EQ(drawn > 0, glyphs || c.fill_width > 0);
  }
}

TEST_F(TextTest, PrintTextUsesAndMovesTheTextCursor) {
  EXPECT_EQ(launchr::TextCursor.row, 1);
  EXPECT_EQ(launchr::TextCursor.column, 1);
  EXPECT_EQ(launchr::TextColours.foreground, 7);
  EXPECT_EQ(launchr::TextColours.background, 0);
  Paper();
  launchr::SetTextCursor(3, 10);
  launchr::SetTextColour(15, 8);
  launchr::PrintText("AB ");
  EXPECT_EQ(launchr::TextCursor.row, 3);
  EXPECT_EQ(launchr::TextCursor.column, 13);
  launchr::PrintText("C");
  EXPECT_EQ(launchr::TextCursor.column, 14);
  // Row 3, column 10 is pixel (72, 72); the cells hold A, B, blank and C on colour 8.
  EXPECT_EQ(Art(72, 72, 8, 16), [] {
    std::string a = GlyphArt('A', 'F');
    for (char& ch : a) ch = ch == '.' ? '8' : ch;
    return a;
  }());
  EXPECT_EQ(platform::ReadPixel(72 + 16, 72 + 2), 8);
  EXPECT_EQ(platform::ReadPixel(71, 72), kPaper);
  EXPECT_EQ(platform::ReadPixel(72 + 32, 72), kPaper);
  EXPECT_EQ(platform::ReadPixel(72, 71), kPaper);
  EXPECT_EQ(platform::ReadPixel(72, 88), kPaper);
  // Row 1 begins 40 pixels below the top edge.
  launchr::SetTextCursor(1, 1);
  launchr::SetTextColour(2, 2);
  launchr::PrintText(" ");
  EXPECT_EQ(platform::ReadPixel(0, 40), 2);
  EXPECT_EQ(platform::ReadPixel(0, 39), kPaper);
}

}  // namespace
