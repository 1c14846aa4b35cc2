// The form input engine driven key by key through the real RunForm loop, with keys typed into the
// private PC.
#include "launchr/forms/run_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_dialog.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/install_data.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "platform/testing/test_waits.h"

namespace launchr {
namespace {

// An input field in the columns of a screen-definition file.
struct FieldDef {
  // Row and column count from 1; cell (5, 10) starts at pixel x = 72, y = 104.
  int row{5};
  int column{10};
  int fg{0};
  int bg{15};
  // Cells on the screen, which may be fewer than `max_length`, the characters of the value; the
  // field then scrolls.
  int width{10};
  int max_length{10};
  // 'Y', 'L', 'A', 'N' and 'F' select the characters taken, 'C' is a check box, and a digit is a
  // radio button, with the digit naming its group.
  char kind{'A'};
  char placeholder{'#'};
  bool auto_advance{false};
  int caret{1};
  bool right{false};
  // 'N' is open to typing at any time; 'P', 'Y' and a blank are closed while protection is in
  // force.
  char protection{'N'};
  // Each `placeholder` in it takes one character of the value; the rest is only shown.
  std::string mask;
  std::string help;
};

std::string LineOf(const FieldDef& f) {
  // The columns are fixed, so the order and widths here must match what the form engine reads: 9
  // characters up to the colours, 6 for two zeros, width and maximum length at 15 and 18, kind at
  // 21, right alignment at 28, protection at 29 and the mask from 37 on, counted from 0. The help
  // name follows the mask after a comma.
  std::string line = "1" + Columns(f.row, 2) + Columns(f.column, 2) + Columns(f.fg, 2) +
                     Columns(f.bg, 2) + "  0  0" + Columns(f.width, 3) + Columns(f.max_length, 3) +
                     f.kind + f.placeholder + '0' + (f.auto_advance ? '1' : '0') +
                     Columns(f.caret, 3) + (f.right ? '1' : '0') + f.protection + "0000000" +
                     f.mask;
  if (!f.help.empty()) line += "," + f.help;
  return line;
}

// Fields made this way share row 5 and column 10, so a test that looks at several has to move them
// apart.
FieldDef Field(int width, int max_length) {
  FieldDef f;
  f.width = width;
  f.max_length = max_length;
  return f;
}

FieldDef KindField(char kind, bool right = false, const std::string& mask = "") {
  FieldDef f;
  f.kind = kind;
  f.right = right;
  f.mask = mask;
  return f;
}

// A row's 16 pixel lines across the whole screen, as plane bytes.
std::string RowBand(int row) {
  const auto& video = platform::Pc().video;
  std::string bytes;
  // First pixel line of the text row. The planes are read one after the other, so two bands taken
  // at different moments can be compared byte by byte.
  const int y = (row - 1) * 16 + 40;
  for (int p = 0; p < 4; ++p) {
    const auto* plane = reinterpret_cast<const char*>(&video.planes[p][0]);
    bytes.append(plane + y * platform::kPlaneBytesPerRow, 16 * platform::kPlaneBytesPerRow);
  }
  return bytes;
}

// Differs from the colours the fields are drawn in, so a field drawn too wide or not cleaned up
// shows against it.
constexpr int kBackdrop = 9;

// Drives RunForm over a field table that the tests write directly. Level 1 is already taken by a
// small form in the corner, so a ScreenLevel of 1 means that everything opened on top has been
// closed again.
class RunFormTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    platform::TestSetClock(2026, 3, 14, 10, 0, 0);
    // The fields belong to a form of level 1, as every form opened by a screen does, so that
    // the forms opened over it give its table back.
    ShowScreenHeader(HeaderOf(22, 60, 24, 75, 0, 15, 0, 0, 0, ""), kFieldEntries);
    FillScreen(kBackdrop);
  }

  // Table entries count from 1, so fields[0] becomes field 1. Values are emptied; a test sets its
  // starting value after this call. Entries beyond the new fields keep their old contents and are
  // kept out by the counts below.
  void SetForm(const std::vector<FieldDef>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
      FieldLine[i + 1] = LineOf(fields[i]);
      FieldValue[i + 1].clear();
    }
    FormState.FirstInput = 1;
    FormState.LastInput = static_cast<int16_t>(fields.size());
    FormState.FieldCount = static_cast<int16_t>(fields.size());
  }

  // Runs field `index` with the keys; the key that ended RunForm.
  std::string Run(int index, const std::vector<std::string>& keys, int hide = 0) {
    KeyFeeder feeder(keys);
    std::string key;
    RunForm(index, key, hide);
    return key;
  }

  // Running count of tones, not reset between cases, so tests compare differences.
  static uint32_t Beeps() { return platform::Pc().speaker.tone_count.load(); }

  // The field row as it stands must be what DrawField draws for `text` in the field's own
  // colours, flat, `width` characters wide, on the backdrop.
  void ExpectRowShows(const FieldDef& f, int width, const std::string& text) {
    // Taken first, because drawing the expected field wipes the screen. Afterwards the screen
    // holds only that expected drawing, so a test that goes on fills it again before its next run.
    const std::string actual = RowBand(f.row);
    FillScreen(kBackdrop);
    DrawField(f.row, f.column, width, MapFormColour(f.fg), MapFormColour(f.bg), text, 3, 0);
    EXPECT_TRUE(actual == RowBand(f.row)) << "expected the field to show '" << text << "'";
  }

  void CopyInstallFile(const std::string& name) {
    std::filesystem::copy_file(InstallDataFile(name), dir_ / name);
  }
};

// ---- NextField ---------------------------------------------------------------------------------

