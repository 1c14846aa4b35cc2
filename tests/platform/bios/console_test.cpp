// The text-mode console: teletype control bytes, wrapping, scrolling, and silence in graphics mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios/console.h"
#include "platform/bios/speaker.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace platform {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPc(); }
};

// The characters of one text row, trailing blanks kept.
std::string Row(int row) {
  std::string text;
  for (int col = 0; col < kTextColumns; ++col) {
    text += static_cast<char>(Pc().video.text_cells[row * kTextColumns + col] & 0xFF);
  }
  return text;
}

std::string RowText(int row) {
  std::string text = Row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

uint8_t AttributeAt(int row, int col) {
  return static_cast<uint8_t>(Pc().video.text_cells[row * kTextColumns + col] >> 8);
}

std::pair<int, int> Cursor() {
  int row = -1;
  int col = -1;
  ConsoleGetCursor(row, col);
  return {row, col};
}

TEST_F(ConsoleTest, ControlBytes) {
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> rows;  // rows 0.. as they read afterwards, trailing blanks removed
    int row, col;                   // the cursor afterwards
  };
  const std::vector<Case> cases = {
      {.name = "plain", .bytes = "C:\\>", .rows = {"C:\\>"}, .row = 0, .col = 4},
      {.name = "CR LF", .bytes = "one\r\ntwo", .rows = {"one", "two"}, .row = 1, .col = 3},
      {.name = "LF alone keeps the column",
       .bytes = "ab\ncd",
       .rows = {"ab", "  cd"},
       .row = 1,
       .col = 4},
      {.name = "CR overwrites", .bytes = "abcdef\rXY", .rows = {"XYcdef"}, .row = 0, .col = 2},
      {.name = "BS moves back without erasing",
       .bytes = "abc\b\bZ",
       .rows = {"aZc"},
       .row = 0,
       .col = 2},
      {.name = "BS stops at column 0", .bytes = "\b\bq", .rows = {"q"}, .row = 0, .col = 1},
      {.name = "TAB to the next multiple of 8",
       .bytes = "a\tb",
       .rows = {"a       b"},
       .row = 0,
       .col = 9},
      {.name = "TAB on a tab stop goes a whole stop",
       .bytes = "abcdefgh\tX",
       .rows = {"abcdefgh        X"},
       .row = 0,
       .col = 17},
      {.name = "other control bytes are glyphs",
       .bytes = std::string("\x01\x1b\x00z", 4),
       .rows = {std::string("\x01\x1b\x00z", 4)},
       .row = 0,
       .col = 4},
      {.name = "code page 437 bytes",
       .bytes = "\xC9\xCD\xBB",
       .rows = {"\xC9\xCD\xBB"},
       .row = 0,
       .col = 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestResetPc();
    ConsoleWrite(c.bytes);
    for (size_t row = 0; row < c.rows.size(); ++row) EXPECT_EQ(RowText(row), c.rows[row]);
    EXPECT_EQ(RowText(c.rows.size()), "");
    EXPECT_EQ(Cursor(), std::make_pair(c.row, c.col));
  }
}

TEST_F(ConsoleTest, WrapsAtTheRightEdgeAndTabsWrapToo) {
  ConsoleWrite(std::string(79, 'a') + "bc");
  EXPECT_EQ(Row(0), std::string(79, 'a') + "b");
  EXPECT_EQ(RowText(1), "c");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));

  ConsoleSetCursor(3, 76);
  ConsoleWrite("\tX");
  EXPECT_EQ(RowText(3), "");
  EXPECT_EQ(RowText(4), "X");
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
}

TEST_F(ConsoleTest, ScrollsUpAtTheBottom) {
  ConsoleSetAttribute(0x1E);
  for (int line = 0; line < kTextRows; ++line)
    ConsoleWrite("line " + std::to_string(line) + "\r\n");
  // 25 lines and a line feed after the last: line 0 has gone, the bottom row is blank.
  EXPECT_EQ(RowText(0), "line 1");
  EXPECT_EQ(RowText(23), "line 24");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(24, 0), 0x1E);
  EXPECT_EQ(Cursor(), std::make_pair(24, 0));

  // Wrapping off the bottom-right corner scrolls as well.
  ConsoleSetCursor(24, 0);
  ConsoleWrite(std::string(80, 'z') + "!");
  EXPECT_EQ(Row(23), std::string(80, 'z'));
  EXPECT_EQ(RowText(24), "!");
  EXPECT_EQ(RowText(0), "line 2");
}

