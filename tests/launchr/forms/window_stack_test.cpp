#include "launchr/forms/window_stack.h"

#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/show_screen.h"

namespace launchr {
namespace {

using WindowStackTest = FormsTest;

// Every plane byte different from its neighbours, so that a misplaced restore shows.
void PaintPattern() {
  auto& video = platform::Pc().video;
  uint32_t seed = 12345;
  for (int p = 0; p < 4; ++p)
    for (auto& byte : video.planes[p]) {
      seed = seed * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(seed >> 16);
    }
  // Saving and loading pictures first plot pixel (0, 0) in black.
  for (int p = 0; p < 4; ++p) video.planes[p][0] &= 0x7F;
}

// A form of rows 5 to 12, columns 10 to 50, with three input fields and a button.
std::string FormFile() {
  std::string text = CrLfLines({HeaderOf(5, 10, 12, 50, 4, 7, 4, 12, 3, "FORM")});
  for (int k = 0; k < 6; ++k) text += CrLfLines({" Line " + std::to_string(k)});
  text += CrLfLines({"          X"});
  for (int i = 0; i < 3; ++i)
    text +=
        CrLfLines({FieldLineOf(InputField(6 + i, 20, 10, 10)), "Field,HELP" + std::to_string(i)});
  text += CrLfLines({"2" + Columns(11, 2) + "32 0 5 89  0  5  5  00  00N  0   0[Yes]", ""});
  return text;
}

TEST_F(WindowStackTest, LevelFileNames) {
  struct Case {
    int level;
    const char* node;
    const char* picture;
    const char* state;
  };
  const Case cases[] = {
      {.level = 1, .node = "01", .picture = "tmpvga01.01", .state = "tmpscr01.01"},
      {.level = 2, .node = "01", .picture = "tmpvga02.01", .state = "tmpscr02.01"},
      {.level = 10, .node = "07", .picture = "tmpvga10.07", .state = "tmpscr10.07"},
      {.level = 99, .node = "12", .picture = "tmpvga99.12", .state = "tmpscr99.12"},
      {.level = 123, .node = "01", .picture = "tmpvga23.01", .state = "tmpscr23.01"}};
  for (const Case& c : cases) {
    NodeNumber = c.node;
    EXPECT_EQ(WindowPictureName(c.level), c.picture);
    EXPECT_EQ(FormStateFileName(c.level), c.state);
  }
}

TEST_F(WindowStackTest, FormStateFileBytes) {
  FormStateRecord state;
  state.Top = 5;
  state.Left = 10;
  state.Bottom = 12;
  state.Right = 50;
  state.HeaderDigit = 3;
  state.FirstInput = 1;
  state.LastInput = 3;
  state.FieldCount = -2;
  state.ShownGroup = 258;
  std::string kept = "AB\x01V\x01\x01\x01";
  std::string bytes;
  ASSERT_TRUE(EncodeFormState(state, kept, bytes));
  const std::string expected(
      "\x05\x00\x0a\x00\x0c\x00\x32\x00"  // Top, Left, Bottom, Right
      "\x01\x00\x03\x00\xfe\xff"          // FirstInput, LastInput, FieldCount
      "\x03\x00\x02\x01"                  // HeaderDigit, ShownGroup
      "\x07\x00"                          // n
      "AB\x01V\x01\x01\x01",
      27);
  EXPECT_EQ(bytes, expected);
  EXPECT_FALSE(EncodeFormState(state, std::string(32768, 'x'), bytes));
}

TEST_F(WindowStackTest, KeptEntriesSeparateLinesAndValuesByByteOne) {
  FieldLine[1] = "LINE";
  FieldValue[1] = "VAL";
  FieldLine[2] =
      "A\x01"
      "B";  // a byte 1 inside would split the entry when read back
  std::string kept;
  AppendKeptEntry(kept, 1);
  AppendKeptEntry(kept, 2);
  AppendKeptEntry(kept, 91);  // outside the table: nothing
  EXPECT_EQ(kept, std::string("LINE\x01VAL\x01"
                              "A B\x01\x01"));
}

TEST_F(WindowStackTest, ShortOrDamagedFormStateChangesNothing) {
  const std::string header(
      "\x05\x00\x0a\x00\x0c\x00\x32\x00\x01\x00\x03\x00\x04\x00\x03\x00\x00\x00", 18);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header cut", header.substr(0, 10)},
      {"no length", header},
      {"shorter than its length", header + std::string("\x08\x00"
                                                       "L\x01V\x01",
                                                       6)},
      {"negative length", header + std::string("\xff\xff"
                                               "L\x01V\x01",
                                               6)},
  };
  for (const Case& c : cases) {
    FormState = FormStateRecord{};
    FormState.Top = 1;
    FieldLine[1] = "mine";
    FieldValue[1] = "kept";
    EXPECT_FALSE(ApplyFormState(c.bytes)) << c.what;
    EXPECT_EQ(FormState.Top, 1) << c.what;
    EXPECT_EQ(FieldLine[1], "mine") << c.what;
    EXPECT_EQ(FieldValue[1], "kept") << c.what;
  }
}

TEST_F(WindowStackTest, FormStateRestoresOnlyTheKeptEntries) {
  const std::string bytes(
      "\x05\x00\x0a\x00\x0c\x00\x32\x00\x01\x00\x03\x00\x04\x00\x03\x00\x01\x00"
      "\x0c\x00"
      "L1\x01V1\x01L2\x01\x01tail"  // n = 12: "tail" is beyond it
      "more",
      36);
  FieldLine[2] = "old2";
  FieldValue[2] = "old value 2";
  FieldLine[3] = "old3";
  ASSERT_TRUE(ApplyFormState(bytes));
  EXPECT_EQ(FormState.Top, 5);
  EXPECT_EQ(FormState.Right, 50);
  EXPECT_EQ(FormState.FieldCount, 4);
  EXPECT_EQ(FormState.HeaderDigit, 3);
  EXPECT_EQ(FormState.ShownGroup, 1);
  EXPECT_EQ(FieldLine[1], "L1");
  EXPECT_EQ(FieldValue[1], "V1");
  EXPECT_EQ(FieldLine[2], "L2");
  EXPECT_EQ(FieldValue[2], "");
  EXPECT_EQ(FieldLine[3], "old3");
}

TEST_F(WindowStackTest, BoxOverFormRestoresEntriesStateAndPixels) {
  WriteFile("FORM.SCR", FormFile());
  PaintPattern();
  const std::string beneath = ScreenBytes();

  ShowScreenFile("FORM.SCR", 99);
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_TRUE(FileExists("TMPVGA01.01"));
  EXPECT_FALSE(FileExists("TMPSCR01.01"));
  ASSERT_EQ(FormState.LastInput, 3);
  ASSERT_EQ(FormState.FieldCount, 4);
  for (int i = 1; i <= 3; ++i) FieldValue[i] = "VALUE" + std::to_string(i);
  ShowFields(0, 0);
  const std::string form_screen = ScreenBytes();
  const FormStateRecord form_state = FormState;
  std::string form_lines[5];
  for (int i = 1; i <= 4; ++i) form_lines[i] = FieldLine[i];

  std::string text = " Working ";
  MessageBox(text, "", kMessageShowOnly);
  EXPECT_EQ(ScreenLevel, 2);
  EXPECT_TRUE(FileExists("TMPVGA02.01"));
  ASSERT_TRUE(FileExists("TMPSCR02.01"));
  EXPECT_NE(FieldLine[1], form_lines[1]);

  // The form's state and its entries 1 to 3, as the box found them.
  std::string expected("\x05\x00\x0a\x00\x0c\x00\x32\x00\x01\x00\x03\x00\x04\x00\x03\x00\x00\x00",
                       18);
  std::string kept;
  for (int i = 1; i <= 3; ++i)
    kept += form_lines[i] + '\x01' + "VALUE" + std::to_string(i) + '\x01';
  expected += static_cast<char>(kept.size() & 0xFF);
  expected += static_cast<char>(kept.size() >> 8);
  expected += kept;
  EXPECT_EQ(ReadFile("TMPSCR02.01"), expected);

  CloseScreen();
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_EQ(FormState.Top, form_state.Top);
  EXPECT_EQ(FormState.Bottom, form_state.Bottom);
  EXPECT_EQ(FormState.LastInput, form_state.LastInput);
  EXPECT_EQ(FormState.FieldCount, form_state.FieldCount);
  EXPECT_EQ(FormState.HeaderDigit, 3);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(FieldLine[i], form_lines[i]) << i;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(FieldValue[i], "VALUE" + std::to_string(i)) << i;
  EXPECT_TRUE(ScreenBytes() == form_screen) << "the form's pixels come back";

  CloseScreen();
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_TRUE(ScreenBytes() == beneath) << "the screen beneath comes back";
}

TEST_F(WindowStackTest, TenLevelsNestAndUnwind) {
  PaintPattern();
  const std::string beneath = ScreenBytes();
  for (int level = 1; level <= 10; ++level) {
    ShowScreenHeader(
        HeaderOf(2 + level, 2 + 2 * level, 8 + level, 30 + 3 * level, 7, level, 0, 0, 0, ""), 1);
    FieldLine[1] = "LEVEL" + std::to_string(level);
    FormState.FieldCount = 1;
  }
  EXPECT_EQ(ScreenLevel, 10);
  EXPECT_TRUE(FileExists("TMPVGA10.01"));
  const std::string level10 = ReadFile("TMPSCR10.01");
  // Beneath level 10 lies level 9: rows 11 to 17, columns 20 to 57, one entry kept.
  EXPECT_EQ(level10, std::string("\x0b\x00\x14\x00\x11\x00\x39\x00\x01\x00\x00\x00\x01\x00\x00"
                                 "\x00\x00\x00\x08\x00"
                                 "LEVEL9\x01\x01",
                                 28));
  for (int level = 10; level >= 1; --level) {
    EXPECT_EQ(FieldLine[1], "LEVEL" + std::to_string(level));
    CloseScreen();
  }
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_TRUE(ScreenBytes() == beneath);
  CloseScreen();  // nothing open: nothing happens
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_TRUE(ScreenBytes() == beneath);
}

// The window pictures and form states that cannot be written are kept in memory, so closing a
// window still puts back what lay beneath, and the form beneath a box comes back whole.
TEST_F(WindowStackTest, UnwritableTempDirRestoresFromMemoryAndStaysBalanced) {
  TempDir = "Q:\\";  // no such drive
  WriteFile("FORM.SCR", FormFile());
  FillScreen(2);
  ShowScreenFile("FORM.SCR", 99);
  FieldValue[1] = "VALUE1";
  const std::string form = ScreenBytes();
  const std::string form_line = FieldLine[1];
  const FormStateRecord form_state = FormState;
  std::string text = " Working ";
  MessageBox(text, "", kMessageShowOnly);
  ASSERT_NE(FieldLine[1], form_line) << "the box has entries of its own";
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_EQ(FieldLine[1], form_line) << "the form's entries are back";
  EXPECT_EQ(FieldValue[1], "VALUE1");
  EXPECT_EQ(FormState.Top, form_state.Top);
  EXPECT_EQ(FormState.Right, form_state.Right);
  EXPECT_EQ(FormState.FieldCount, form_state.FieldCount);
  EXPECT_EQ(FormState.LastInput, form_state.LastInput);
  EXPECT_TRUE(ScreenBytes() == form) << "the form beneath the box is back";
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_EQ(Pixel(300, 200), 2) << "what lay beneath the form is back";
  EXPECT_EQ(Pixel(639, 479), 2) << "outside the windows nothing changes";
}

TEST_F(WindowStackTest, DamagedFormStateFileLeavesTheTableAlone) {
  WriteFile("FORM.SCR", FormFile());
  ShowScreenFile("FORM.SCR", 99);
  FieldValue[1] = "VALUE1";
  std::string text = " Working ";
  MessageBox(text, "", kMessageShowOnly);
  const std::string box_line = FieldLine[1];
  const FormStateRecord box_state = FormState;
  WriteFile("TMPSCR02.01", ReadFile("TMPSCR02.01").substr(0, 30));
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_EQ(FieldLine[1], box_line);
  EXPECT_EQ(FormState.Top, box_state.Top);
  EXPECT_EQ(FormState.FieldCount, box_state.FieldCount);
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 0);
}

TEST_F(WindowStackTest, StaleFormStateFileIsNeverRead) {
  // A file left by an earlier box at level 2 is not restored by a level-2 box that could not
  // write its own: the form beneath comes back as that box kept it in memory.
  WriteFile("FORM.SCR", FormFile());
  ShowScreenFile("FORM.SCR", 99);
  std::string text = " Working ";
  MessageBox(text, "", kMessageShowOnly);
  CloseScreen();
  const std::string form_line = FieldLine[1];
  FieldValue[1] = "TYPED SINCE";
  TempDir = "Q:\\";
  MessageBox(text, "", kMessageShowOnly);
  TempDir = "C:\\";
  ASSERT_TRUE(FileExists("TMPSCR02.01"));
  ASSERT_EQ(ReadFile("TMPSCR02.01").find("TYPED SINCE"), std::string::npos);
  CloseScreen();
  EXPECT_EQ(FieldLine[1], form_line);
  EXPECT_EQ(FieldValue[1], "TYPED SINCE") << "not the older file's value";
}

}  // namespace
}  // namespace launchr
