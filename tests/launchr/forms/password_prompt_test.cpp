// The password prompt over the installation's "password.scr", with keys typed into the private PC.
#include "launchr/forms/password_prompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/install_data.h"
#include "launchr/forms/screen_file.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "platform/testing/test_waits.h"

namespace launchr {
namespace {

// Runs the real prompt in the fixture's own folder, which needs copies of the installed screen and
// help files because the prompt reads them from there. The clock is set to a fixed time, so the
// caret does not blink unless a test moves it.
class PasswordPromptTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    platform::TestSetClock(2026, 3, 14, 10, 0, 0);
    for (const char* name : {"password.scr", "PASSWORD.HLP"})
      std::filesystem::copy_file(InstallDataFile(name), dir_ / name);
    // A known colour behind the prompt lets the tests compare the whole screen before and after.
    FillScreen(3);
    // Region copies mark the pixel (0, 0) black, as they always do.
    PlotPoint(0, 0, 0);
  }

  std::string Prompt(const std::vector<std::string>& keys) {
    // The prompt blocks until an ending key, so the feeder supplies the keys while it runs. The
    // answer starts as "unset" to tell a refusal, which sets it empty, from an answer never
    // written.
    KeyFeeder feeder(keys);
    std::string answer = "unset";
    PasswordPrompt(answer);
    return answer;
  }
};

TEST_F(PasswordPromptTest, AcceptsEitherOfThePairExactly) {
  struct Case {
    std::string first;
    std::string second;
    std::vector<std::string> keys;
    std::string answer;
    int state;
  };
  // Typed letters become capitals and blanks at the end do not count; otherwise the comparison is
  // exact. "secret" thus matches SECRET, but an accepted "Secret" is not matched even when typed
  // that way. Enter and F10 submit; Tab drops what was typed, so SEC, Tab, SECRET is compared as
  // SECRET.
  const Case cases[] = {
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("SECRET"), {kEnterKey}}),
       .answer = "Y",
       .state = kPasswordGiven},
      {.first = "RUNPW",
       .second = "ENTRYPW",
       .keys = Keys({Chars("RUNPW"), {kEnterKey}}),
       .answer = "Y",
       .state = kPasswordGiven},
      {.first = "RUNPW",
       .second = "ENTRYPW",
       .keys = Keys({Chars("ENTRYPW"), {kF10Key}}),
       .answer = "Y",
       .state = kPasswordGiven},
      // typed in upper case
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("secret"), {kEnterKey}}),
       .answer = "Y",
       .state = kPasswordGiven},
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("SECRET "), {kEnterKey}}),
       .answer = "Y",
       .state = kPasswordGiven},
      {.first = "Secret",
       .second = "Secret",
       .keys = Keys({Chars("Secret"), {kEnterKey}}),
       .answer = "",
       .state = kProtectionInForce},
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("SECRE"), {kEnterKey}}),
       .answer = "",
       .state = kProtectionInForce},
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("SECRETS"), {kEnterKey}}),
       .answer = "",
       .state = kProtectionInForce},
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("SECRET"), {kEscKey}}),
       .answer = "",
       .state = kProtectionInForce},
      {.first = "SECRET",
       .second = "SECRET",
       .keys = {kEnterKey},
       .answer = "",
       .state = kProtectionInForce},
      // no password set: nothing to give
      {.first = "", .second = "", .keys = {kEnterKey}, .answer = "Y", .state = kPasswordGiven},
      // Other ending keys start the field again; Ctrl+P is one of them while the prompt is up.
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({Chars("SEC"), {kTabKey}, Chars("SECRET"), {kEnterKey}}),
       .answer = "Y",
       .state = kPasswordGiven},
      {.first = "SECRET",
       .second = "SECRET",
       .keys = Keys({{kCtrlPKey, kDownKey}, Chars("SECRET"), {kEnterKey}}),
       .answer = "Y",
       .state = kPasswordGiven},
  };
  for (const Case& c : cases) {
    // A case that succeeds leaves the state at kPasswordGiven, so each one starts again from 0.
    PasswordState = 0;
    SetAcceptedPasswords(c.first, c.second);
    EXPECT_EQ(Prompt(c.keys), c.answer) << "accepted '" << c.first << "'/'" << c.second << "'";
    EXPECT_EQ(PasswordState, c.state) << "accepted '" << c.first << "'";
    EXPECT_EQ(ScreenLevel, 0);
  }
}