TEST_F(RunFormTest, NextFieldFollowsTheMaskAndWraps) {
  SetForm({Field(5, 5), Field(5, 5), Field(5, 5), Field(5, 5)});
  struct Case {
    std::string mask;
    int from;
    std::string key;
    int to;
  };
  // Character n of the mask stands for field n, and X lets it be entered. Tab, Down and Enter look
  // forward, Shift+Tab and Up backward, past the blanks and around the ends: with "XX X", Tab from
  // 2 skips 3 and lands on 4, and from 4 wraps to 1. Other keys, and a mask without an X, leave
  // the index as it is.
  const Case cases[] = {
      {.mask = "XX X", .from = 2, .key = kTabKey, .to = 4},
      {.mask = "XX X", .from = 4, .key = kTabKey, .to = 1},
      {.mask = "XX X", .from = 1, .key = kShiftTabKey, .to = 4},
      {.mask = "XX X", .from = 4, .key = kUpKey, .to = 2},
      {.mask = "XX X", .from = 2, .key = kDownKey, .to = 4},
      {.mask = "XX X", .from = 2, .key = kEnterKey, .to = 4},
      {.mask = "XX X", .from = 2, .key = kF10Key, .to = 2},
      {.mask = "XX X", .from = 2, .key = kEscKey, .to = 2},
      {.mask = "XX X", .from = 2, .key = "A", .to = 2},
      {.mask = " X  ", .from = 2, .key = kTabKey, .to = 2},
      {.mask = "    ", .from = 3, .key = kTabKey, .to = 3},
      {.mask = "XXXX", .from = 4, .key = kDownKey, .to = 1},
      {.mask = "XXXX", .from = 1, .key = kUpKey, .to = 4},
      {.mask = "X", .from = 1, .key = kTabKey, .to = 1},
      {.mask = "", .from = 2, .key = kShiftTabKey, .to = 2},
  };
  for (const Case& c : cases) {
    int index = c.from;
    NextField(index, c.key, c.mask);
    EXPECT_EQ(index, c.to) << "mask '" << c.mask << "' from " << c.from;
  }
}

// ---- the form dialog ---------------------------------------------------------------------------

// What the dialog's hooks saw, for the cases below (the hooks are plain procedures).
int DialogF2Keys = 0;
// What OnlyLaterFieldsPass answers for field 1; a global because the hook receives nothing but the
// field number.
bool FirstFieldPasses = true;

// True means the key has been dealt with, and the dialog goes on in the field set here.
bool TakeF2(int& field, const std::string& key) {
  if (!IsExtendedKey(key, kScanF2)) return false;
  ++DialogF2Keys;
  field = 3;
  return true;
}

// Fields 2 and up pass in any case; a field that does not pass keeps F10 from saving and Tab from
// moving on.
bool OnlyLaterFieldsPass(int field) {
  return field != 1 || FirstFieldPasses;
}

TEST_F(RunFormTest, FormDialogEndsOnEscOrF10AndLetsTheScreenTakeItsKeys) {
  SetForm({Field(5, 5), Field(6, 5), Field(7, 5)});
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool with_hooks;
    bool first_passes;
    FormDialogEnd end;
    int field;
    int f2_keys;
  };
  // In the last case F10 and Tab are both held back by field 1, and only Esc, which needs no
  // passing field, ends the dialog.
  const Case cases[] = {
      {.name = "Esc leaves at once",
       .keys = {kEscKey},
       .with_hooks = false,
       .first_passes = true,
       .end = FormDialogEnd::kCancelled,
       .field = 1,
       .f2_keys = 0},
      {.name = "Tab moves on, F10 saves",
       .keys = {kTabKey, kF10Key},
       .with_hooks = false,
       .first_passes = true,
       .end = FormDialogEnd::kSaved,
       .field = 2,
       .f2_keys = 0},
      {.name = "the screen takes F2 and moves the field",
       .keys = {Ext(kScanF2), kF10Key},
       .with_hooks = true,
       .first_passes = true,
       .end = FormDialogEnd::kSaved,
       .field = 3,
       .f2_keys = 1},
      {.name = "a field that does not pass holds F10 and Tab",
       .keys = {kF10Key, kTabKey, kEscKey},
       .with_hooks = true,
       .first_passes = false,
       .end = FormDialogEnd::kCancelled,
       .field = 1,
       .f2_keys = 0},
  };
  for (const Case& c : cases) {
    // The hooks keep their state in globals, so each case has to set both.
    DialogF2Keys = 0;
    FirstFieldPasses = c.first_passes;
    FormDialog dialog{.field_mask = OpenFieldMask(3)};
    if (c.with_hooks) {
      dialog.screen_key = TakeF2;
      dialog.field_passes = OnlyLaterFieldsPass;
    }
    KeyFeeder feeder(c.keys);
    EXPECT_EQ(RunFormDialog(dialog), c.end) << c.name;
    EXPECT_EQ(dialog.field, c.field) << c.name;
    EXPECT_EQ(DialogF2Keys, c.f2_keys) << c.name;
    EXPECT_TRUE(feeder.AllTaken()) << c.name;
  }
}

// ---- waiting without a field -------------------------------------------------------------------

TEST_F(RunFormTest, WithoutAFieldOnlyAKeyIsAwaitedAndNothingIsDrawn) {
  CopyInstallFile("password.scr");
  SetAcceptedPasswords("OPEN", "OPEN");
  // Region copies mark the pixel (0, 0) black, as they always do.
  PlotPoint(0, 0, 0);
  const std::string before = ScreenBytes();
  // Ctrl+C opens the calculator (left with Esc), Ctrl+P the prompt (left with Esc); both are
  // consumed, and F1 comes back because there is no field help.
  EXPECT_EQ(Run(0, {kCtrlCKey, kEscKey, kCtrlPKey, kEscKey, kF1Key}), kF1Key);
  EXPECT_TRUE(ScreenBytes() == before);
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_EQ(PasswordState, 0);
}

TEST_F(RunFormTest, CtrlPIsAnOrdinaryKeyOnceProtectionIsOpen) {
  struct Case {
    int password_state;
    std::string first_accepted;
  };
  // Ctrl+P comes back to the caller in state 2, where the password has been given, and in state 1,
  // where the prompt is up already. In state 0 it normally opens the prompt; there the first
  // accepted password alone makes the difference.
  const Case cases[] = {{2, "OPEN"}, {0, "VURA"}, {1, "OPEN"}};
  for (const Case& c : cases) {
    PasswordState = c.password_state;
    SetAcceptedPasswords(c.first_accepted, "OPEN");
    EXPECT_EQ(Run(0, {kCtrlPKey}), kCtrlPKey) << "state " << c.password_state;
  }
}

TEST_F(RunFormTest, TheMasterPasswordComesFromItsSetting) {
  MasterPassword = "BOSS";
  SetAcceptedPasswords("BOSS", "BOSS");
  EXPECT_EQ(Run(0, {kCtrlPKey}), kCtrlPKey);
  SetForm({KindField('A')});
  // Index 29 of the line is the protection; see LineOf. The field is marked as closed, yet the Z
  // replaces the H, because the accepted password equals MasterPassword.
  FieldLine[1][29] = 'P';
  FieldValue[1] = "HIDDEN";
  EXPECT_EQ(Run(1, Keys({Chars("Z"), {kTabKey}})), kTabKey);
  EXPECT_EQ(FieldValue[1], "ZIDDEN");
}

// ---- kinds -------------------------------------------------------------------------------------