TEST_F(ConsoleTest, AttributeClearAndCursor) {
  EXPECT_EQ(ConsoleAttribute(), 0x07);
  ConsoleWrite("a");
  ConsoleSetAttribute(0x4F);
  ConsoleWrite("b");
  EXPECT_EQ(AttributeAt(0, 0), 0x07);
  EXPECT_EQ(AttributeAt(0, 1), 0x4F);

  ConsoleClear();
  EXPECT_EQ(Cursor(), std::make_pair(0, 0));
  for (uint16_t cell : Pc().video.text_cells) ASSERT_EQ(cell, 0x4F20);

  struct Case {
    int row, col, got_row, got_col;
  };
  for (const Case& c : std::vector<Case>{{.row = 5, .col = 10, .got_row = 5, .got_col = 10},
                                         {.row = -3, .col = -1, .got_row = 0, .got_col = 0},
                                         {.row = 30, .col = 200, .got_row = 24, .got_col = 79}}) {
    ConsoleSetCursor(c.row, c.col);
    EXPECT_EQ(Cursor(), std::make_pair(c.got_row, c.got_col)) << c.row << "," << c.col;
  }
  // A cursor garbled in shared memory is brought back onto the screen before use.
  Pc().video.cursor_row = 200;
  Pc().video.cursor_col = 250;
  EXPECT_EQ(Cursor(), std::make_pair(24, 79));
  ConsoleWrite("Q");  // lands in the bottom-right cell, then the screen scrolls
  EXPECT_EQ(Row(23).back(), 'Q');
  EXPECT_EQ(Cursor(), std::make_pair(24, 0));
}

TEST_F(ConsoleTest, WritesBumpTheVideoGeneration) {
  const uint32_t before = Pc().video.generation.load();
  ConsoleWrite("x");
  EXPECT_GT(Pc().video.generation.load(), before);
}

TEST_F(ConsoleTest, GraphicsModeDrawsNothingAndKeepsTheMode) {
  SetVideoMode(VideoMode::kGraphics);
  const uint32_t generation = Pc().video.generation.load();
  ConsoleWrite("hello\r\n\a");
  ConsoleClear();
  EXPECT_EQ(GetVideoMode(), VideoMode::kGraphics);
  EXPECT_EQ(Pc().video.generation.load(), generation);
  for (uint16_t cell : Pc().video.text_cells) ASSERT_EQ(cell, 0x0720);
  for (int plane = 0; plane < 4; ++plane) {
    for (int i = 0; i < kPlaneBytes; ++i) ASSERT_EQ(VideoPlane(plane)[i], 0) << plane << " " << i;
  }
  EXPECT_EQ(Pc().speaker.tone_count.load(), 0u);
}

TEST_F(ConsoleTest, BellSoundsAShortToneAndPrintsNothing) {
  ConsoleWrite("a\ab");
  EXPECT_EQ(RowText(0), "ab");
  ASSERT_EQ(Pc().speaker.tone_count.load(), 1u);
  EXPECT_EQ(Pc().speaker.log[0].frequency_hz, 800u);
  EXPECT_GT(Pc().speaker.log[0].duration_ms, 0u);
  EXPECT_LE(Pc().speaker.log[0].duration_ms, 250u);
}

TEST_F(ConsoleTest, BellsCoalesceWhileOneSounds) {
  // The clock stands still: every bell after the first falls within its tone and is dropped.
  TestSetClock(2024, 5, 6, 12, 0, 0);
  ConsoleWrite(std::string(300, '\a') + "after");
  EXPECT_EQ(RowText(0), "after");
  EXPECT_EQ(Pc().speaker.tone_count.load(), 1u);
  // Once it has ended, the next bell sounds; a tone of a program's own keeps bells quiet too.
  TestSetClock(2024, 5, 6, 12, 0, 1);
  EXPECT_TRUE(SpeakerBell());
  EXPECT_FALSE(SpeakerBell());
  TestSetClock(2024, 5, 6, 12, 0, 2);
  SpeakerTone(440, 1);
  EXPECT_FALSE(SpeakerBell());
  TestSetClock(2024, 5, 6, 12, 0, 3);
  EXPECT_TRUE(SpeakerBell());
  EXPECT_EQ(Pc().speaker.tone_count.load(), 4u);
  // A clock set back does not keep the bell quiet.
  TestSetClock(2024, 5, 6, 11, 0, 0);
  EXPECT_TRUE(SpeakerBell());
}

}  // namespace
}  // namespace platform
