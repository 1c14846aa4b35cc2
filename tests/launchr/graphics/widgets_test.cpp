#include "launchr/graphics/widgets.h"

#include <string>

#include "launchr/graphics/glyphs.h"
#include "launchr/graphics/graphics_support.h"
#include "launchr/graphics/primitives.h"
#include "platform/bios/rom_font.h"

namespace {

using graphics_test::Art;
using graphics_test::GraphicsTest;
using graphics_test::kPaper;

class WidgetsTest : public GraphicsTest {};

// Buttons and fields drawn at text row 5, column 11: pixel (80, 104).
constexpr int kRow = 5;
constexpr int kColumn = 11;
constexpr int kX = 80;
constexpr int kY = 104;

const char* const kButtonNormal =
    ".00000000000000000000.\n"
    "0777777777777777777770\n"
    "0777777777777777777730\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0775555555555555555330\n"
    "0733333333333333333330\n"
    "0333333333333333333330\n"
    ".00000000000000000000.\n";

const char* const kButtonPressed =
    ".00000000000000000000.\n"
    "0333333333333333333330\n"
    "0333333333333333333370\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0335555555555555555770\n"
    "0377777777777777777770\n"
    "0777777777777777777770\n"
    ".00000000000000000000.\n";

// The button's face with the caption's glyphs drawn over it, as `Art` shows them.
std::string WithCaption(std::string art, std::string_view caption, char ink) {
  for (size_t i = 0; i < caption.size(); ++i)
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        if (platform::kRomFont8x16[static_cast<uint8_t>(caption[i])][r] >> (7 - b) & 1)
          art[static_cast<size_t>((r + 3) * 23 + 3 + static_cast<int>(i) * 8 + b)] = ink;
  return art;
}

TEST_F(WidgetsTest, ButtonsNormalAndPressed) {
  struct Case {
    const char* caption;
    std::string art;  // from (x - 3, y - 3), 22 x 22
  };
  const Case cases[] = {
      {"  ", kButtonNormal},
      {"  ~", kButtonPressed},
      {"OK", WithCaption(kButtonNormal, "OK", 'F')},
      {"OK~", WithCaption(kButtonPressed, "OK", 'F')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Paper();
    launchr::DrawButton(kRow, kColumn, 15, 5, c.caption);
    EXPECT_EQ(Art(kX - 3, kY - 3, 22, 22), c.art);
    // Nothing beyond the frame but its open corners, and the origin when glyphs were drawn.
    const bool glyphs = c.caption[0] != ' ';
    EXPECT_EQ(graphics_test::CountColour(kPaper), 640 * 480 - 22 * 22 + 4 - (glyphs ? 1 : 0));
    EXPECT_EQ(platform::ReadPixel(0, 0), glyphs ? 0 : kPaper);
    EXPECT_EQ(launchr::TextColours.foreground, 15);
    EXPECT_EQ(launchr::TextColours.background, launchr::Transparent);
    EXPECT_EQ(launchr::TextCursor.row, kRow);
    EXPECT_EQ(launchr::TextCursor.column, kColumn + 2);
  }
}

TEST_F(WidgetsTest, MultiLineButtons) {
  Paper();
  launchr::DrawButton(kRow, kColumn, 14, 6, " | +|  ");
  // 2 characters wide and 3 lines tall: x2 = x + 18, y2 = y + 50.
  EXPECT_EQ(platform::ReadPixel(kX + 18, kY + 20), 0);
  EXPECT_EQ(platform::ReadPixel(kX + 19, kY + 20), kPaper);
  EXPECT_EQ(platform::ReadPixel(kX + 10, kY + 50), 0);
  EXPECT_EQ(platform::ReadPixel(kX + 10, kY + 51), kPaper);
  EXPECT_EQ(platform::ReadPixel(kX + 18, kY + 50), kPaper);  // open corner
  EXPECT_EQ(platform::ReadPixel(kX + 16, kY + 47), 3);       // dark edge
  // Only the "+" on the middle row, at column + 1, sets pixels in the caption colour.
  int plus = 0;
  for (int r = 0; r < 16; ++r)
    plus += __builtin_popcount(platform::kRomFont8x16[static_cast<uint8_t>('+')][r]);
  EXPECT_EQ(graphics_test::CountColour(14), plus);
  for (int r = 0; r < 16; ++r)
    for (int b = 0; b < 8; ++b)
      if (platform::kRomFont8x16[static_cast<uint8_t>('+')][r] >> (7 - b) & 1) {
        EXPECT_EQ(platform::ReadPixel(kX + 8 + b, kY + 16 + r), 14);
      }
  // The last line is printed without an added blank.
  EXPECT_EQ(launchr::TextCursor.row, kRow + 2);
  EXPECT_EQ(launchr::TextCursor.column, kColumn + 2);
  // Two lines of different lengths: the width is the first line's, plus its "|".
  Paper();
  launchr::DrawButton(kRow, kColumn, 14, 6, "AB|C");
  EXPECT_EQ(platform::ReadPixel(kX + 8 * 3 + 2, kY + 10), 0);
  EXPECT_EQ(platform::ReadPixel(kX + 8 * 3 + 3, kY + 10), kPaper);
  EXPECT_EQ(launchr::TextCursor.column, kColumn + 1);
}

TEST_F(WidgetsTest, ErasedButtonOnlyFillsItsRectangle) {
  Paper();
  launchr::SetTextColour(4, 2);
  launchr::SetTextCursor(9, 9);
  launchr::DrawButton(kRow, kColumn, launchr::Transparent, 1, "OK~");
  std::string expected;
  for (int r = 0; r < 22; ++r) expected += std::string(22, '1') + '\n';
  EXPECT_EQ(Art(kX - 3, kY - 3, 22, 22), expected);
  EXPECT_EQ(graphics_test::CountColour(1), 22 * 22);
  EXPECT_EQ(launchr::TextColours.foreground, 4);
  EXPECT_EQ(launchr::TextColours.background, 2);
  EXPECT_EQ(launchr::TextCursor.row, 9);
}

TEST_F(WidgetsTest, FieldsCheckBoxesAndRadioButtons) {
  struct Case {
    const char* name;
    int width, style, kind;
    const char* text;
    int art_width;
    const char* art;  // from (x - 1, y), 16 rows
  };
  const Case cases[] = {
      {.name = "sunken text field",
       .width = 3,
       .style = launchr::kFieldSunken,
       .kind = launchr::kFieldText,
       .text = "",
       .art_width = 26,
       .art = "00000000000000000000000000\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "01111111111111111111111117\n"
              "07777777777777777777777777\n"},
      {.name = "flat empty check box",
       .width = 2,
       .style = launchr::kFieldFlat,
       .kind = launchr::kFieldCheckBox,
       .text = "",
       .art_width = 18,
       .art = "000000000000000000\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "011111111111111110\n"
              "000000000000000000\n"},
      {.name = "sunken crossed check box",
       .width = 2,
       .style = launchr::kFieldSunken,
       .kind = launchr::kFieldCheckBox,
       .text = "X",
       .art_width = 18,
       .art = "000000000000000000\n"
              "011111111111111117\n"
              "011FF11111111FF117\n"
              "011FFF111111FFF117\n"
              "0111FFF1111FFF1117\n"
              "01111FFF11FFF11117\n"
              "011111FFFFFF111117\n"
              "0111111FFFF1111117\n"
              "0111111FFFF1111117\n"
              "011111FFFFFF111117\n"
              "01111FFF11FFF11117\n"
              "0111FFF1111FFF1117\n"
              "011FFF111111FFF117\n"
              "011FF11111111FF117\n"
              "011111111111111117\n"
              "077777777777777777\n"},
      {.name = "chosen radio button",
       .width = 2,
       .style = launchr::kFieldSunken,
       .kind = launchr::kFieldRadioButton,
       .text = "X",
       .art_width = 18,
       .art = "..................\n"
              "......00000.......\n"
              "....001111100.....\n"
              "...01111111110....\n"
              "..0111FFFFF1110...\n"
              "..011FFFFFFF110...\n"
              ".011FFFFFFFFF110..\n"
              ".011FFFFFFFFF110..\n"
              ".011FFFFFFFFF110..\n"
              ".011FFFFFFFFF110..\n"
              ".011FFFFFFFFF110..\n"
              "..011FFFFFFF110...\n"
              "..0111FFFFF1110...\n"
              "...01111111110....\n"
              "....001111100.....\n"
              "......00000.......\n"},
      {.name = "radio button not chosen",
       .width = 2,
       .style = launchr::kFieldFlat,
       .kind = launchr::kFieldRadioButton,
       .text = "",
       .art_width = 18,
       .art = "..................\n"
              "......00000.......\n"
              "....001111100.....\n"
              "...01111111110....\n"
              "..0111111111110...\n"
              "..0111111111110...\n"
              ".011111111111110..\n"
              ".011111111111110..\n"
              ".011111111111110..\n"
              ".011111111111110..\n"
              ".011111111111110..\n"
              "..0111111111110...\n"
              "..0111111111110...\n"
              "...01111111110....\n"
              "....001111100.....\n"
              "......00000.......\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paper();
    launchr::DrawField(kRow, kColumn, c.width, 15, 1, c.text, c.style, c.kind);
    EXPECT_EQ(Art(kX - 1, kY, c.art_width, 16), c.art);
    // Nothing outside the field's box.
    int drawn = 0;
    for (char ch : std::string(c.art)) drawn += ch != '.' && ch != '\n';
    EXPECT_EQ(graphics_test::CountColour(kPaper), 640 * 480 - drawn);
  }
}

TEST_F(WidgetsTest, TextFieldPrintsItsText) {
  Paper();
  launchr::DrawField(kRow, kColumn, 6, 15, 1, "AB", 2, 0);
  std::string glyphs;
  for (int r = 0; r < 16; ++r)
    for (int b = 0; b < 8; ++b) {
      EXPECT_EQ(platform::ReadPixel(kX + b, kY + r),
                (platform::kRomFont8x16[static_cast<uint8_t>('A')][r] >> (7 - b) & 1)
                    ? 15
                    : (r == 0    ? 0
                       : r == 15 ? 7
                                 : 1));
    }
  EXPECT_EQ(launchr::TextCursor.column, kColumn + 2);
  EXPECT_EQ(launchr::TextColours.background, launchr::Transparent);
}

}  // namespace