TEST_F(PasswordPromptTest, PutsBackTheScreenAndTheFormBeneath) {
  SetAcceptedPasswords("SECRET", "SECRET");
  ShowScreenHeader(HeaderOf(3, 5, 8, 30, 0, 15, 0, 0, 4, "BENEATH"), 3);
  FieldLine[1] = "1 5 7 0 1  0  0  5  5A 00  10N0000000";
  FieldValue[1] = "VALUE";
  // Lies beyond the form's field count, yet has to survive the prompt's use of the same table.
  FieldLine[5] = "untouched";
  FormState.FirstInput = 1;
  FormState.LastInput = 1;
  FormState.FieldCount = 1;
  const FormStateRecord state = FormState;
  const std::string screen = ScreenBytes();

  // Esc comes first: the state checked after the loop is the one that Enter leaves.
  for (const std::string& ending : {kEscKey, kEnterKey}) {
    Prompt(Keys({Chars("SECRET"), {ending}}));
    EXPECT_TRUE(ScreenBytes() == screen);
    EXPECT_EQ(ScreenLevel, 1);
    EXPECT_EQ(FieldValue[1], "VALUE");
    EXPECT_EQ(FieldLine[1], "1 5 7 0 1  0  0  5  5A 00  10N0000000");
    EXPECT_EQ(FieldLine[5], "untouched");
    EXPECT_EQ(FormState.LastInput, state.LastInput);
    EXPECT_EQ(FormState.Top, state.Top);
    EXPECT_EQ(FormState.HeaderDigit, state.HeaderDigit);
  }
  EXPECT_EQ(PasswordState, 2);
  CloseScreen();
}

TEST_F(PasswordPromptTest, TheTypedLettersCannotBeSeen) {
  SetAcceptedPasswords("WWWWWWWW", "WWWWWWWW");
  const ScreenFileRecord file = ReadScreenFile("password.scr");
  ASSERT_TRUE(file.complete);
  ASSERT_FALSE(file.entries.empty());
  // The field's place comes from the screen file, so the pixel checks below follow a moved field.
  // Its protection has to be 'N': a protected field would take no letters while the password is
  // still missing.
  const FieldDefinition f = ParseFieldLine(file.entries[0]);
  EXPECT_EQ(f.width, 8);
  EXPECT_EQ(f.max_length, 8);
  EXPECT_EQ(f.protection, 'N');

  // The prompt runs on a thread of its own, as the test must look at the screen while the prompt
  // still waits.
  FormThread prompt([] {
    std::string answer;
    PasswordPrompt(answer);
  });
  KeyFeeder feeder(Chars("WWW"));
  // The keys have been taken at this point, but the drawing may still follow; hence the wait for
  // the caret below.
  ASSERT_TRUE(feeder.AllTaken());
  // The caret reaches the fourth cell; the three before it hold only the field's own colour
  // between its top and bottom edges.
  const int x = (f.column - 1) * 8;
  const int y = (f.row - 1) * 16 + 40;
  ASSERT_TRUE(
      platform::TestWaitFor([&] { return CountColour(x + 24, y, x + 31, y + 15, 0) == 128; }));
  // Three cells of 8 pixels by 14 lines: the first and last of the 16 lines hold the edges and are
  // left out.
  EXPECT_EQ(CountColour(x, y + 1, x + 23, y + 14, 6), 24 * 14);
  EXPECT_EQ(PasswordState, 1);
}

TEST_F(PasswordPromptTest, F1InTheFieldShowsItsHelpAndGoesBackToTheField) {
  SetAcceptedPasswords("SECRET", "SECRET");
  // The help box takes "x"; the field then gets the password.
  EXPECT_EQ(Prompt(Keys({{kF1Key}, Chars("x"), Chars("SECRET"), {kEnterKey}})), "Y");
}

// Refused, and a notice says why: it waits for a key and leaves the screen as it was.
TEST_F(PasswordPromptTest, WithoutItsScreenFileThePromptRefuses) {
  std::filesystem::remove(dir_ / "password.scr");
  // Empty passwords would be accepted on Enter alone, so the refusal here comes from the missing
  // file and not from a wrong entry.
  SetAcceptedPasswords("", "");
  PasswordState = 0;
  const std::string before = ScreenBytes();
  platform::TestPushKey('x', 45);
  // No keys are fed: the one queued above is for the notice, and the prompt's field is never
  // reached.
  EXPECT_EQ(Prompt({}), "");
  EXPECT_EQ(platform::KeyboardWaiting(), 0) << "the notice took the key";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TMPVGA01.01")) << "a box was shown";
  EXPECT_TRUE(ScreenBytes() == before);
  EXPECT_EQ(PasswordState, 0);
  EXPECT_EQ(ScreenLevel, 0);
}

}  // namespace
}  // namespace launchr