TEST_F(RunFormTest, EachKindTakesItsCharactersAndRefusesOthersWithABeep) {
  struct Case {
    char kind;
    bool right;
    std::string typed;
    std::string stored;
    uint32_t beeps;
  };
  // A refused character beeps and leaves the value alone; an accepted letter is stored as a
  // capital. A left-aligned 'F' takes digits only, so 4.5 becomes 45 with one beep. A
  // right-aligned 'F' also takes a minus typed last and puts it in front: "12-" is stored as -12.
  // The kinds ' ' and 'Q' behave as text does.
  const Case cases[] = {
      {.kind = 'Y', .right = false, .typed = "yY", .stored = "Y", .beeps = 1},
      {.kind = 'Y', .right = false, .typed = "NAy", .stored = "N", .beeps = 2},
      {.kind = 'L', .right = false, .typed = "aA", .stored = "A", .beeps = 1},
      {.kind = 'L', .right = false, .typed = "Z9-", .stored = "Z", .beeps = 2},
      {.kind = 'A', .right = false, .typed = "a", .stored = "A", .beeps = 0},
      {.kind = 'A', .right = false, .typed = "a1%z", .stored = "A1%Z", .beeps = 0},
      {.kind = 'N', .right = false, .typed = "-1.5x", .stored = "-1.5", .beeps = 1},
      {.kind = 'N', .right = false, .typed = "+7e", .stored = "+7", .beeps = 1},
      {.kind = 'F', .right = false, .typed = "12-3", .stored = "123", .beeps = 1},
      {.kind = 'F', .right = false, .typed = "4.5", .stored = "45", .beeps = 1},
      {.kind = 'F', .right = true, .typed = "12-", .stored = "-12", .beeps = 0},
      {.kind = ' ', .right = false, .typed = "a b", .stored = "A B", .beeps = 0},
      {.kind = 'Q', .right = false, .typed = "q", .stored = "Q", .beeps = 0},
  };
  for (const Case& c : cases) {
    SetForm({KindField(c.kind, c.right)});
    const uint32_t beeps = Beeps();
    EXPECT_EQ(Run(1, Keys({Chars(c.typed), {kTabKey}})), kTabKey);
    EXPECT_EQ(FieldValue[1], c.stored) << "kind '" << c.kind << "' typed '" << c.typed << "'";
    EXPECT_EQ(Beeps() - beeps, c.beeps) << "kind '" << c.kind << "' typed '" << c.typed << "'";
  }
  // The refusal beep is the input-error tone.
  const auto& tone = platform::Pc().speaker.log[(Beeps() - 1) % platform::kToneLogSlots];
  // The log is a ring: the count less one, modulo its slots, is the latest tone. At least one beep
  // has to have sounded, as the cases above ensure.
  EXPECT_EQ(tone.frequency_hz, 400u);
}

// ---- left-aligned text -------------------------------------------------------------------------

TEST_F(RunFormTest, AFullFieldAdvancesByItselfOnlyWithAutoAdvance) {
  struct Case {
    bool auto_advance;
    std::string key;
    std::string stored;
    int keys_left;
  };
  // Seven keys go to five places. With auto-advance the E fills the field, Enter is reported
  // although it was not typed, and F and Tab stay queued. Without it the caret stays on the last
  // place, F replaces E, and Tab ends the field.
  const Case cases[] = {{.auto_advance = true, .key = kEnterKey, .stored = "ABCDE", .keys_left = 2},
                        {.auto_advance = false, .key = kTabKey, .stored = "ABCDF", .keys_left = 0}};
  for (const Case& c : cases) {
    FieldDef f = Field(5, 5);
    f.auto_advance = c.auto_advance;
    SetForm({f});
    {
      KeyFeeder feeder(Keys({Chars("ABCDEF"), {kTabKey}}));
      // All seven keys must be queued before the field starts; otherwise the number left over
      // would depend on how fast the feeder is.
      ASSERT_TRUE(platform::TestWaitFor([] { return platform::KeyboardWaiting() == 7; }));
      std::string key;
      RunForm(1, key, 0);
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(platform::KeyboardWaiting(), c.keys_left);
    }
    EXPECT_EQ(FieldValue[1], c.stored);
    platform::KeyboardDiscard();
  }
}

TEST_F(RunFormTest, ALongFieldScrollsWithTheCaretAndHomeScrollsBack) {
  const FieldDef f = Field(10, 30);
  SetForm({f});
  Run(1, Keys({Chars("ABCDEFGHIJKL"), {kTabKey}}));
  EXPECT_EQ(FieldValue[1], "ABCDEFGHIJKL");
  // Scrolled by three: characters 4 to 12 and the caret's blank cell.
  ExpectRowShows(f, 10, "DEFGHIJKL");

  FillScreen(kBackdrop);
  FieldValue[1].clear();
  Run(1, Keys({Chars("ABCDEFGHIJKL"), {kHomeKey, kTabKey}}));
  ExpectRowShows(f, 10, "ABCDEFGHIJ");

  FillScreen(kBackdrop);
  Run(1, {kEndKey, kTabKey});
  ExpectRowShows(f, 10, "DEFGHIJKL");
}

TEST_F(RunFormTest, EditingKeysOfALeftAlignedField) {
  struct Case {
    std::vector<std::string> keys;
    std::string stored;
  };
  // The caret starts on A, and typing replaces what it stands on. End goes behind the F, so two
  // Lefts lead to E and x gives ABCDXF. Ctrl+End deletes from the caret to the end; Left at the
  // start and Right behind the last character do not move.
  const Case cases[] = {
      {{kRightKey, kRightKey, kDelKey}, "ABDEF"},
      {{kDelKey, kDelKey}, "CDEF"},
      {{kEndKey, kBackspaceKey}, "ABCDE"},
      {{kBackspaceKey}, "ABCDEF"},  // nothing before the caret
      {{kRightKey, kRightKey, kCtrlEndKey}, "AB"},
      {{kCtrlEndKey}, ""},
      {{kEndKey, kLeftKey, kLeftKey, "x"}, "ABCDXF"},
      {{kEndKey, kHomeKey, "x"}, "XBCDEF"},
      {{kEndKey, "x", "y"}, "ABCDEFXY"},
      {{kRightKey, Ext(82), "z"}, "AZCDEF"},  // Insert only toggles the keyboard's state
      {{kLeftKey, "q"}, "QBCDEF"},
      {{kEndKey, kRightKey, kRightKey, "w"}, "ABCDEFW"},
  };
  for (const Case& c : cases) {
    SetForm({Field(10, 10)});
    FieldValue[1] = "ABCDEF";
    std::vector<std::string> keys = c.keys;
    keys.push_back(kTabKey);
    EXPECT_EQ(Run(1, keys), kTabKey);
    EXPECT_EQ(FieldValue[1], c.stored) << "case ending '" << c.stored << "'";
  }
}

