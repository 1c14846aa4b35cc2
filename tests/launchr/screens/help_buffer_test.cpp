/*
 * Checks the help text editor's buffer logic one key at a time, without a screen. StepEditBuffer
 * changes an EditBufferRecord in place and returns an EditEffectRecord that says what has to be
 * redrawn: a shift of pixels, a piece of text, a reprint from some row, or a scroll. The large
 * table compares both results for each key, a second test carries one buffer through a cut and two
 * pastes, and the last maps key strings to EditKey values. Lines, rows and columns all count from
 * one.
 */
#include "launchr/screens/help_buffer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace launchr {
namespace {

// A buffer whose lines are given by number; all others blank.
EditBufferRecord Buffer(const std::map<int, std::string>& lines, int line, int row, int column,
                        bool insert = false) {
  EditBufferRecord b = BlankEditBuffer();
  for (const auto& [i, text] : lines) {
    std::string fitted = text;
    // Lines are kept padded to the full width, so a short text gets trailing blanks here, and one
    // longer than kEditWidth would be cut off.
    fitted.resize(kEditWidth, ' ');
    b.lines[static_cast<size_t>(i)] = fitted;
  }
  b.line = line;
  b.row = row;
  b.column = column;
  b.insert = insert;
  return b;
}

// Drops trailing blanks only, so an indent still counts: "  AB  " becomes "  AB". A line of
// nothing but blanks becomes the empty string.
std::string Trimmed(const std::string& line) {
  const size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? "" : line.substr(0, end + 1);
}

struct Case {
  const char* name;
  EditBufferRecord before;
  EditKey key;
  std::string text;
  std::map<int, std::string> lines;  // expected non-blank lines, trimmed
  int line, row, column;
  EditEffectRecord effect;  // the parts compared: handled, shifts, text column, reprint, scroll
};

std::string Long(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

// The columns in an effect are one higher than those in the buffer: text typed at column 2 is
// drawn at text_column 3, and column 78 is drawn at 79. A scroll of -1 goes with moving down past
// the bottom row, and 1 with moving up past the top row.
TEST(HelpBufferTest, KeysChangeLinesCursorAndDrawing) {
  using K = EditKey;
  // 77 letters and a Z fill all 78 columns, so an insert has no room, and a lost last character
  // would be noticed.
  const std::string full = Long('A', 77) + "Z";
  const std::vector<Case> cases{
      {.name = "overwrite at column 78 stays there",
       .before = Buffer({{1, full}}, 1, 1, 78),
       .key = K::kText,
       .text = "Q",
       .lines = {{1, Long('A', 77) + "Q"}},
       .line = 1,
       .row = 1,
       .column = 78,
       .effect = {.handled = true, .row = 1, .text = "Q", .text_column = 79}},
      {.name = "overwrite past the end is refused",
       .before = Buffer({{1, "AB"}}, 1, 1, 78),
       .key = K::kText,
       .text = "QR",
       .lines = {{1, "AB"}},
       .line = 1,
       .row = 1,
       .column = 78,
       .effect = {}},
      {.name = "insert shifts the rest right",
       .before = Buffer({{1, "ABC"}}, 1, 1, 2, true),
       .key = K::kText,
       .text = "X",
       .lines = {{1, "AXBC"}},
       .line = 1,
       .row = 1,
       .column = 3,
       .effect = {.handled = true,
                  .row = 1,
                  .shift_from = 3,
                  .shift_to = 78,
                  .shift_by = 1,
                  .text = "X",
                  .text_column = 3,
                  .force_cursor = true}},
      {.name = "insert refused with column 78 in use",
       .before = Buffer({{1, full}}, 1, 1, 5, true),
       .key = K::kText,
       .text = "X",
       .lines = {{1, full}},
       .line = 1,
       .row = 1,
       .column = 5,
       .effect = {}},
      {.name = "insert at column 78 moves no pixels",
       .before = Buffer({{1, "AB"}}, 1, 1, 78, true),
       .key = K::kText,
       .text = "X",
       .lines = {{1, "AB" + Long(' ', 75) + "X"}},
       .line = 1,
       .row = 1,
       .column = 78,
       .effect = {.handled = true, .row = 1, .text = "X", .text_column = 79, .force_cursor = true}},
      {.name = "backspace",
       .before = Buffer({{1, "ABCD"}}, 1, 1, 3),
       .key = K::kBackspace,
       .text = "",
       .lines = {{1, "ACD"}},
       .line = 1,
       .row = 1,
       .column = 2,
       .effect = {.handled = true, .row = 1, .shift_from = 4, .shift_to = 79, .shift_by = -1}},
      {.name = "backspace at column 1 is ignored",
       .before = Buffer({{1, "ABCD"}}, 1, 1, 1),
       .key = K::kBackspace,
       .text = "",
       .lines = {{1, "ABCD"}},
       .line = 1,
       .row = 1,
       .column = 1,
       .effect = {}},
      {.name = "delete one character",
       .before = Buffer({{1, "ABCD"}}, 1, 1, 2),
       .key = K::kDelete,
       .text = "",
       .lines = {{1, "ACD"}},
       .line = 1,
       .row = 1,
       .column = 2,
       .effect = {.handled = true, .row = 1, .shift_from = 4, .shift_to = 79, .shift_by = -1}},
      {.name = "delete at the end joins the next line trimmed",
       .before = Buffer({{1, "AB"}, {2, "   CD  "}, {3, "E"}}, 1, 1, 4),
       .key = K::kDelete,
       .text = "",
       .lines = {{1, "AB CD"}, {2, "E"}},
       .line = 1,
       .row = 1,
       .column = 4,
       .effect = {.handled = true, .row = 1, .reprint_from = 1, .reprint_top = 1}},
      {.name = "a join that does not fit does nothing",
       .before = Buffer({{1, "AB"}, {2, Long('C', 76)}}, 1, 1, 4),
       .key = K::kDelete,
       .text = "",
       .lines = {{1, "AB"}, {2, Long('C', 76)}},
       .line = 1,
       .row = 1,
       .column = 4,
       .effect = {}},
      {.name = "delete at column 78 is ignored",
       .before = Buffer({{1, full}}, 1, 1, 78),
       .key = K::kDelete,
       .text = "",
       .lines = {{1, full}},
       .line = 1,
       .row = 1,
       .column = 78,
       .effect = {}},
      {.name = "enter splits an indented line at the indent",
       .before = Buffer({{1, "   ABCDEF"}}, 1, 1, 7),
       .key = K::kEnter,
       .text = "",
       .lines = {{1, "   ABC"}, {2, "   DEF"}},
       .line = 2,
       .row = 2,
       .column = 4,
       .effect = {.handled = true, .row = 1, .reprint_from = 1, .reprint_top = 1}},
      {.name = "enter before the indent keeps the text's place",
       .before = Buffer({{1, "    AB"}}, 1, 1, 2),
       .key = K::kEnter,
       .text = "",
       .lines = {{1, " "}, {2, "    AB"}},
       .line = 2,
       .row = 2,
       .column = 5,
       .effect = {.handled = true, .row = 1, .reprint_from = 1, .reprint_top = 1}},
      {.name = "enter with line 21 in use only moves",
       .before = Buffer({{1, "ABC"}, {21, "LAST"}}, 1, 1, 3),
       .key = K::kEnter,
       .text = "",
       .lines = {{1, "ABC"}, {21, "LAST"}},
       .line = 2,
       .row = 2,
       .column = 1,
       .effect = {.handled = true, .row = 1}},
      {.name = "home and end",
       .before = Buffer({{1, "  AB  "}}, 1, 1, 10),
       .key = K::kHome,
       .text = "",
       .lines = {{1, "  AB"}},
       .line = 1,
       .row = 1,
       .column = 3,
       .effect = {.handled = true, .row = 1}},
      {.name = "end goes past the last character",
       .before = Buffer({{1, "  AB  "}}, 1, 1, 1),
       .key = K::kEnd,
       .text = "",
       .lines = {{1, "  AB"}},
       .line = 1,
       .row = 1,
       .column = 5,
       .effect = {.handled = true, .row = 1}},
      {.name = "end of a full line stays on 78",
       .before = Buffer({{1, full}}, 1, 1, 1),
       .key = K::kEnd,
       .text = "",
       .lines = {{1, full}},
       .line = 1,
       .row = 1,
       .column = 78,
       .effect = {.handled = true, .row = 1}},
      {.name = "down from row 19 on line 19 scrolls",
       .before = Buffer({}, 19, 19, 1),
       .key = K::kDown,
       .text = "",
       .lines = {},
       .line = 20,
       .row = 19,
       .column = 1,
       .effect = {.handled = true, .row = 19, .scroll = -1}},
      {.name = "down from line 21 stays",
       .before = Buffer({}, 21, 19, 1),
       .key = K::kDown,
       .text = "",
       .lines = {},
       .line = 21,
       .row = 19,
       .column = 1,
       .effect = {.handled = true, .row = 19}},
      {.name = "up from row 1 on line 3 scrolls",
       .before = Buffer({}, 3, 1, 1),
       .key = K::kUp,
       .text = "",
       .lines = {},
       .line = 2,
       .row = 1,
       .column = 1,
       .effect = {.handled = true, .row = 1, .scroll = 1}},
      {.name = "up from line 1 stays",
       .before = Buffer({}, 1, 1, 1),
       .key = K::kUp,
       .text = "",
       .lines = {},
       .line = 1,
       .row = 1,
       .column = 1,
       .effect = {.handled = true, .row = 1}},
      {.name = "left stops at column 1",
       .before = Buffer({}, 1, 1, 1),
       .key = K::kLeft,
       .text = "",
       .lines = {},
       .line = 1,
       .row = 1,
       .column = 1,
       .effect = {.handled = true, .row = 1}},
      {.name = "ctrl-end shows lines 3 to 21",
       .before = Buffer({}, 2, 2, 9),
       .key = K::kBottom,
       .text = "",
       .lines = {},
       .line = 21,
       .row = 19,
       .column = 1,
       .effect = {.handled = true, .row = 2, .reprint_from = 1, .reprint_top = 3}},
      {.name = "ctrl-home",
       .before = Buffer({}, 21, 19, 9),
       .key = K::kTop,
       .text = "",
       .lines = {},
       .line = 1,
       .row = 1,
       .column = 1,
       .effect = {.handled = true, .row = 19, .reprint_from = 1, .reprint_top = 1}},
      {.name = "other keys are ignored",
       .before = Buffer({{1, "A"}}, 1, 1, 1),
       .key = K::kOther,
       .text = "",
       .lines = {{1, "A"}},
       .line = 1,
       .row = 1,
       .column = 1,
       .effect = {}},
  };
  for (const Case& c : cases) {
    // Works on a copy, because the step changes the buffer in place and the table is const.
    EditBufferRecord b = c.before;
    const EditEffectRecord e = StepEditBuffer(b, c.key, c.text);
    for (int i = 1; i <= kEditLines; ++i) {
      const auto expected = c.lines.find(i);
      // Looks at all the lines, not just the one edited, so a change that spills into a neighbour
      // is caught. A line missing from the map must be blank, and an expected " " is trimmed to
      // the same thing.
      EXPECT_EQ(Trimmed(b.lines[static_cast<size_t>(i)]),
                expected == c.lines.end() ? "" : Trimmed(expected->second))
          << c.name << ", line " << i;
      // Trimming hides a line that has become too short or too long, so the fixed width is checked
      // separately.
      EXPECT_EQ(b.lines[static_cast<size_t>(i)].size(), static_cast<size_t>(kEditWidth)) << c.name;
    }
    EXPECT_EQ(b.line, c.line) << c.name;
    EXPECT_EQ(b.row, c.row) << c.name;
    EXPECT_EQ(b.column, c.column) << c.name;
    EXPECT_EQ(e.handled, c.effect.handled) << c.name;
    // For an ignored key the other effect fields are not compared. The checks above have already
    // shown that the text and the cursor are as expected.
    if (!e.handled) continue;
    EXPECT_EQ(e.row, c.effect.row) << c.name;
    EXPECT_EQ(e.shift_from, c.effect.shift_from) << c.name;
    EXPECT_EQ(e.shift_to, c.effect.shift_to) << c.name;
    EXPECT_EQ(e.shift_by, c.effect.shift_by) << c.name;
    EXPECT_EQ(e.text, c.effect.text) << c.name;
    EXPECT_EQ(e.text_column, c.effect.text_column) << c.name;
    EXPECT_EQ(e.reprint_from, c.effect.reprint_from) << c.name;
    // A reprint_from of 0 means no reprint, and the top line is then not compared.
    if (c.effect.reprint_from != 0) {
      EXPECT_EQ(e.reprint_top, c.effect.reprint_top) << c.name;
    }
    EXPECT_EQ(e.scroll, c.effect.scroll) << c.name;
    EXPECT_EQ(e.force_cursor, c.effect.force_cursor) << c.name;
  }
}

TEST(HelpBufferTest, CutLineOnFiveAndPasteOnTwoMovesIt) {
  EditBufferRecord b =
      Buffer({{1, "ONE"}, {2, "TWO"}, {3, "THREE"}, {4, "FOUR"}, {5, "FIVE"}}, 5, 5, 3);
  EXPECT_EQ(StepEditBuffer(b, EditKey::kCutLine, "").reprint_from, 5);
  EXPECT_EQ(Trimmed(b.cut_line), "FIVE");
  EXPECT_EQ(Trimmed(b.lines[5]), "");
  b.line = b.row = 2;
  EXPECT_EQ(StepEditBuffer(b, EditKey::kPasteLine, "").reprint_from, 2);
  const std::vector<std::string> expected{"ONE", "FIVE", "TWO", "THREE", "FOUR", ""};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Trimmed(b.lines[i + 1]), expected[i]);

  // With line 21 in use nothing is pasted.
  b.lines[21] = Buffer({{21, "LAST"}}, 1, 1, 1).lines[21];
  StepEditBuffer(b, EditKey::kPasteLine, "");
  EXPECT_EQ(Trimmed(b.lines[2]), "FIVE");
  EXPECT_EQ(Trimmed(b.lines[3]), "TWO");
}

TEST(HelpBufferTest, KeyStringsAndShift) {
  // Special keys arrive as two characters, a zero and then a code. The braces are needed because a
  // string literal would end at the zero.
  EXPECT_EQ(EditKeyOf(std::string{'\0', 82}, false), EditKey::kInsert);
  // The same key string gives a different command when the shift flag is set.
  EXPECT_EQ(EditKeyOf(std::string{'\0', 82}, true), EditKey::kPasteLine);
  EXPECT_EQ(EditKeyOf(std::string{'\0', 117}, false), EditKey::kBottom);
  EXPECT_EQ(EditKeyOf(std::string{'\0', 119}, false), EditKey::kTop);
  EXPECT_EQ(EditKeyOf("\x19", false), EditKey::kCutLine);
  EXPECT_EQ(EditKeyOf("\x08", false), EditKey::kBackspace);
  EXPECT_EQ(EditKeyOf(" ", false), EditKey::kText);
  // 0x7F still counts as text, while 0x80, the next value up, does not.
  EXPECT_EQ(EditKeyOf("\x7F", false), EditKey::kText);
  EXPECT_EQ(EditKeyOf("\x80", false), EditKey::kOther);
  EXPECT_EQ(EditKeyOf("\x1B", false), EditKey::kOther);
  EXPECT_EQ(EditKeyOf(std::string{'\0', 59}, false), EditKey::kOther);
  // An empty string, where no key came, is treated like an unknown key.
  EXPECT_EQ(EditKeyOf("", false), EditKey::kOther);
}

}  // namespace
}  // namespace launchr
