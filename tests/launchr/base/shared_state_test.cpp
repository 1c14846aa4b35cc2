/*
 * Pins down the start values of the program's shared globals and the rules that turn environment
 * text into the node number, the temporary directory and the master password. The rule tests pass
 * values straight to the conversion functions, and one further test sets the variables and lets
 * ReadEnvironmentSettings fill the globals. The tests write those globals directly, and the
 * password test expects the start state when it begins, so nothing may carry over from one test to
 * the next.
 */
#include "launchr/base/shared_state.h"

#include "launchr/launchr_fixture.h"

namespace launchr_test {
namespace {

using SharedStateTest = LaunchrTest;

// Each global first gets a value other than its start value, so a reset that skips one of them
// fails here.
TEST_F(SharedStateTest, ResetGivesTheStartValues) {
  launchr::NodeNumber = "42";
  launchr::TempDir = "X:\\";
  launchr::IdleSeconds = 5;
  launchr::CurrentMenu = 9;
  launchr::CurrentEntry = 9;
  launchr::SetAcceptedPasswords("A", "B");
  launchr::PasswordState = 2;
  launchr::MouseAvailable = true;
  launchr::ScreenFilePrefix = launchr::HelpFilePrefix = launchr::TextFilePrefix = "P\\";
  launchr::MasterPassword = "OTHER";
  launchr::ResetSharedState();
  EXPECT_EQ(launchr::NodeNumber, "01");
  EXPECT_EQ(launchr::TempDir, "C:\\");
  EXPECT_EQ(launchr::IdleSeconds, 600);
  EXPECT_EQ(launchr::CurrentMenu, 1);
  EXPECT_EQ(launchr::CurrentEntry, 1);
  EXPECT_EQ(launchr::AcceptedPasswords[0], Blanks(8));
  EXPECT_EQ(launchr::AcceptedPasswords[1], Blanks(8));
  EXPECT_EQ(launchr::PasswordState, 0);
  EXPECT_FALSE(launchr::MouseAvailable);
  EXPECT_EQ(launchr::ScreenFilePrefix, "");
  EXPECT_EQ(launchr::HelpFilePrefix, "");
  EXPECT_EQ(launchr::TextFilePrefix, "");
  EXPECT_EQ(launchr::MasterPassword, "VURA");
}

TEST_F(SharedStateTest, NodeNumberRules) {
  struct Case {
    const char* value;
    const char* node;
  };
  // Two digits are taken as they stand, "00" included. A single digit is not padded, so "7" gives
  // "01" and not "07", and a blank or a sign also leads to "01".
  for (const Case& c : {Case{"07", "07"}, Case{"95", "95"}, Case{"00", "00"}, Case{"7", "01"},
                        Case{"7A", "01"}, Case{"X7", "01"}, Case{"100", "01"}, Case{"07 ", "01"},
                        Case{" 7", "01"}, Case{"", "01"}, Case{"-1", "01"}}) {
    SCOPED_TRACE(std::string("LNRNODE=[") + c.value + "]");
    EXPECT_EQ(launchr::NodeNumberFromValue(c.value), c.node);
  }
}

TEST_F(SharedStateTest, TempDirRules) {
  const std::string long_value = "D:\\" + std::string(47, 'T');
  struct Case {
    std::string value;
    std::string dir;
  };
  // Trailing blanks go first, and a closing backslash is added only where none is left at the end.
  // In the last case the cut at 39 falls just after the backslash before TEMP, so no second one
  // follows.
  for (const Case& c :
       {Case{"D:\\TMP", "D:\\TMP\\"}, Case{"D:\\TMP\\", "D:\\TMP\\"},
        Case{"D:\\TMP   ", "D:\\TMP\\"}, Case{"", "C:\\"}, Case{"    ", "C:\\"},
        Case{"TMP", "TMP\\"}, Case{"\\", "\\"},
        // A long folder is cut to 39 characters, so that its "\" still fits.
        Case{long_value, long_value.substr(0, 39) + "\\"},
        Case{long_value.substr(0, 39), long_value.substr(0, 39) + "\\"},
        Case{long_value.substr(0, 39) + "\\", long_value.substr(0, 39) + "\\"},
        Case{long_value.substr(0, 40), long_value.substr(0, 39) + "\\"},
        Case{long_value.substr(0, 38) + "\\TEMP", long_value.substr(0, 38) + "\\"}}) {
    SCOPED_TRACE("LNRTEMP=[" + c.value + "]");
    EXPECT_EQ(launchr::TempDirFromValue(c.value), c.dir);
  }
}

TEST_F(SharedStateTest, MasterPasswordRules) {
  struct Case {
    const char* value;
    const char* password;
  };
  // "OPENSESAME" has ten characters and keeps the first eight.
  for (const Case& c : {Case{"", "VURA"}, Case{"   ", "VURA"}, Case{"SESAME", "SESAME"},
                        Case{"OPENSESAME", "OPENSESA"}, Case{"AB  ", "AB"}}) {
    SCOPED_TRACE(std::string("LNRMASTER=[") + c.value + "]");
    EXPECT_EQ(launchr::MasterPasswordFromValue(c.value), c.password);
  }
}

TEST_F(SharedStateTest, EnvironmentIsReadIntoTheSharedState) {
  {
    ScopedEnv node("LNRNODE", "07"), temp("LNRTEMP", "D:\\TMP"), master("LNRMASTER", "SESAME");
    launchr::ReadEnvironmentSettings();
    EXPECT_EQ(launchr::NodeNumber, "07");
    EXPECT_EQ(launchr::TempDir, "D:\\TMP\\");
    EXPECT_EQ(launchr::MasterPassword, "SESAME");
  }
  // Without values the second read must put the defaults back over what the first read stored.
  ScopedEnv node("LNRNODE", nullptr), temp("LNRTEMP", nullptr), master("LNRMASTER", nullptr);
  launchr::ReadEnvironmentSettings();
  EXPECT_EQ(launchr::NodeNumber, "01");
  EXPECT_EQ(launchr::TempDir, "C:\\");
  EXPECT_EQ(launchr::MasterPassword, "VURA");
}

TEST_F(SharedStateTest, MasterPasswordInTheFirstOfThePairOpensProtection) {
  EXPECT_FALSE(launchr::MasterPasswordAccepted());  // the blank start pair
  launchr::SetAcceptedPasswords("VURA", "OTHER");
  EXPECT_EQ(launchr::AcceptedPasswords[0], "VURA    ");
  EXPECT_EQ(launchr::AcceptedPasswords[1], "OTHER   ");
  EXPECT_TRUE(launchr::MasterPasswordAccepted());
  launchr::SetAcceptedPasswords("OTHER", "VURA");
  EXPECT_FALSE(launchr::MasterPasswordAccepted());
  // Twelve characters are cut to eight, and a text that merely begins with the master password is
  // not accepted.
  launchr::SetAcceptedPasswords("VURAVURAVURA", "");
  EXPECT_EQ(launchr::AcceptedPasswords[0], "VURAVURA");
  EXPECT_FALSE(launchr::MasterPasswordAccepted());
  // With another master password "VURA" is an ordinary text.
  launchr::MasterPassword = "SESAME";
  launchr::SetAcceptedPasswords("VURA", "VURA");
  EXPECT_FALSE(launchr::MasterPasswordAccepted());
  // The stored text is padded to eight characters, yet it must match the unpadded master password.
  launchr::SetAcceptedPasswords("SESAME", "");
  EXPECT_TRUE(launchr::MasterPasswordAccepted());
}

}  // namespace
}  // namespace launchr_test