TEST_F(RunFormTest, ACaretStartBeyondTheValuePadsItWithBlanks) {
  FieldDef f = Field(10, 10);
  f.caret = 4;
  SetForm({f});
  // The caret starts at place 4 but the value has two characters, so a blank fills place 3.
  FieldValue[1] = "AB";
  Run(1, Keys({Chars("xy"), {kTabKey}}));
  // Leading blanks go when the field is left.
  EXPECT_EQ(FieldValue[1], "AB XY");
}

TEST_F(RunFormTest, AMaskedLeftAlignedFieldFillsItsPlaceholders) {
  const FieldDef f = KindField('F', false, "##/##/##");
  SetForm({f});
  // Six digits are typed and stored; the two slashes exist only on the screen, where the mask
  // makes the field 8 cells wide and not 10.
  Run(1, Keys({Chars("120594"), {kTabKey}}));
  EXPECT_EQ(FieldValue[1], "120594");
  ExpectRowShows(f, 8, "12/05/94");
}

TEST_F(RunFormTest, TheValueStaysWithinItsMaximumLength) {
  // Wider than long: the caret can go past the third place into the unused cells. In a field of
  // width 5 and length 5 it stays on the last place, and typing there replaces the character.
  FieldDef f = Field(10, 3);
  SetForm({f});
  const uint32_t beeps = Beeps();
  Run(1, Keys({Chars("ABCDE"), {kTabKey}}));
  // The caret moves past the last place, where nothing more is taken; too long is no error.
  EXPECT_EQ(FieldValue[1], "ABC");
  EXPECT_EQ(Beeps(), beeps);
  ExpectRowShows(f, 3, "ABC");
}

// ---- right-aligned figures ---------------------------------------------------------------------

TEST_F(RunFormTest, ARightAlignedFigureFieldFillsFromTheRight) {
  // The mask shows six cells, of which five take characters of the value: the point is not stored.
  FieldDef f = KindField('F', true, "###.##");
  f.max_length = 5;
  f.width = 6;
  SetForm({f});
  struct Step {
    std::vector<std::string> keys;
    std::string stored;
    std::string shown;
  };
  // The steps build on each other: the value is not reset between them, so their order matters.
  // Each digit pushes the others left through the mask, 12 to 125 showing 1.25. A minus switches
  // the sign on and off, and it takes a place: -1250 has five characters, but 12567 is full, so
  // there the minus is not taken. Del and Ctrl+End empty the whole field.
  const Step steps[] = {
      {.keys = {"1"}, .stored = "1", .shown = "   . 1"},
      {.keys = {"2"}, .stored = "12", .shown = "   .12"},
      {.keys = {"5"}, .stored = "125", .shown = "  1.25"},
      {.keys = {"0"}, .stored = "1250", .shown = " 12.50"},
      {.keys = {"-"}, .stored = "-1250", .shown = "-12.50"},
      {.keys = {"-"}, .stored = "1250", .shown = " 12.50"},
      {.keys = {kBackspaceKey}, .stored = "125", .shown = "  1.25"},
      {.keys = {kLeftKey, kHomeKey, kRightKey, kEndKey}, .stored = "125", .shown = "  1.25"},
      // the sixth character does not fit
      {.keys = {"6", "7", "8"}, .stored = "12567", .shown = "125.67"},
      {.keys = {"-"}, .stored = "12567", .shown = "125.67"},
      {.keys = {kDelKey}, .stored = "", .shown = "   ."},
      {.keys = {"4", "2", kCtrlEndKey}, .stored = "", .shown = "   ."},
  };
  for (const Step& s : steps) {
    FillScreen(kBackdrop);
    std::vector<std::string> keys = s.keys;
    keys.push_back(kTabKey);
    Run(1, keys);
    EXPECT_EQ(FieldValue[1], s.stored);
    ExpectRowShows(f, 6, TrimTrailingBlanks(s.shown));
  }
}

TEST_F(RunFormTest, ARightAlignedFieldDropsLeadingBlanksAndTypesAtItsEnd) {
  FieldDef f = KindField('A', true);
  f.max_length = 6;
  SetForm({f});
  FieldValue[1] = "  AB";
  // Home does not move the place of typing in a right-aligned field, so C is added behind AB.
  Run(1, Keys({{kHomeKey}, Chars("c"), {kTabKey}}));
  EXPECT_EQ(FieldValue[1], "ABC");
}

// ---- number fields -----------------------------------------------------------------------------

TEST_F(RunFormTest, ANumberFieldKeepsAtMostTwoDecimalsWhenLeft) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // More than two decimals are rounded, exact halves upward: 0.125 gives .13, while -1.235 gives
  // -1.23. The result loses a leading zero and zeros at its end (2.999 gives 3), but a number that
  // rounding would not change keeps its spelling, as 1.100 does. Text that is no number, 1-2.345,
  // stays too. 1.005 and the 18-digit figure need decimal arithmetic; a double holds neither
  // exactly.
  const Case cases[] = {
      {"3.14159", "3.14"},
      {"2.5", "2.5"},
      {"0.125", ".13"},
      {"0.254", ".25"},
      {"2.999", "3"},
      {"-1.234", "-1.23"},
      {"-1.235", "-1.23"},
      {"1.10", "1.10"},
      {"1.100", "1.100"},
      {"12", "12"},
      {"", ""},
      {"-0.001", "0"},
      {"+1.005", "1.01"},
      {"99.995", "100"},
      {".5", ".5"},
      {"1-2.345", "1-2.345"},
      {"123456789012345678.456", "123456789012345678.46"},
  };
  for (const Case& c : cases) {
    FieldDef f = KindField('N');
    f.width = 25;
    f.max_length = 25;
    SetForm({f});
    Run(1, Keys({Chars(c.typed), {kTabKey}}));
    EXPECT_EQ(FieldValue[1], c.stored) << "typed '" << c.typed << "'";
  }
}

// ---- check boxes and radio buttons -------------------------------------------------------------

