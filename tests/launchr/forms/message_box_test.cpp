/*
 * Checks a message box from its arithmetic up to its effect on the screen. The first two tests
 * call the layout and centring functions directly; the others run MessageBox on the fixture's
 * private PC, with keys queued beforehand because the call waits for its answer, except in the
 * show-only kind. The first argument is both input and output: it carries the text or file name in
 * and the key out. The picture a window saves, TMPVGA01.01, is still there after closing and gives
 * the size of the box.
 */
#include "launchr/forms/message_box.h"

#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/window_stack.h"
#include "platform/bios/keyboard.h"

namespace launchr {
namespace {

using MessageBoxTest = FormsTest;

TEST(MessageBoxLayout, RowsAndColumnsOfTheBox) {
  struct Case {
    int mode, width, lines;
    int top, left, bottom, right, button_row;
  };
  // The box is two columns wider than its text: width 34 gives 23 to 58, 36 columns. With an odd
  // width the spare column goes to the left, so 31 leaves 24 columns before the box and 23 after
  // it. Modes 1, 2 and 4 are six rows high here; modes 3 and 13 take lines + 4, from 4 rows for an
  // empty file to 25 for 21 lines. The button sits one row above the bottom.
  const Case cases[] = {
      // " Are you sure you wish to cancel? "
      {.mode = 1,
       .width = 34,
       .lines = 0,
       .top = 10,
       .left = 23,
       .bottom = 15,
       .right = 58,
       .button_row = 14},
      // " Invalid System Date "
      {.mode = 2,
       .width = 30,
       .lines = 0,
       .top = 10,
       .left = 25,
       .bottom = 15,
       .right = 56,
       .button_row = 14},
      // the drive-letter prompt
      {.mode = 4,
       .width = 46,
       .lines = 0,
       .top = 10,
       .left = 17,
       .bottom = 15,
       .right = 64,
       .button_row = 14},
      // text modes ignore the line count
      {.mode = 1,
       .width = 31,
       .lines = 5,
       .top = 10,
       .left = 25,
       .bottom = 15,
       .right = 57,
       .button_row = 14},
      {.mode = 3,
       .width = 40,
       .lines = 3,
       .top = 10,
       .left = 20,
       .bottom = 16,
       .right = 61,
       .button_row = 15},
      {.mode = 3,
       .width = 27,
       .lines = 21,
       .top = 1,
       .left = 27,
       .bottom = 25,
       .right = 55,
       .button_row = 24},
      {.mode = 13,
       .width = 27,
       .lines = 1,
       .top = 11,
       .left = 27,
       .bottom = 15,
       .right = 55,
       .button_row = 14},
      {.mode = 13,
       .width = 78,
       .lines = 2,
       .top = 10,
       .left = 1,
       .bottom = 15,
       .right = 80,
       .button_row = 14},
      // an empty file
      {.mode = 3,
       .width = 27,
       .lines = 0,
       .top = 11,
       .left = 27,
       .bottom = 14,
       .right = 55,
       .button_row = 13},
  };
  for (const Case& c : cases) {
    const MessageBoxGeometry g = MessageBoxLayout(c.mode, c.width, c.lines);
    const std::string what = "mode " + std::to_string(c.mode) + " W " + std::to_string(c.width) +
                             " L " + std::to_string(c.lines);
    EXPECT_EQ(g.top, c.top) << what;
    EXPECT_EQ(g.left, c.left) << what;
    EXPECT_EQ(g.bottom, c.bottom) << what;
    EXPECT_EQ(g.right, c.right) << what;
    EXPECT_EQ(g.button_row, c.button_row) << what;
  }
}

TEST(CentreText, HalvesGoToTheEvenNumber) {
  struct Case {
    int text_length, width, blanks_before;
  };
  // Half the spare width goes before the text, and an exact half goes to the even number: (35 -
  // 30) / 2 = 2.5 gives 2, (35 - 28) / 2 = 3.5 gives 4.
  const Case cases[] = {{.text_length = 30, .width = 35, .blanks_before = 2},
                        {.text_length = 28, .width = 35, .blanks_before = 4},
                        {.text_length = 34, .width = 34, .blanks_before = 0},
                        {.text_length = 33, .width = 34, .blanks_before = 0},
                        {.text_length = 31, .width = 34, .blanks_before = 2},
                        {.text_length = 21, .width = 30, .blanks_before = 4},
                        {.text_length = 29, .width = 30, .blanks_before = 0}};
  for (const Case& c : cases) {
    const std::string text(static_cast<size_t>(c.text_length), 'x');
    const std::string line = CentreText(text, c.width);
    EXPECT_EQ(line.size(), static_cast<size_t>(c.width)) << c.text_length << " in " << c.width;
    EXPECT_EQ(line.find('x'), static_cast<size_t>(c.blanks_before))
        << c.text_length << " in " << c.width;
  }
  EXPECT_EQ(CentreText("ABCDE", 3), "ABC");
}

// Width in byte columns and height in pixel rows of the window picture of level 1.
std::pair<int, int> SavedArea(const std::string& picture) {
  // Too short to hold the two sizes: the result is a pair no expected area equals, so the caller's
  // comparison fails and nothing is read past the end.
  if (picture.size() < 4) return {-1, -1};
  auto word = [&](size_t at) {
    // Low byte first. The casts keep a byte above 0x7F from turning negative where char is signed:
    // 400 rows are stored as 0x90 0x01, and 0x90 has to count as 144.
    return static_cast<uint8_t>(picture[at]) | (static_cast<uint8_t>(picture[at + 1]) << 8);
  };
  return {word(0), word(2)};
}

TEST_F(MessageBoxTest, YesNoWaitsForYNOrEscInEitherCase) {
  struct Case {
    std::vector<std::pair<uint8_t, uint8_t>> keys;
    std::string answer;
    int left_in_ring;
  };
  const Case cases[] = {
      {.keys = {{13, 28}, {'y', 21}}, .answer = "Y", .left_in_ring = 0},  // Enter is ignored
      // an arrow is ignored; x stays queued
      {.keys = {{0, 72}, {'n', 49}, {'x', 45}}, .answer = "N", .left_in_ring = 1},
      {.keys = {{27, 1}}, .answer = "\x1b", .left_in_ring = 0},
      {.keys = {{' ', 57}, {'1', 2}, {'Y', 21}}, .answer = "Y", .left_in_ring = 0},
  };
  for (const Case& c : cases) {
    // An earlier case may leave a key behind, as the second does with its x; it would be read
    // first here and spoil the count.
    platform::KeyboardDiscard();
    for (auto [ch, scan] : c.keys) platform::TestPushKey(ch, scan);
    std::string text1 = " Are you sure you wish to cancel? ";
    MessageBox(text1, "", kMessageYesNo);
    EXPECT_EQ(text1, c.answer);
    EXPECT_EQ(platform::KeyboardWaiting(), c.left_in_ring) << c.answer;
    EXPECT_EQ(ScreenLevel, 0);
    EXPECT_EQ(SavedArea(ReadFile("TMPVGA01.01")), std::make_pair(36, 96)) << "columns 23 to 58";
  }
}

TEST_F(MessageBoxTest, NoticeClosesOnAnyKeyAndHandsItBack) {
  platform::TestPushKey(0, 72);
  std::string text1 = " Invalid System Date ";
  FillScreen(6);
  // Clears the leftmost pixel in each of the four planes, which makes pixel (0, 0) black. Saving
  // and restoring a region blackens that pixel, so the later comparison would fail without this.
  for (int i = 0; i < 4; ++i) platform::Pc().video.planes[i][0] &= 0x7F;
  const std::string before = ScreenBytes();
  MessageBox(text1, "", kMessageNotice);
  // An arrow has no character and comes back as a zero byte and its scan code, 72 or 'H'. The
  // explicit length 2 is needed because the string would otherwise end at the zero byte.
  EXPECT_EQ(text1, std::string("\0H", 2));
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_EQ(SavedArea(ReadFile("TMPVGA01.01")), std::make_pair(32, 96)) << "columns 25 to 56";
  EXPECT_TRUE(ScreenBytes() == before);

  platform::TestPushKey('q', 16);
  MessageBox(text1, "second line", kMessageNotice);
  EXPECT_EQ(text1, "Q");
}

TEST_F(MessageBoxTest, ShowOnlyBoxStaysWithItsButtonAndText) {
  FillScreen(1);
  std::string text1 = " Press the drive letter you wish to change to ";
  ASSERT_EQ(text1.size(), 46u);
  MessageBox(text1, "line two", kMessageShowOnly);
  EXPECT_EQ(text1, " Press the drive letter you wish to change to ");
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_EQ(FormState.Top, 10);
  EXPECT_EQ(FormState.Left, 17);
  EXPECT_EQ(FormState.Bottom, 15);
  EXPECT_EQ(FormState.Right, 64);
  EXPECT_EQ(FormState.FieldCount, 1);
  EXPECT_EQ(FormState.LastInput, 0);
  // The button is an entry of the field table: row 14, column 35, colours 0 on 5, the code 27 of
  // Esc, and 12 for the length of its label.
  EXPECT_EQ(FieldLine[1], "214" + std::string("35 0 5 27  0 12 12  00  00N  0   0[ESC-Cancel]"));
  // Fill 12, text in 7, the button face 5 on row 14, the separator at the foot of row 13.
  EXPECT_EQ(Pixel(17 * 8, 10 * 16 + 40), 12);
  EXPECT_GT(CountColourInCells(11, 18, 46, 7), 0);
  EXPECT_GT(CountColourInCells(12, 18, 46, 7), 0);
  EXPECT_GT(CountColourInCells(14, 35, 12, 5), 0);
  const int y = 12 * 16 + 40;
  EXPECT_EQ(Pixel(16 * 8 + 6, y + 6), 7);
  EXPECT_EQ(Pixel(63 * 8 + 1, y + 9), 4);
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_EQ(Pixel(17 * 8, 10 * 16 + 40), 1);
}

TEST_F(MessageBoxTest, YesNoButtonsAreWrittenIntoTheTable) {
  // The key waits through the show-only box, which reads none, and is taken by the yes/no box
  // afterwards.
  platform::TestPushKey('N', 49);
  std::string text1 = "Q";
  // Keep the box's entries in view: open a form beneath whose table the box overwrites.
  MessageBox(text1, "", kMessageShowOnly);
  EXPECT_EQ(FieldLine[1].substr(0, 3), "214");
  CloseScreen();
  MessageBox(text1, "", kMessageYesNo);
  EXPECT_EQ(text1, "N");
  // The entries stay readable after the box has closed. 89, 78 and 27 are the codes of Y, N and
  // Esc, the keys the three buttons stand for.
  EXPECT_EQ(FieldLine[1], "214" + std::string("32 0 5 89  0  5  5  00  00N  0   0[Yes]"));
  EXPECT_EQ(FieldLine[2], "214" + std::string("40 0 5 78  0  4  4  00  00N  0   0[No]"));
  EXPECT_EQ(FieldLine[3], "214" + std::string("47 0 5 27  0  5  5  00  00N  0   0[Esc]"));
  EXPECT_EQ(FormState.FieldCount, 3);
}

TEST_F(MessageBoxTest, HelpFilesSizeTheBox) {
  struct Case {
    const char* what;
    std::string bytes;
    std::pair<int, int> area;  // byte columns, pixel rows
  };
  const std::string forty(40, 'w');
  std::string twenty_two;
  for (int i = 0; i < 22; ++i) twenty_two += "line " + std::to_string(i) + "\r\n";
  // The area is the longest line plus 2 columns, by the line count plus 4 rows of 16 pixels.
  // Blanks at the end of a line do not count, so 40 gives 42; lines beyond 21 and columns beyond
  // 78 are cut; a width below 27 is raised to 27, giving 29.
  const Case cases[] = {
      // cols 20-61
      {.what = "3 lines, longest 40",
       .bytes = "short\r\n" + forty + "   \r\nend\r\n",
       .area = {42, 112}},
      {.what = "21 lines and more", .bytes = twenty_two, .area = {29, 400}},  // rows 1-25
      {.what = "longer than 78", .bytes = std::string(90, 'z') + "\r\n", .area = {80, 80}},
      {.what = "empty", .bytes = "", .area = {29, 64}},  // only the button, rows 11 to 14
      {.what = "no final line end", .bytes = "one", .area = {29, 80}},
  };
  for (const Case& c : cases) {
    WriteFile("BIRTHDAY.HLP", c.bytes);
    platform::TestPushKey(13, 28);
    std::string text1 = "BIRTHDAY  ";
    MessageBox(text1, "", kMessageHelpFile);
    EXPECT_EQ(text1, "\r") << c.what;
    EXPECT_EQ(ScreenLevel, 0) << c.what;
    EXPECT_EQ(SavedArea(ReadFile("TMPVGA01.01")), c.area) << c.what;
  }
}

TEST_F(MessageBoxTest, MissingOrLowerCaseHelpShowsNothing) {
  WriteFile("BIRTHDAY.HLP", "text\r\n");
  WriteFile("NOTES.TXT", "text\r\n");
  struct Case {
    const char* name;
    int mode;
  };
  // The help name is matched in its exact case, so "Birthday" does not find BIRTHDAY.HLP. The text
  // stays as passed, since no key replaces it.
  const Case cases[] = {{"Birthday", kMessageHelpFile},
                        {"NOSUCH", kMessageHelpFile},
                        {"NOSUCH.TXT", kMessageTextFile},
                        {"", kMessageHelpFile}};
  for (const Case& c : cases) {
    platform::TestPushKey('k', 37);
    std::string text1 = c.name;
    MessageBox(text1, "", c.mode);
    EXPECT_EQ(text1, c.name);
    EXPECT_EQ(ScreenLevel, 0);
    EXPECT_EQ(platform::KeyboardWaiting(), 1) << "no key was read for " << c.name;
    EXPECT_FALSE(FileExists("TMPVGA01.01")) << c.name;
    platform::KeyboardDiscard();
  }
  // A text file of mode 13 may have any name, in any case.
  platform::TestPushKey('k', 37);
  std::string text1 = "notes.txt";
  MessageBox(text1, "", kMessageTextFile);
  EXPECT_EQ(text1, "K");
  EXPECT_TRUE(FileExists("TMPVGA01.01"));
}

TEST_F(MessageBoxTest, OverlongTextsAreCutToTheScreen) {
  std::string text1(100, 'L');
  // Both texts are cut to 78 columns, which with the frame makes the full 80.
  MessageBox(text1, std::string(90, 'M'), kMessageShowOnly);
  EXPECT_EQ(FormState.Left, 1);
  EXPECT_EQ(FormState.Right, 80);
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 0);
}

}  // namespace
}  // namespace launchr
