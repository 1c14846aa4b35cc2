// DATE and TIME: shown, set from the line, and asked for.
#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/clock.h"
#include "platform/bios/vga.h"

namespace command_test {
namespace {

// Runs DATE and TIME lines against a clock preset to a known moment, then checks both the text on
// the screen and the value left in the clock. Type queues the keys a prompt will read, Shows runs
// the line, and Date and Time read the clock back. The clock is set once per test, not per row, so
// a refused row expects the value of the last accepted one and the order of the rows matters.
class DateTimeTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    platform::TestSetClock(2026, 3, 7, 14, 5, 9, 25);
  }
  std::string Shows(std::string_view line) {
    // Setting the mode clears the screen, so the text returned comes from this line alone.
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(line);
    return Screen();
  }
  static std::string Date() {
    const platform::DosDate d = platform::ClockDate();
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
  }
  static std::string Time() {
    const platform::DosTime t = platform::ClockTime();
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
  }
};

TEST_F(DateTimeTest, DateFromTheLine) {
  struct Case {
    const char* line;
    const char* screen;
    const char* date;
  };
  // The third row leaves 2028-2-29 in the clock, and the refused rows after it expect to find it
  // untouched. February 29 passes for 2028, a leap year, and fails for 2027.
  const Case cases[] = {
      {.line = "date 12-20-26", .screen = "", .date = "2026-12-20"},
      {.line = "date 1/2/1999", .screen = "", .date = "1999-1-2"},
      {.line = "date 2.29.2028", .screen = "", .date = "2028-2-29"},
      {.line = "date 2-29-2027", .screen = "Invalid date", .date = "2028-2-29"},
      {.line = "date 13-01-26", .screen = "Invalid date", .date = "2028-2-29"},
      {.line = "date 1-1-1979", .screen = "Invalid date", .date = "2028-2-29"},
      {.line = "date 12-20", .screen = "Invalid date", .date = "2028-2-29"},
      {.line = "date x", .screen = "Invalid date", .date = "2028-2-29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A refused date asks again; Enter keeps the date as it is.
    Type("\r");
    const std::string screen = Shows(c.line);
    // Only the start is compared, because a refused date is followed by a new prompt.
    EXPECT_EQ(screen.substr(0, std::string(c.screen).size()), c.screen);
    EXPECT_EQ(Date(), c.date);
    // An accepted date asks for nothing, so its Enter would otherwise be left to answer a later
    // row's prompt.
    pending_.clear();
  }
}

TEST_F(DateTimeTest, DateShownAndAskedFor) {
  Type("02-30-26\r");  // no such day: asked again
  Type("7-4-26\r");
  EXPECT_EQ(Shows("date"),
            "Current date is Sat 03-07-2026\n"
            "Enter new date (mm-dd-yy): 02-30-26\n"
            "Invalid date\n"
            "Enter new date (mm-dd-yy): 7-4-26");
  EXPECT_EQ(Date(), "2026-7-4");
}

TEST_F(DateTimeTest, TimeFromTheLineAndAskedFor) {
  struct Case {
    const char* line;
    bool valid;
    const char* time;
  };
  // With "p", 2:05 becomes 14:05 but 12:15 stays 12:15; with "a", 12:00 becomes 0:00. Parts left
  // out count as zero, so "7" is 7:0:0, which the refused rows then expect to find.
  const Case cases[] = {
      {.line = "time 9:30", .valid = true, .time = "9:30:0"},
      {.line = "time 23:59:58", .valid = true, .time = "23:59:58"},
      {.line = "time 2:05p", .valid = true, .time = "14:5:0"},
      {.line = "time 12:00a", .valid = true, .time = "0:0:0"},
      {.line = "time 12:15:30.50p", .valid = true, .time = "12:15:30"},
      {.line = "time 7", .valid = true, .time = "7:0:0"},
      {.line = "time 24:00", .valid = false, .time = "7:0:0"},
      {.line = "time 13:00p", .valid = false, .time = "7:0:0"},
      {.line = "time 10:60", .valid = false, .time = "7:0:0"},
      {.line = "time 10:", .valid = false, .time = "7:0:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Type("\r");
    const std::string screen = Shows(c.line);
    // rfind with position 0 can match only at the very start, so this asks whether the screen
    // begins with the message.
    EXPECT_EQ(screen.rfind(command::kMsgInvalidTime, 0) == 0, !c.valid) << screen;
    EXPECT_EQ(Time(), c.time);
    pending_.clear();
  }
  Type("\r");
  // The 7:00 shown here is what the "time 7" row set.
  EXPECT_EQ(Shows("time"), "Current time is  7:00:00.00a\nEnter new time:");
}

}  // namespace
}  // namespace command_test