TEST_F(RunFormTest, ACheckBoxFlipsOnAnyCharacter) {
  struct Case {
    std::string before;
    std::vector<std::string> keys;
    std::string after;
  };
  // The box is X or empty. A character flips it, so two of them change nothing and three set it;
  // Del only clears, and End leaves the mark alone.
  const Case cases[] = {
      {.before = "", .keys = {" "}, .after = "X"},
      {.before = "X", .keys = {" "}, .after = ""},
      {.before = "", .keys = {"a", "b"}, .after = ""},
      {.before = "", .keys = {"1"}, .after = "X"},
      {.before = "X", .keys = {kDelKey}, .after = ""},
      {.before = "", .keys = {kDelKey}, .after = ""},
      {.before = "X", .keys = {kEndKey}, .after = "X"},
      {.before = "", .keys = {"-", "-", "-"}, .after = "X"},
  };
  for (const Case& c : cases) {
    SetForm({KindField('C')});
    FieldValue[1] = c.before;
    std::vector<std::string> keys = c.keys;
    keys.push_back(kTabKey);
    Run(1, keys);
    EXPECT_EQ(FieldValue[1], c.after) << "from '" << c.before << "'";
  }
}

TEST_F(RunFormTest, LeftAndRightOnAMarkAreHandedBackWithTheValueKept) {
  // A text field moves its caret on them; a check box or radio button leaves them to the screen.
  struct Case {
    char kind;
    std::string key;
  };
  // No Tab is fed: the arrow itself has to end RunForm.
  const Case cases[] = {{'C', kLeftKey}, {'C', kRightKey}, {'4', kLeftKey}, {'4', kRightKey}};
  for (const Case& c : cases) {
    SetForm({KindField(c.kind)});
    FieldValue[1] = "X";
    EXPECT_EQ(Run(1, {c.key}), c.key) << c.kind;
    EXPECT_EQ(FieldValue[1], "X") << c.kind;
  }
  SetForm({Field(5, 5)});
  FieldValue[1] = "AB";
  EXPECT_EQ(Run(1, {kRightKey, kLeftKey, kTabKey}), kTabKey);
}

TEST_F(RunFormTest, SelectingARadioButtonEmptiesItsGroupOnly) {
  // Three buttons of group 2 with one of group 3 between them: the group is found by kind, not by
  // neighbouring places in the table.
  FieldDef a = KindField('2');
  FieldDef b = KindField('2');
  FieldDef other = KindField('3');
  FieldDef c = KindField('2');
  a.row = 5;
  b.row = 6;
  other.row = 7;
  c.row = 8;
  SetForm({a, b, other, c});
  FieldValue[1] = "X";
  FieldValue[3] = "X";
  Run(4, {" ", kTabKey});
  EXPECT_EQ(FieldValue[1], "");
  EXPECT_EQ(FieldValue[2], "");
  EXPECT_EQ(FieldValue[3], "X");
  EXPECT_EQ(FieldValue[4], "X");
  // The group was redrawn: the first button lost its dot.
  const int x = (a.column - 1) * 8 - 1 + 8;
  // The point lies in the dot of the button in row 5: x = 72 - 1 + 8 = 79 and y = 64 + 40 + 8 =
  // 112. Three rows of 16 further down is the same point of the button in row 8.
  const int y = (a.row - 1) * 16 + 40 + 8;
  EXPECT_EQ(Pixel(x, y), MapFormColour(a.bg));
  EXPECT_EQ(Pixel(x, y + 16 * 3), MapFormColour(c.fg));

  // Typing into the selected button changes nothing.
  Run(4, {"x", kTabKey});
  // Unlike a check box, a set button is not switched off by another character.
  EXPECT_EQ(FieldValue[4], "X");
  EXPECT_EQ(FieldValue[3], "X");
}

// ---- protection --------------------------------------------------------------------------------

TEST_F(RunFormTest, AProtectedFieldEndsOnEveryKeyAndKeepsItsValue) {
  struct Case {
    char protection;
    int password_state;
    std::string stored;
  };
  // A closed field hands back the first key and leaves its value. 'P', 'Y' and a blank are closed
  // in state kProtectionInForce, 'N' is not. The given password opens 'P' and 'Y', but the prompt
  // merely being on the screen does not open 'P'.
  const Case cases[] = {
      {.protection = 'P', .password_state = kProtectionInForce, .stored = "SECRET"},
      {.protection = 'Y', .password_state = kProtectionInForce, .stored = "SECRET"},
      {.protection = ' ', .password_state = kProtectionInForce, .stored = "SECRET"},
      {.protection = 'N', .password_state = kProtectionInForce, .stored = "ZECRET"},
      {.protection = 'P', .password_state = kPasswordGiven, .stored = "ZECRET"},
      {.protection = 'Y', .password_state = kPasswordGiven, .stored = "ZECRET"},
      {.protection = 'P', .password_state = kPromptOnScreen, .stored = "SECRET"},
  };
  for (const Case& c : cases) {
    FieldDef f = Field(10, 10);
    f.protection = c.protection;
    SetForm({f});
    FieldValue[1] = "SECRET";
    PasswordState = c.password_state;
    // Read from the expected value: in an open field z replaces the S and Tab ends it; in a closed
    // one z itself ends it.
    const bool open = c.stored != "SECRET";
    const std::string ending = open ? kTabKey : "z";
    EXPECT_EQ(Run(1, {"z", kTabKey}), ending) << "protection '" << c.protection << "'";
    EXPECT_EQ(FieldValue[1], c.stored) << "protection '" << c.protection << "'";
    // A closed field leaves the Tab in the queue, where the next case would read it.
    platform::KeyboardDiscard();
  }
}

TEST_F(RunFormTest, AHiddenFieldShowsAnEmptyBoxUntilThePasswordOpensIt) {
  CopyInstallFile("password.scr");
  SetAcceptedPasswords("OPEN", "OPEN");
  FieldDef f = Field(10, 10);
  f.protection = 'P';
  SetForm({f});
  FieldValue[1] = "SECRET";
  EXPECT_EQ(Run(1, {kEscKey}), kEscKey);
  ExpectRowShows(f, 10, "");

  // Ctrl+P and the right password open it at once, in the same call.
  FillScreen(kBackdrop);
  EXPECT_EQ(Run(1, Keys({{kCtrlPKey}, Chars("OPEN"), {kEnterKey}, Chars("z"), {kTabKey}})),
            kTabKey);
  EXPECT_EQ(PasswordState, 2);
  EXPECT_EQ(FieldValue[1], "ZECRET");
  ExpectRowShows(f, 10, "ZECRET");

  // A wrong password leaves it closed.
  PasswordState = 0;
  FillScreen(kBackdrop);
  // After the refusal the y meets a closed field, so it ends RunForm and is not stored.
  EXPECT_EQ(Run(1, Keys({{kCtrlPKey}, Chars("SHUT"), {kEnterKey}, Chars("y")})), "y");
  EXPECT_EQ(PasswordState, 0);
  EXPECT_EQ(FieldValue[1], "ZECRET");
  ExpectRowShows(f, 10, "");
}

