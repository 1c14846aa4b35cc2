// The date and time screens over the installation's "chgdate.scr" and "chgtime.scr", with keys
// typed into the private PC: the checks, the two-digit years 1980 to 2079, and the clock they set.
#include "launchr/screens/date_time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launchr/forms/field_table.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/install_data.h"
#include "launchr/graphics/primitives.h"
#include "platform/bios/clock.h"
#include "platform/testing/test_pc.h"

namespace launchr {
namespace {

// Checks the rules for date and time texts by calling the functions directly, then runs the two
// screens with typed keys and reads the PC's clock to see what they set. A screen takes its keys
// from a KeyFeeder, refuses a bad entry with a message box, and sets the clock when F10 is pressed
// on a good one. The screen tests set the clock before they run a screen, since an earlier run may
// have changed it. They also check that no window stays open.
TEST(DateCheck, TwoDigitYearsFrom1980To2079WithTheLeapRuleOnTheFullYear) {
  struct Case {
    const char* text;
    bool valid;
    int year, month, day;
  };
  // Years 80 to 99 mean 1980 to 1999, and 00 to 79 mean 2000 to 2079. The century is settled
  // before the day is checked: February 29 passes for "80" (1980) and fails for "79" (2079). 2000
  // is a leap year because 400 divides it. Blanks after the six figures are allowed, but a blank
  // among them, a sign or a seventh figure is not.
  const Case cases[] = {
      {.text = "022996", .valid = true, .year = 1996, .month = 2, .day = 29},
      {.text = "022997", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "022900", .valid = true, .year = 2000, .month = 2, .day = 29},
      {.text = "022980", .valid = true, .year = 1980, .month = 2, .day = 29},
      {.text = "022979", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "123199", .valid = true, .year = 1999, .month = 12, .day = 31},
      {.text = "010180", .valid = true, .year = 1980, .month = 1, .day = 1},
      {.text = "123179", .valid = true, .year = 2079, .month = 12, .day = 31},
      {.text = "031426", .valid = true, .year = 2026, .month = 3, .day = 14},
      {.text = "022824", .valid = true, .year = 2024, .month = 2, .day = 28},
      {.text = "022924", .valid = true, .year = 2024, .month = 2, .day = 29},
      {.text = "043126", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "000126", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "130126", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "010026", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "013226", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "0101", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "01012", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "01 126", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "0101260", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "-10126", .valid = false, .year = 0, .month = 0, .day = 0},
      {.text = "010126  ", .valid = true, .year = 2026, .month = 1, .day = 1},
  };
  for (const Case& c : cases) {
    const CheckedDate date = CheckDateText(c.text);
    EXPECT_EQ(date.valid, c.valid) << "'" << c.text << "'";
    // The zeros in a refused row are only fillers and are not compared. A wrong verdict has
    // already been reported by the line above.
    if (!c.valid || !date.valid) continue;
    EXPECT_EQ(date.year, c.year) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
}

TEST(DateCheck, TheFieldShowsMonthDayAndTwoDigitYear) {
  // Month and day are filled to two figures and the century is dropped, so a field text alone
  // cannot tell 1926 from 2026.
  EXPECT_EQ(DateFieldText(2026, 3, 14), "031426");
  EXPECT_EQ(DateFieldText(1999, 12, 31), "123199");
  EXPECT_EQ(DateFieldText(2000, 1, 1), "010100");
  EXPECT_EQ(DateFieldText(2079, 7, 4), "070479");
}

TEST(TimeCheck, TwelveHourClockWithTheNoonMarks) {
  struct Case {
    const char* text;
    bool before_noon;
    bool valid;
    int hour, minute;
  };
  // Hours run from 1 to 12. 12 counts as 0 before noon and stays 12 after it; any other hour after
  // noon gets 12 added, so "0130" is 13:30. Hour 0 is refused even with good minutes, as in
  // "0059", and all four figures are needed.
  const Case cases[] = {
      {.text = "1230", .before_noon = true, .valid = true, .hour = 0, .minute = 30},
      {.text = "1230", .before_noon = false, .valid = true, .hour = 12, .minute = 30},
      {.text = "0130", .before_noon = false, .valid = true, .hour = 13, .minute = 30},
      {.text = "0130", .before_noon = true, .valid = true, .hour = 1, .minute = 30},
      {.text = "1159", .before_noon = false, .valid = true, .hour = 23, .minute = 59},
      {.text = "1200", .before_noon = true, .valid = true, .hour = 0, .minute = 0},
      {.text = "1300", .before_noon = true, .valid = false, .hour = 0, .minute = 0},
      {.text = "0060", .before_noon = true, .valid = false, .hour = 0, .minute = 0},
      {.text = "0000", .before_noon = true, .valid = false, .hour = 0, .minute = 0},
      {.text = "0059", .before_noon = false, .valid = false, .hour = 0, .minute = 0},
      {.text = "130", .before_noon = false, .valid = false, .hour = 0, .minute = 0},
      {.text = "1a30", .before_noon = false, .valid = false, .hour = 0, .minute = 0},
      {.text = "", .before_noon = false, .valid = false, .hour = 0, .minute = 0},
  };
  for (const Case& c : cases) {
    const CheckedTime time = CheckTimeText(c.text, c.before_noon);
    EXPECT_EQ(time.valid, c.valid) << c.text << (c.before_noon ? " am" : " pm");
    if (!c.valid || !time.valid) continue;
    EXPECT_EQ(time.hour, c.hour) << c.text;
    EXPECT_EQ(time.minute, c.minute) << c.text;
  }
}

TEST(TimeCheck, TheFieldsShowTheTimeOnATwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* time;
    const char* before_noon;
    const char* after_noon;
  };
  // The reverse of the check above: hours 0 and 12 both show as 12, and only the mark tells them
  // apart. One field holds "X" and the other is empty; 18:05 gives "0605" with the mark after
  // noon.
  const Case cases[] = {
      {.hour = 0, .minute = 15, .time = "1215", .before_noon = "X", .after_noon = ""},
      {.hour = 12, .minute = 15, .time = "1215", .before_noon = "", .after_noon = "X"},
      {.hour = 18, .minute = 5, .time = "0605", .before_noon = "", .after_noon = "X"},
      {.hour = 11, .minute = 59, .time = "1159", .before_noon = "X", .after_noon = ""},
      {.hour = 23, .minute = 0, .time = "1100", .before_noon = "", .after_noon = "X"}};
  for (const Case& c : cases) {
    const TimeFields fields = TimeFieldTexts(c.hour, c.minute);
    EXPECT_EQ(fields.time, c.time) << c.hour << ":" << c.minute;
    EXPECT_EQ(fields.before_noon, c.before_noon) << c.hour << ":" << c.minute;
    EXPECT_EQ(fields.after_noon, c.after_noon) << c.hour << ":" << c.minute;
  }
}

class DateTimeScreenTest : public FormsTest {
 protected:
  void SetUp() override {
    // Comes first because dir_, where the files are copied, is set up by the base fixtures.
    FormsTest::SetUp();
    for (const char* name : {"chgdate.scr", "chgtime.scr", "CHGDATE.HLP", "CHGTIME.HLP"})
      std::filesystem::copy_file(InstallDataFile(name), dir_ / name);
    // With the pixel below, this makes the picture that each run has to put back.
    FillScreen(3);
    PlotPoint(0, 0, 0);  // region copies always mark this pixel
  }
  // The screen holds the test's thread until a key leaves it, so the keys must end with one that
  // does. Keys left over afterwards mean that the screen closed too early, and the check on the
  // feeder catches that.
  static void Run(void (*screen)(), const std::vector<std::string>& keys) {
    KeyFeeder feeder(keys);
    screen();
    EXPECT_TRUE(feeder.AllTaken());
  }
  // The numbers are not filled with zeros, so the expected texts read "2026-3-14".
  static std::string DateNow() {
    const platform::DosDate d = platform::ClockDate();
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
  }
  // The seconds are included because they tell a clock that was set from one left alone.
  static std::string TimeNow() {
    const platform::DosTime t = platform::ClockTime();
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
  }
};

TEST_F(DateTimeScreenTest, DateScreenSetsWhatPassesAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> keys;
    std::string date;
  };
  // Enter closes the message box but does nothing on the date field itself, so it cannot leave the
  // screen by accident.
  const std::string kAnyKey = "\r";
  // Typing goes over the date shown: "0701" replaces the first four figures of "031426" and keeps
  // the year, giving July 1, 2026. After a refusal a full date can be typed again from the start
  // of the field. Esc on the message box closes only the box; it takes another Esc to leave the
  // screen with the clock unchanged.
  const Case cases[] = {
      {Keys({Chars("022996"), {kF10Key}}), "1996-2-29"},
      {Keys({Chars("022900"), {kF10Key}}), "2000-2-29"},
      {Keys({Chars("123179"), {kF10Key}}), "2079-12-31"},
      {Keys({Chars("123199"), {kEscKey}}), "2026-3-14"},
      {{kF10Key}, "2026-3-14"},  // today's date as shown passes
      {Keys({Chars("0701"), {kEnterKey, kTabKey, kDownKey, kF10Key}}), "2026-7-1"},  // keys ignored
      // A refusal shows its message box, which takes one key; the screen stays.
      {Keys({Chars("022997"), {kF10Key, kAnyKey}, Chars("022996"), {kF10Key}}), "1996-2-29"},
      {Keys({Chars("130126"), {kF10Key, kEscKey}, Chars("010180"), {kF10Key}}), "1980-1-1"},
      {Keys({Chars("000126"), {kF10Key, kAnyKey, kEscKey}}), "2026-3-14"},
  };
  for (const Case& c : cases) {
    // Back to the same moment for each case, as the one before may have set another date.
    platform::TestSetClock(2026, 3, 14, 10, 30, 0);
    const std::string before = ScreenBytes();
    Run(DateScreen, c.keys);
    EXPECT_EQ(DateNow(), c.date) << "ends " << c.date;
    EXPECT_EQ(TimeNow(), "10:30:0") << "the date alone changes";
    EXPECT_EQ(ScreenLevel, 0);
    EXPECT_TRUE(ScreenBytes() == before) << "the screen beneath comes back";
  }
}

TEST_F(DateTimeScreenTest, TimeScreenSetsWhatPassesAndRefusesTheRest) {
  // `hour` is what the clock shows on opening, and so which noon mark is there already: at 18 the
  // mark is after noon, and "0130" alone means 13:30. At 10 it takes Tab to the second noon field
  // and Space there to move the mark. After a refused "1300", Enter closes the box and Up returns
  // to the time field for "0815".
  struct Case {
    int hour;
    std::vector<std::string> keys;
    std::string time;
  };
  // The time field moves on by itself after four figures; Space marks a noon field.
  const Case cases[] = {
      {.hour = 10, .keys = Keys({Chars("1230"), Chars(" "), {kF10Key}}), .time = "0:30:0"},
      {.hour = 10,
       .keys = Keys({Chars("1230"), {kTabKey}, Chars(" "), {kF10Key}}),
       .time = "12:30:0"},
      {.hour = 10,
       .keys = Keys({Chars("0130"), {kTabKey}, Chars(" "), {kF10Key}}),
       .time = "13:30:0"},
      // the mark shown stays
      {.hour = 18, .keys = Keys({Chars("0130"), {kF10Key}}), .time = "13:30:0"},
      {.hour = 18, .keys = {kF10Key}, .time = "18:5:0"},  // the time shown passes, seconds 0
      {.hour = 18, .keys = Keys({Chars("0930"), {kEscKey}}), .time = "18:5:7"},
      {.hour = 10,
       .keys = Keys({Chars("1300"), {kF10Key, kEnterKey, kUpKey}, Chars("0815"), {kF10Key}}),
       .time = "8:15:0"},
      {.hour = 10, .keys = Keys({Chars("0060"), {kF10Key, kEscKey, kEscKey}}), .time = "10:5:7"},
  };
  for (const Case& c : cases) {
    // Starting at 7 seconds shows whether the clock was set: F10 makes the seconds 0, as in
    // "18:5:0", while leaving with Esc keeps "18:5:7".
    platform::TestSetClock(2026, 3, 14, c.hour, 5, 7);
    const std::string before = ScreenBytes();
    Run(TimeScreen, c.keys);
    EXPECT_EQ(TimeNow(), c.time) << "ends " << c.time;
    // Setting the time must not move the date.
    EXPECT_EQ(DateNow(), "2026-3-14");
    EXPECT_EQ(ScreenLevel, 0);
    EXPECT_TRUE(ScreenBytes() == before);
  }
}

TEST_F(DateTimeScreenTest, ADateShownAsItIsIsLeftAlone) {
  // From 2080 on the two figures of the year cannot say the century; F10 on the date as shown
  // keeps it, a date typed anew is set.
  platform::TestSetClock(2085, 6, 1, 10, 30, 0);
  Run(DateScreen, {kF10Key});
  // The field shows "060185", which read as a typed date would mean 1985; the year survives
  // because the text was not changed.
  EXPECT_EQ(DateNow(), "2085-6-1");
  Run(DateScreen, Keys({Chars("060285"), {kF10Key}}));
  // A typed 85 falls in the range 80 to 99, so the clock goes to 1985 and not to 2085.
  EXPECT_EQ(DateNow(), "1985-6-2");
}

TEST_F(DateTimeScreenTest, AMissingScreenFileChangesNothing) {
  // Only the copy on the private drive is removed; the installation's own file stays.
  std::filesystem::remove(dir_ / "chgdate.scr");
  std::filesystem::remove(dir_ / "chgtime.scr");
  platform::TestSetClock(2026, 3, 14, 10, 5, 7);
  // Called without a feeder: with no screen file it has to return by itself, as no key will come.
  DateScreen();
  TimeScreen();
  EXPECT_EQ(DateNow(), "2026-3-14");
  EXPECT_EQ(TimeNow(), "10:5:7");
  EXPECT_EQ(ScreenLevel, 0);
}

}  // namespace
}  // namespace launchr
