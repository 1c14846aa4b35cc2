#include "launchr/forms/show_screen.h"

#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/window_stack.h"

namespace launchr {
namespace {

using ShowScreenTest = FormsTest;

struct Window {
  int x1{0};
  int y1{0};
  int x2{0};
  int y2{0};
};
Window PixelsOf(int top, int left, int bottom, int right) {
  return {(left - 1) * 8, (top - 1) * 16 + 40, (right - 1) * 8 + 7, (bottom - 1) * 16 + 55};
}

// A form file: header, the body lines it needs (blank), a separator line and the entries.
std::string FormText(const std::string& header, int body_lines, const std::string& separator,
                     std::initializer_list<std::string> entries) {
  std::string text = CrLfLines({header});
  for (int k = 0; k < body_lines; ++k) text += CrLfLines({""});
  text += CrLfLines({separator});
  for (const std::string& entry : entries) text += CrLfLines({entry, ""});
  return text;
}

TEST_F(ShowScreenTest, DrawsFrameBevelsFillAndTitle) {
  // Rows 10 to 15, columns 25 to 56: x1 = 192, x2 = 447. Fill 12, title 4 (white) on bar 1 (8).
  WriteFile("OPT.SCR", FormText(HeaderOf(10, 25, 15, 56, 7, 12, 4, 1, 0, "OPTIONS  "), 4, "", {}));
  FillScreen(9);
  ShowScreenFile("OPT.SCR", 99);
  const Window w = PixelsOf(10, 25, 15, 56);
  ASSERT_EQ(w.x1, 192);
  ASSERT_EQ(w.x2, 447);
  struct Case {
    int x, y, colour;
    const char* what;
  };
  const Case cases[] = {
      {.x = w.x1, .y = w.y1, .colour = 0, .what = "outline top-left"},
      {.x = w.x2, .y = w.y2, .colour = 0, .what = "outline bottom-right"},
      {.x = w.x1 + 1, .y = w.y1 + 1, .colour = 7, .what = "light bevel, top"},
      {.x = w.x1 + 3, .y = w.y2 - 10, .colour = 7, .what = "light bevel, left"},
      {.x = w.x2 - 1, .y = w.y2 - 1, .colour = 4, .what = "dark bevel, bottom-right"},
      {.x = w.x2 - 3, .y = w.y1 + 40, .colour = 4, .what = "dark bevel, right"},
      {.x = w.x1 + 20, .y = w.y2 - 3, .colour = 4, .what = "dark bevel, bottom"},
      {.x = w.x1 + 6, .y = w.y2 - 6, .colour = 12, .what = "fill"},
      {.x = w.x1 + 7, .y = w.y1 + 7, .colour = 8, .what = "title bar"},
      {.x = w.x2 - 7, .y = w.y1 + 23, .colour = 8, .what = "title bar corner"},
      {.x = w.x1 + 6, .y = w.y1 + 24, .colour = 12, .what = "fill below the bar"},
      {.x = w.x1 - 1, .y = w.y1, .colour = 9, .what = "outside"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.what;
  // ' OPTIONS' starts at x = 283: its leading blank sets nothing, the O starts at 291.
  EXPECT_EQ(CountColour(w.x1 + 7, w.y1 + 7, 290, w.y1 + 22, 15), 0);
  EXPECT_GT(CountColour(291, w.y1 + 7, 298, w.y1 + 22, 15), 0);
  EXPECT_GT(CountColour(339, w.y1 + 7, 346, w.y1 + 22, 15), 0) << "the S, last letter";
  EXPECT_EQ(CountColour(347, w.y1 + 7, w.x2 - 7, w.y1 + 22, 15), 0);
}

TEST_F(ShowScreenTest, EmptyTitleDrawsNoTitleBar) {
  WriteFile("PLAIN.SCR", FormText(HeaderOf(10, 25, 15, 56, 7, 12, 4, 1, 0, "    "), 4, "", {}));
  ShowScreenFile("PLAIN.SCR", 99);
  const Window w = PixelsOf(10, 25, 15, 56);
  EXPECT_EQ(CountColour(w.x1 + 6, w.y1 + 6, w.x2 - 6, w.y1 + 24, 12), (w.x2 - w.x1 - 11) * 19);
}

TEST_F(ShowScreenTest, BodyLinesAndSeparatorsUseAbsoluteRows) {
  // Rows 3 to 12; body line 2 is printed in row 5 from column 11 in body colour 6 (14).
  std::string text = CrLfLines({HeaderOf(3, 10, 12, 50, 6, 0, 0, 0, 0, ""), "", " AB", "   "});
  for (int k = 0; k < 5; ++k) text += CrLfLines({""});
  text += CrLfLines({"      X"});
  WriteFile("BODY.SCR", text);
  ShowScreenFile("BODY.SCR", 99);
  EXPECT_EQ(CountColourInCells(5, 11, 1, 14), 0) << "the leading blank prints nothing";
  EXPECT_GT(CountColourInCells(5, 12, 1, 14), 0) << "A";
  EXPECT_GT(CountColourInCells(5, 13, 1, 14), 0) << "B";
  EXPECT_EQ(CountColourInCells(6, 11, 30, 14), 0) << "a line of blanks";
  EXPECT_EQ(CountColourInCells(4, 11, 30, 14), 0) << "an empty line";
  // The separator of row 7: two rows in 7 over two in 4, from x1 + 6 to x2 - 6.
  const Window w = PixelsOf(3, 10, 12, 50);
  const int ys = 6 * 16 + 40;
  for (int d = 6; d <= 9; ++d) {
    const int colour = d <= 7 ? 7 : 4;
    EXPECT_EQ(CountColour(w.x1 + 6, ys + d, w.x2 - 6, ys + d, colour), w.x2 - w.x1 - 11) << d;
  }
  EXPECT_EQ(Pixel(w.x1 + 20, ys + 5), 0);
  EXPECT_EQ(Pixel(w.x1 + 20, ys + 10), 0);
}

TEST_F(ShowScreenTest, LoadsEntriesAndSetsFormState) {
  const std::string button = "2" + Columns(11, 2) + "32 0 5 89  0  5  5  00  00N  0   0[Yes]";
  WriteFile("TWO.SCR", FormText(HeaderOf(5, 10, 12, 50, 7, 0, 0, 0, 4, ""), 6, "",
                                {FieldLineOf(InputField(6, 20, 10, 10)),
                                 FieldLineOf(InputField(7, 20, 10, 10)), button, "9 other"}));
  FieldValue[1] = "stale";
  FieldValue[5] = "untouched";
  ShowScreenFile("TWO.SCR", 99);
  EXPECT_EQ(FormState.Top, 5);
  EXPECT_EQ(FormState.Left, 10);
  EXPECT_EQ(FormState.Bottom, 12);
  EXPECT_EQ(FormState.Right, 50);
  EXPECT_EQ(FormState.HeaderDigit, 4);
  EXPECT_EQ(FormState.FirstInput, 1);
  EXPECT_EQ(FormState.LastInput, 2);
  EXPECT_EQ(FormState.FieldCount, 4);
  EXPECT_EQ(FormState.ShownGroup, 0);
  EXPECT_EQ(FieldLine[3], button);
  EXPECT_EQ(FieldLine[4], "9 other");
  EXPECT_EQ(FieldValue[1], "");
  EXPECT_EQ(FieldValue[5], "untouched");
  // The group-0 button is on the screen: face 5 around ' Yes '.
  EXPECT_GT(CountColourInCells(11, 32, 5, 5), 0);
}

TEST_F(ShowScreenTest, KeepLimitsTheEntriesSavedForTheFormBeneath) {
  ShowScreenHeader(HeaderOf(2, 2, 20, 70, 7, 1, 0, 0, 0, ""), 0);
  for (int i = 1; i <= 4; ++i) FieldLine[i] = "L" + std::to_string(i);
  FormState.FieldCount = 4;
  WriteFile("TWO.SCR",
            FormText(HeaderOf(5, 10, 8, 50, 7, 0, 0, 0, 0, ""), 2, "", {"1a", "1b", "2c"}));
  struct Case {
    int keep;
    std::string kept;
  };
  const Case cases[] = {{99, std::string("L1\x01\x01L2\x01\x01L3\x01\x01")},
                        {2, std::string("L1\x01\x01L2\x01\x01")},
                        {0, ""}};
  for (const Case& c : cases) {
    ShowScreenFile("TWO.SCR", c.keep);
    const std::string bytes = ReadFile("TMPSCR02.01");
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(20), c.kept) << c.keep;
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 4) << "FieldCount of the form beneath";
    CloseScreen();
    EXPECT_EQ(FieldLine[4], "L4");
  }
}

TEST_F(ShowScreenTest, MergeIntoMask) {
  struct Case {
    const char* mask;
    char placeholder;
    const char* value;
    bool right;
    const char* shown;
  };
  const Case cases[] = {
      {.mask = "###.##", .placeholder = '#', .value = "1250", .right = true, .shown = " 12.50"},
      {.mask = "###.##", .placeholder = '#', .value = "1250", .right = false, .shown = "125.0 "},
      {.mask = "##/##/##",
       .placeholder = '#',
       .value = "120594",
       .right = false,
       .shown = "12/05/94"},
      {.mask = "##/##/##",
       .placeholder = '#',
       .value = "1205",
       .right = false,
       .shown = "12/05/  "},
      {.mask = "##/##/##",
       .placeholder = '#',
       .value = "12059499",
       .right = false,
       .shown = "12/05/94"},
      {.mask = "###", .placeholder = '#', .value = "12345", .right = true, .shown = "345"},
      {.mask = "###", .placeholder = '#', .value = "", .right = true, .shown = "   "},
      {.mask = "(###)", .placeholder = '#', .value = "7", .right = true, .shown = "(  7)"},
      {.mask = "          ",
       .placeholder = ' ',
       .value = "ABCDEFGHIJKLMNO",
       .right = false,
       .shown = "ABCDEFGHIJ"},
      {.mask = "          ",
       .placeholder = ' ',
       .value = "ABCDEFGHIJKLMNO",
       .right = true,
       .shown = "FGHIJKLMNO"},
      {.mask = "", .placeholder = '#', .value = "ABC", .right = false, .shown = ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MergeIntoMask(c.mask, c.placeholder, c.value, c.right), c.shown)
        << c.mask << " " << c.value << (c.right ? " right" : " left");
}

class ShowFieldsTest : public FormsTest {
 protected:
  // One input field in row 8, column 20 of an open form; foreground 4 (15) on 0.
  void OpenWith(FieldSpec f) {
    f.row = 8;
    f.column = 20;
    f.fg = 4;
    f.bg = 0;
    ShowScreenHeader(HeaderOf(5, 10, 12, 60, 7, 12, 0, 0, 0, ""), 1);
    FieldLine[1] = FieldLineOf(f);
    FormState.LastInput = 1;
    FormState.FieldCount = 1;
  }
  // Text pixels in the cells of the field.
  int TextPixels(int cells) { return CountColourInCells(8, 20, cells, 15); }
};

TEST_F(ShowFieldsTest, FieldWithoutMaskShowsItsFirstWidthCharacters) {
  FieldSpec f = InputField(0, 0, 10, 30);
  f.placeholder = ' ';
  OpenWith(f);
  FieldValue[1] = "ABCDEFGHIJKLMNO";
  ShowFields(0, 0);
  EXPECT_GT(CountColourInCells(8, 29, 1, 15), 0) << "J, the tenth character";
  EXPECT_EQ(CountColourInCells(8, 30, 6, 15), 0) << "nothing beyond the width";
  // The flat frame: field background 0 inside, black edges at x - 1 and x + 80.
  EXPECT_EQ(Pixel(19 * 8 - 1, 8 * 16 + 30), 0);
  EXPECT_EQ(Pixel(19 * 8 + 80, 8 * 16 + 30), 0);
}

TEST_F(ShowFieldsTest, ProtectedHiddenFieldsShowTheirValueOnlyWhenOpened) {
  struct Case {
    int password_state;
    const char* master;
    const char* accepted;
    bool shown;
  };
  const Case cases[] = {
      {.password_state = kProtectionInForce, .master = "MASTER", .accepted = "", .shown = false},
      {.password_state = kPromptOnScreen, .master = "MASTER", .accepted = "", .shown = false},
      {.password_state = kPasswordGiven, .master = "MASTER", .accepted = "", .shown = true},
      {.password_state = kProtectionInForce,
       .master = "MASTER",
       .accepted = "MASTER",
       .shown = true},
      {.password_state = kProtectionInForce,
       .master = "MASTER",
       .accepted = "OTHER",
       .shown = false},
      {.password_state = kProtectionInForce,
       .master = "OTHER",
       .accepted = "OTHER",
       .shown = true}};
  for (const Case& c : cases) {
    ResetFormEngine();
    FieldSpec f = InputField(0, 0, 8, 8);
    f.protection = 'P';
    OpenWith(f);
    PasswordState = c.password_state;
    MasterPassword = c.master;
    SetAcceptedPasswords(c.accepted, "");
    FieldValue[1] = "SECRET";
    ShowFields(1, 1);
    EXPECT_EQ(TextPixels(8) > 0, c.shown) << c.password_state << " " << c.accepted;
    // The field's frame is drawn either way.
    EXPECT_EQ(Pixel(19 * 8 - 1, 8 * 16 + 30), 0);
  }
}

TEST_F(ShowFieldsTest, OtherProtectionsStillShowTheValue) {
  FieldSpec f = InputField(0, 0, 8, 8);
  f.protection = 'X';
  OpenWith(f);
  FieldValue[1] = "SHOWN";
  ShowFields(0, 0);
  EXPECT_GT(TextPixels(5), 0);
}

TEST_F(ShowFieldsTest, CheckBoxesAndRadioButtons) {
  struct Case {
    char kind;
    const char* value;
    bool marked;
  };
  const Case cases[] = {{.kind = 'C', .value = "X", .marked = true},
                        {.kind = 'C', .value = "", .marked = false},
                        {.kind = '3', .value = "X", .marked = true},
                        {.kind = '3', .value = "", .marked = false}};
  for (const Case& c : cases) {
    ResetFormEngine();
    FieldSpec f = InputField(0, 0, 2, 1);
    f.kind = c.kind;
    OpenWith(f);
    FieldValue[1] = c.value;
    ShowFields(0, 0);
    EXPECT_EQ(CountColourInCells(8, 20, 2, 15) > 0, c.marked) << c.kind << c.value;
  }
}

TEST_F(ShowScreenTest, ButtonGroupsSwapAndGroupZeroStays) {
  auto button = [](int column, int bg, int group, const char* caption) {
    FieldSpec f;
    f.type = '2';
    f.row = 10;
    f.column = column;
    f.bg = bg;
    f.caret_or_group = group;
    f.tail = caption;
    return FieldLineOf(f);
  };
  WriteFile("BTN.SCR", FormText(HeaderOf(5, 5, 12, 70, 7, 0, 0, 0, 0, ""), 6, "",
                                {button(10, 12, 0, "[Zero]"), button(30, 12, 1, "[One]"),
                                 button(50, 6, 2, "[Two]")}));
  ShowScreenFile("BTN.SCR", 99);
  const int face = 5;
  EXPECT_GT(CountColourInCells(10, 10, 6, face), 0);
  EXPECT_EQ(CountColourInCells(10, 30, 5, face), 0);
  ShowButtonGroup(1);
  EXPECT_EQ(FormState.ShownGroup, 1);
  EXPECT_GT(CountColourInCells(10, 10, 6, face), 0) << "group 0 stays";
  EXPECT_GT(CountColourInCells(10, 30, 5, face), 0);
  ShowButtonGroup(2);
  EXPECT_EQ(FormState.ShownGroup, 2);
  EXPECT_GT(CountColourInCells(10, 10, 6, face), 0) << "group 0 stays";
  // Group 1 is erased with its own background, 12, frame included.
  const int x = 29 * 8, y = 9 * 16 + 40;
  EXPECT_EQ(CountColour(x - 3, y - 3, x + 8 * 5 + 2, y + 18, 12), (8 * 5 + 6) * 22);
  EXPECT_GT(CountColourInCells(10, 50, 5, face), 0);
  // Black caption text inside the face.
  EXPECT_GT(CountColourInCells(10, 51, 3, 0), 0);
}

TEST_F(ShowScreenTest, MissingFileDrawsNothingAndKeepsTheFormBeneath) {
  FillScreen(3);
  ShowScreenHeader(HeaderOf(5, 10, 12, 50, 7, 1, 0, 0, 0, ""), 0);
  for (int i = 1; i <= 90; ++i) FieldValue[i] = "V" + std::to_string(i);
  FieldLine[1] = "1 form";
  FormState.LastInput = 1;
  FormState.FieldCount = 1;
  const std::string screen = ScreenBytes();

  ShowScreenFile("NONE.SCR", 99);
  EXPECT_EQ(ScreenLevel, 2);
  EXPECT_EQ(FormState.FieldCount, 0);
  EXPECT_EQ(FormState.LastInput, 0);
  EXPECT_TRUE(ScreenBytes() == screen);
  FieldValue[1] = "caller";
  FieldValue[90] = "caller";
  ShowFields(0, 0);
  ShowButtonGroup(0);
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_TRUE(ScreenBytes() == screen);
  EXPECT_EQ(FieldValue[1], "V1");
  EXPECT_EQ(FieldValue[90], "V90");
  EXPECT_EQ(FieldLine[1], "1 form");
  EXPECT_EQ(FormState.Top, 5);
  EXPECT_EQ(FormState.FieldCount, 1);
}

TEST_F(ShowScreenTest, FileEndingInTheBodyDrawsTheWindowAndClosesCleanly) {
  FillScreen(3);
  for (int i = 0; i < 4; ++i) platform::Pc().video.planes[i][0] &= 0x7F;
  const std::string beneath = ScreenBytes();
  ShowScreenHeader(HeaderOf(2, 2, 20, 70, 7, 1, 0, 0, 0, ""), 0);
  FieldLine[1] = "1 form";
  FieldValue[1] = "V1";
  WriteFile("CUT.SCR", CrLfLines({HeaderOf(5, 10, 12, 50, 7, 12, 0, 0, 0, ""), " Half"}));
  ShowScreenFile("CUT.SCR", 99);
  EXPECT_EQ(ScreenLevel, 2);
  EXPECT_EQ(FormState.FieldCount, 0);
  EXPECT_EQ(Pixel(10 * 8, 6 * 16 + 40), 12) << "the window is drawn";
  FieldValue[1] = "caller";
  CloseScreen();
  EXPECT_EQ(FieldValue[1], "V1");
  EXPECT_EQ(FieldLine[1], "1 form");
  CloseScreen();
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_TRUE(ScreenBytes() == beneath);
}

TEST_F(ShowScreenTest, GarbageFilesNeverCrash) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string many = FormText(HeaderOf(5, 10, 7, 50, 7, 0, 0, 0, 0, ""), 1, "X", {});
  for (int i = 1; i <= 120; ++i) many += CrLfLines({"1" + Columns(i % 30, 2) + " 5", ""});
  const Case cases[] = {
      {"binary", std::string("\x00\xff\x01\x1a\r\n\x80\x80", 8)},
      {"huge numbers", CrLfLines({"99999999999999999999", "X"})},
      {"negative rows", CrLfLines({"-5-5-1-1", "a", "X", "1-9-9-9-9-99-99", ""})},
      {"whole screen and beyond", CrLfLines({" 1 13080", "X", "2-1-1 0 5", "[", "2 0 0", "[]"})},
      {"more than ninety entries", many},
  };
  for (const Case& c : cases) {
    WriteFile("BAD.SCR", c.bytes);
    ShowScreenFile("BAD.SCR", 99);
    EXPECT_EQ(ScreenLevel, 1) << c.what;
    EXPECT_LE(FormState.FieldCount, 90) << c.what;
    ShowFields(0, 0);
    ShowButtonGroup(1);
    ShowButtonGroup(0);
    CloseScreen();
    EXPECT_EQ(ScreenLevel, 0) << c.what;
  }
  EXPECT_EQ(FormState.FieldCount, 90);
  EXPECT_EQ(FormState.LastInput, 90);
}

}  // namespace
}  // namespace launchr