// A closed protected field is drawn as wide when it is shown with its form as when it was
// entered and left, whatever its width, maximum length and mask.
TEST_F(RunFormTest, AClosedProtectedFieldKeepsOneWidth) {
  struct Case {
    const char* name;
    int width;
    int max_length;
    std::string mask;
    int drawn;  // characters
  };
  // Without a mask the drawn width is the smaller of width and maximum length: 6 for 6 and 20, 5
  // for 12 and 5. A mask sets it by its own length: 8 for ##-##-##, although the width is 4.
  const Case cases[] = {
      {.name = "narrower than its length", .width = 6, .max_length = 20, .mask = "", .drawn = 6},
      {.name = "wider than its length", .width = 12, .max_length = 5, .mask = "", .drawn = 5},
      {.name = "as wide as its length", .width = 8, .max_length = 8, .mask = "", .drawn = 8},
      {.name = "masked", .width = 4, .max_length = 6, .mask = "##-##-##", .drawn = 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldDef f = Field(c.width, c.max_length);
    f.protection = 'P';
    f.mask = c.mask;
    SetForm({f});
    FieldValue[1] = "SECRET";
    FillScreen(kBackdrop);
    ShowFields(1, 1);
    const std::string shown = RowBand(f.row);
    EXPECT_EQ(Run(1, {"z"}), "z");
    EXPECT_TRUE(shown == RowBand(f.row)) << "the field changed its width when it was left";
    ExpectRowShows(f, c.drawn, "");
  }
}

TEST_F(RunFormTest, ACaretBeyondTheDrawnFieldLeavesNothingBehindAScreenOpenedOverIt) {
  CopyInstallFile("password.scr");
  WriteFile("SHORT.HLP", "Three letters.\r\n");
  SetAcceptedPasswords("OPEN", "OPEN");
  // Three places in a field ten wide: after the third letter the caret sits past the frame.
  FieldDef f = Field(10, 3);
  f.help = "SHORT";
  SetForm({f});
  // The prompt, the help box and the calculator are opened in turn. Each puts back the screen it
  // found beneath it; had the caret been showing when it opened, the black block would come back
  // in column 13, outside the three cells that the field itself covers.
  Run(1, Keys({Chars("ABC"), {kCtrlPKey, kEscKey, kF1Key, "x", kCtrlCKey, kEscKey, kTabKey}}));
  EXPECT_EQ(FieldValue[1], "ABC");
  ExpectRowShows(f, 3, "ABC");
}

// ---- field help --------------------------------------------------------------------------------

TEST_F(RunFormTest, F1ShowsTheFieldsHelpFile) {
  struct Case {
    std::string help;
    bool file;
    std::string key;
    std::string stored;
  };
  // With the file the box takes the x. With a name but no file, F1 is used up without a box and x
  // goes to the field. Without a name F1 belongs to the caller and ends RunForm.
  const Case cases[] = {
      {.help = "BIRTHDAY", .file = true, .key = kTabKey, .stored = ""},  // the help box took "x"
      {.help = "BIRTHDAY", .file = false, .key = kTabKey, .stored = "X"},
      {.help = "", .file = false, .key = kF1Key, .stored = ""},
  };
  for (const Case& c : cases) {
    FieldDef f = Field(10, 10);
    f.help = c.help;
    SetForm({f});
    // A file from the case before would make the missing-file case show a box.
    std::filesystem::remove(dir_ / "BIRTHDAY.HLP");
    if (c.file) WriteFile("BIRTHDAY.HLP", "Your date of birth.\r\n");
    EXPECT_EQ(Run(1, {kF1Key, "x", kTabKey}), c.key);
    EXPECT_EQ(FieldValue[1], c.stored) << "help '" << c.help << "'";
    EXPECT_EQ(ScreenLevel, 1);
    platform::KeyboardDiscard();
  }
}

// ---- calculator paste --------------------------------------------------------------------------

TEST_F(RunFormTest, ACalculatorResultIsPastedIntoAnEmptyField) {
  struct Case {
    char kind;
    bool right;
    std::string mask;
    int max_length;
    std::string before;
    std::string sum;
    std::string stored;
  };
  // A result is pasted only into an empty field, and only if the kind takes figures and the result
  // fits. It is scaled by the decimals of the mask, since the point is not stored: 12.5 through
  // #####.## becomes 1250. Halves go to the even integer: 1.005 gives 100.5 and so 100, 1.015
  // gives 101.5 and so 102. Through ##.### 9.5 becomes 9500, while 12.5 would become 12500, too
  // long for four places.
  const Case cases[] = {
      {.kind = 'N',
       .right = true,
       .mask = "#####.##",
       .max_length = 7,
       .before = "",
       .sum = "12.5",
       .stored = "1250"},
      {.kind = 'N',
       .right = true,
       .mask = "#####.##",
       .max_length = 7,
       .before = "7",
       .sum = "12.5",
       .stored = "7"},
      {.kind = 'A',
       .right = false,
       .mask = "",
       .max_length = 10,
       .before = "",
       .sum = "12+3=",
       .stored = "15"},
      {.kind = 'L',
       .right = false,
       .mask = "",
       .max_length = 10,
       .before = "",
       .sum = "12",
       .stored = ""},
      {.kind = 'Y',
       .right = false,
       .mask = "",
       .max_length = 10,
       .before = "",
       .sum = "12",
       .stored = ""},
      // halves go to the even integer
      {.kind = 'F',
       .right = true,
       .mask = "###.##",
       .max_length = 5,
       .before = "",
       .sum = "1.005",
       .stored = "100"},
      {.kind = 'F',
       .right = true,
       .mask = "###.##",
       .max_length = 5,
       .before = "",
       .sum = "1.015",
       .stored = "102"},
      {.kind = 'N',
       .right = true,
       .mask = "##.#",
       .max_length = 5,
       .before = "",
       .sum = "0-2.25=",
       .stored = "-22"},
      // no point in the mask: as it is
      {.kind = 'N',
       .right = false,
       .mask = "#####",
       .max_length = 5,
       .before = "",
       .sum = "2.5",
       .stored = "2.5"},
      // longer than the field
      {.kind = 'A',
       .right = false,
       .mask = "",
       .max_length = 2,
       .before = "",
       .sum = "123",
       .stored = ""},
      {.kind = 'N',
       .right = true,
       .mask = "##.###",
       .max_length = 4,
       .before = "",
       .sum = "9.5",
       .stored = "9500"},
      // would need five places
      {.kind = 'N',
       .right = true,
       .mask = "##.###",
       .max_length = 4,
       .before = "",
       .sum = "12.5",
       .stored = ""},
      // an empty display pastes nothing
      {.kind = 'F',
       .right = true,
       .mask = "###.##",
       .max_length = 5,
       .before = "",
       .sum = "",
       .stored = ""},
  };
  for (const Case& c : cases) {
    FieldDef f = KindField(c.kind, c.right, c.mask);
    f.max_length = c.max_length;
    f.width = 8;
    SetForm({f});
    FieldValue[1] = c.before;
    // F10 leaves the calculator with its result; Tab then ends the field.
    EXPECT_EQ(Run(1, Keys({{kCtrlCKey}, Chars(c.sum), {kF10Key, kTabKey}})), kTabKey);
    EXPECT_EQ(FieldValue[1], c.stored) << "kind '" << c.kind << "' sum '" << c.sum << "'";
    EXPECT_EQ(ScreenLevel, 1);
  }
}

TEST_F(RunFormTest, APastedNumberShowsWithItsDecimalsThroughTheMask) {
  FieldDef f = KindField('N', true, "#####.##");
  f.max_length = 7;
  f.width = 8;
  SetForm({f});
  Run(1, Keys({{kCtrlCKey}, Chars("12.5"), {kF10Key, kTabKey}}));
  ExpectRowShows(f, 8, "   12.50");
}

TEST_F(RunFormTest, OnAFormFromItsFileTheCalculatorTotalIsPastedAndTheFormComesBack) {
  FieldDef amount = KindField('N', true, "#####.##");
  amount.row = 8;
  amount.column = 30;
  amount.width = 8;
  amount.max_length = 7;
  // The field table comes from a screen file here and not from SetForm, so the calculator opens
  // over a form that was read and drawn from disk.
  WriteFile("amount.scr",
            CrLfLines({HeaderOf(6, 20, 10, 50, 0, 15, 15, 1, 0, "AMOUNT"), "", " Amount:", "",
                       "    ", LineOf(amount), "Amount,AMOUNT", LineOf(Field(5, 5)), "Other"}));
  ShowScreenFile("amount.scr", 99);
  ASSERT_EQ(FormState.LastInput, 2);
  ShowFields(0, 0);
  const std::string form = RowBand(amount.row);

  EXPECT_EQ(Run(1, Keys({{kCtrlCKey}, Chars("12+3="), {kF10Key, kTabKey}})), kTabKey);
  EXPECT_EQ(FieldValue[1], "1500");
  // The fixture's form and this one; the calculator's own level is gone.
  EXPECT_EQ(ScreenLevel, 2);
  EXPECT_EQ(FormState.LastInput, 2);  // the calculator gave the form its table back
  int index = 1;
  NextField(index, kTabKey, "XX");
  EXPECT_EQ(index, 2);

  // The row shows the total through the mask, in the field's own colours.
  FieldValue[1] = "1500";
  const std::string after = RowBand(amount.row);
  // Drawing the empty value first proves that the row really changes with the value: it goes back
  // to the picture from before the calculator. Only then does the match with 1500 mean anything.
  FieldValue[1].clear();
  ShowFields(1, 1);
  EXPECT_FALSE(RowBand(amount.row) == after);
  EXPECT_TRUE(RowBand(amount.row) == form);
  FieldValue[1] = "1500";
  ShowFields(1, 1);
  EXPECT_TRUE(RowBand(amount.row) == after);
  CloseScreen();
}

TEST_F(RunFormTest, TheCalculatorLeftWithEscPastesNothing) {
  SetForm({KindField('A')});
  Run(1, Keys({{kCtrlCKey}, Chars("12"), {kEscKey, kTabKey}}));
  EXPECT_EQ(FieldValue[1], "");
}

// ---- the caret and the active look -------------------------------------------------------------

class RunFormScreenTest : public RunFormTest {
 protected:
  bool SaverFileExists() {
    return std::filesystem::exists(dir_ / "tempdim.01") ||
           std::filesystem::exists(dir_ / "TEMPDIM.01");
  }
  // Whether text cell (row, column) shows the caret: a black block, or a black underline of
  // three pixel rows over the active background.
  static bool CaretAt(int row, int column, bool underline) {
    const int x = (column - 1) * 8;
    const int y = (row - 1) * 16 + 40;
    // A text cell is 8 by 16 pixels, so a block caret makes all 128 black.
    const int black = CountColour(x, y, x + 7, y + 15, 0);
    if (!underline) return black == 128;
    // Three lines of 8 pixels are 24. The second condition rules out the block, whose lowest lines
    // are black too.
    return CountColour(x, y + 13, x + 7, y + 15, 0) == 24 && black < 128;
  }
};

TEST_F(RunFormScreenTest, TheCaretSitsOnItsCell) {
  struct Case {
    FieldDef field;
    std::vector<std::string> keys;
    int column;
  };
  FieldDef plain = Field(10, 10);
  FieldDef started = Field(10, 10);
  started.caret = 3;
  FieldDef dated = KindField('F', false, "##/##/##");
  dated.width = 8;
  dated.max_length = 6;
  FieldDef figures = KindField('F', true, "###.##");
  figures.width = 6;
  figures.max_length = 5;
  FieldDef scrolled = Field(10, 30);
  // The field begins in column 10. In the dated field the slashes take cells of their own: after
  // 1205 the caret has passed four digits and two slashes and stands in column 16. In the long
  // field place 13 is shown in the tenth cell, column 19, because the text has scrolled by three.
  const Case cases[] = {
      {.field = plain, .keys = {}, .column = 10},
      {.field = plain, .keys = Chars("AB"), .column = 12},
      {.field = started, .keys = {}, .column = 12},
      // the third placeholder, after the slash
      {.field = dated, .keys = Chars("12"), .column = 13},
      {.field = dated, .keys = Chars("1205"), .column = 16},
      {.field = figures, .keys = Chars("12"), .column = 15},  // always the field's last cell
      {.field = scrolled, .keys = Chars("ABCDEFGHIJKL"), .column = 19},
  };
  for (const Case& c : cases) {
    FillScreen(kBackdrop);
    SetForm({c.field});
    // RunForm waits for an ending key, so it runs on another thread while this one looks at the
    // screen.
    FormThread form([] {
      std::string key;
      RunForm(1, key, 0);
    });
    KeyFeeder feeder(c.keys);
    EXPECT_TRUE(feeder.AllTaken());
    EXPECT_TRUE(platform::TestWaitFor([&] { return CaretAt(c.field.row, c.column, false); }))
        << "caret expected in column " << c.column;
  }
}

TEST_F(RunFormScreenTest, TheCaretBlinksEveryFifthOfASecondAndLeavesWithTheField) {
  const FieldDef f = Field(10, 10);
  SetForm({f});
  FormThread form([] {
    std::string key;
    RunForm(1, key, 0);
  });
  ASSERT_TRUE(platform::TestWaitFor([&] { return CaretAt(f.row, 10, false); }));
  // The clock stands still until it is set, so each blink is brought about here: 30 takes it past
  // the first change and 60 past the second.
  platform::TestSetClock(2026, 3, 14, 10, 0, 0, 30);
  // Hidden: the cell between the field's top and bottom edges is the active background again.
  EXPECT_TRUE(platform::TestWaitFor([&] { return CountColour(72, 105, 79, 118, 6) == 112; }));
  platform::TestSetClock(2026, 3, 14, 10, 0, 0, 60);
  EXPECT_TRUE(platform::TestWaitFor([&] { return CaretAt(f.row, 10, false); }));
  platform::TestPushKey(9, 15);
  // The field must have been left before its row is compared, or the redraw could still be under
  // way.
  ASSERT_TRUE(form.Finished());
  ExpectRowShows(f, 10, "");
}

// Ctrl, Alt and a Shift key held start the saver at once; the idle delay starts it too. The key
// that ends the saver is its own, and the field comes back as it was.
TEST_F(RunFormScreenTest, TheSaverStartsAndGivesTheFieldBack) {
  struct Case {
    bool by_keys;
  };
  const Case cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    FillScreen(kBackdrop);
    // The file is the sign that the saver has started, so one left by the case before must go.
    for (const char* name : {"tempdim.01", "TEMPDIM.01"}) std::filesystem::remove(dir_ / name);
    platform::TestSetClock(2026, 3, 14, 10, 0, 0);
    platform::TestSetShiftState(0);
    IdleSeconds = c.by_keys ? 0 : 5;
    const FieldDef f = Field(10, 10);
    SetForm({f});
    {
      FormThread form([] {
        std::string key;
        RunForm(1, key, 0);
      });
      ASSERT_TRUE(platform::TestWaitFor([&] { return CaretAt(f.row, 10, false); }));
      const std::string before = ScreenBytes();
      if (c.by_keys) {
        platform::TestSetShiftState(0x0E);  // Ctrl, Alt and the left Shift
      } else {
        platform::TestSetClock(2026, 3, 14, 10, 0, 6);
      }
      // The saver keeps the whole screen in its file while it runs.
      ASSERT_TRUE(platform::TestWaitFor([&] { return SaverFileExists(); }));
      // Released before the saver is ended; keys still held could start it again at once.
      platform::TestSetShiftState(0);
      platform::TestPushKey('x', 0);
      EXPECT_TRUE(platform::TestWaitFor([&] { return ScreenBytes() == before; }))
          << "by keys " << c.by_keys;
      KeyFeeder feeder(Keys({Chars("a"), {kTabKey}}));
      EXPECT_TRUE(form.Finished());
    }
    // A and not XA: the x that ended the saver did not reach the field.
    EXPECT_EQ(FieldValue[1], "A") << "by keys " << c.by_keys;
  }
}

TEST_F(RunFormScreenTest, TheInsertKeyTogglesInsertModeForTheField) {
  struct Case {
    bool right;
    std::string stored;
  };
  // In insert mode XY goes before the ABC; replacing would have left XYC. The right-aligned field
  // types at its end, so its value is ABCXY.
  const Case cases[] = {{false, "XYABC"}, {true, "ABCXY"}};
  for (const Case& c : cases) {
    FillScreen(kBackdrop);
    platform::TestSetShiftState(0);
    // The caret blinks only when the test moves the clock.
    platform::TestSetClock(2026, 3, 14, 10, 0, 0);
    FieldDef f = Field(10, 10);
    f.right = c.right;
    SetForm({f});
    FieldValue[1] = "ABC";
    {
      FormThread form([] {
        std::string key;
        RunForm(1, key, 0);
      });
      // The field is entered (drawn active) before the Insert state changes.
      ASSERT_TRUE(platform::TestWaitFor([&] { return CountColourInCells(f.row, 12, 1, 6) > 0; }));
      platform::TestSetShiftState(0x80);
      if (!c.right) {
        // The caret takes its insert shape when it next shows: drawn as a block before, it hides
        // once the clock has moved past the blink time and comes back as an underline the next.
        ASSERT_TRUE(platform::TestWaitFor(
            [&] { return CaretAt(f.row, 10, false) || CaretAt(f.row, 10, true); }));
        // The caret may have been drawn as an underline at once, if the first drawing came after
        // the change; then no blink is needed.
        if (CaretAt(f.row, 10, false)) {
          platform::TestSetClock(2026, 3, 14, 10, 0, 0, 30);
          ASSERT_TRUE(platform::TestWaitFor([&] { return !CaretAt(f.row, 10, false); }));
          platform::TestSetClock(2026, 3, 14, 10, 0, 0, 60);
        }
        EXPECT_TRUE(platform::TestWaitFor([&] { return CaretAt(f.row, 10, true); }));
      }
      KeyFeeder feeder(Keys({Chars("XY"), {kTabKey}}));
      EXPECT_TRUE(form.Finished());
    }
    EXPECT_EQ(FieldValue[1], c.stored);
  }
  platform::TestSetShiftState(0);
}

TEST_F(RunFormScreenTest, HiddenTypingIsDrawnInTheFieldColourOnly) {
  struct Case {
    int hide;
    bool invisible;
  };
  // The case without hiding shows that the pixel count does notice drawn letters.
  const Case cases[] = {{kHideTypedText, true}, {0, false}};
  for (const Case& c : cases) {
    FillScreen(kBackdrop);
    const FieldDef f = Field(8, 8);
    SetForm({f});
    FormThread form([&] {
      std::string key;
      RunForm(1, key, c.hide);
    });
    // W and M go into columns 10 and 11, pixels 72 to 87. Over 14 lines that makes 16 * 14 = 224
    // pixels, all of the background colour only if the letters cannot be seen.
    KeyFeeder feeder(Chars("WM"));
    EXPECT_TRUE(feeder.AllTaken());
    // Hidden letters still move the caret, here to the third cell.
    ASSERT_TRUE(platform::TestWaitFor([&] { return CaretAt(f.row, 12, false); }));
    // Between the field's top and bottom edges.
    EXPECT_EQ(CountColour(72, 105, 87, 118, 6) == 224, c.invisible) << "hide " << c.hide;
  }
}

}  // namespace
}  // namespace launchr
