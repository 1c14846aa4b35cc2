// The PC's clock: reading, setting (frozen and running), calendar arithmetic, and the random
// generator.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/bios/clock.h"
#include "platform/core/civil_date.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace platform {
namespace {

// The tests in this fixture set or shift the clock that Pc() holds, so the reset runs before each
// of them. The CivilDate tests are plain TESTs, as they only do calendar arithmetic on their
// arguments.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPc(); }
};

// Date and time come from two separate calls, so this suits a clock that stands still: a running
// one could pass midnight between them. Weekdays count from 0 for Sunday.
void ExpectMoment(int year, int month, int day, int weekday, int hour, int minute, int second,
                  int hundredths) {
  const DosDate date = ClockDate();
  const DosTime time = ClockTime();
  EXPECT_EQ(date.year, year);
  EXPECT_EQ(date.month, month);
  EXPECT_EQ(date.day, day);
  EXPECT_EQ(date.weekday, weekday);
  EXPECT_EQ(time.hour, hour);
  EXPECT_EQ(time.minute, minute);
  EXPECT_EQ(time.second, second);
  EXPECT_EQ(time.hundredths, hundredths);
}

TEST(CivilDate, DayNumbersAndWeekdays) {
  struct Case {
    int year, month, day;
    int64_t days;
    int weekday;
  };
  // Day numbers count from 1970-01-01 as day 0, a Thursday. For 1996-02-29: 26 years of 365 days
  // make 9490, six leap days (1972 to 1992) 9496, January's 31 and February's 28 more 9555. The
  // weekday is (9555 + 4) mod 7 = 4. Days before 1970 are negative, and there the remainder must
  // still come out between 0 and 6: day -1 is weekday 3.
  const std::vector<Case> cases = {
      {.year = 1970, .month = 1, .day = 1, .days = 0, .weekday = 4},
      {.year = 1969, .month = 12, .day = 31, .days = -1, .weekday = 3},
      {.year = 1980, .month = 1, .day = 1, .days = 3652, .weekday = 2},
      {.year = 1996, .month = 2, .day = 29, .days = 9555, .weekday = 4},
      {.year = 2000, .month = 2, .day = 29, .days = 11016, .weekday = 2},
      {.year = 2000, .month = 3, .day = 1, .days = 11017, .weekday = 3},
      {.year = 1900, .month = 3, .day = 1, .days = -25508, .weekday = 4},
      {.year = 2099, .month = 12, .day = 31, .days = 47481, .weekday = 4},
      {.year = 1600, .month = 1, .day = 1, .days = -135140, .weekday = 6},
      {.year = 2024, .month = 12, .day = 31, .days = 20088, .weekday = 2},
      {.year = 2026, .month = 12, .day = 20, .days = 20807, .weekday = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days);
    const CivilDate date = CivilFromDays(c.days);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(WeekdayFromDays(c.days), c.weekday);
  }
}

TEST(CivilDate, EveryDayFollowsTheOneBefore) {
  // Walk day by day over eight centuries either side of 1970: each day number maps to the date
  // after the previous day's, month lengths and leap years included, and maps back to itself.
  CivilDate previous = CivilFromDays(-300'000);
  // The start date comes from CivilFromDays itself, so the walk proves the steps between days, not
  // where they are anchored; the fixed day numbers in the test above do that.
  for (int64_t days = -299'999; days <= 300'000; ++days) {
    const CivilDate date = CivilFromDays(days);
    CivilDate expected = previous;
    // Carries the day into the month and the month into the year. After 1900-02-28 the day becomes
    // 29, more than that February's 28, so 1 March is expected; after 31 December the month
    // becomes 13 and turns into January of the next year.
    if (++expected.day > DaysInMonth(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
    // ASSERT rather than EXPECT: one wrong step stops the walk instead of reporting a failure for
    // each of the days after it.
    ASSERT_EQ(date.year, expected.year) << days;
    ASSERT_EQ(date.month, expected.month) << days;
    ASSERT_EQ(date.day, expected.day) << days;
    ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), days);
    previous = date;
  }
}

TEST(CivilDate, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2400));
  // Century years are leap years only when 400 divides them, so 1900 and 2100 are not, while 2000
  // and 2400 are.
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_FALSE(IsLeapYear(1997));
  EXPECT_EQ(DaysInMonth(1996, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DaysInMonth(2026, 12), 31);
  // A month outside 1 to 12 has length 0 rather than being an error, so no day from 1 up fits in
  // it.
  EXPECT_EQ(DaysInMonth(2026, 0), 0);
  EXPECT_EQ(DaysInMonth(2026, 13), 0);
}

TEST_F(ClockTest, FrozenClockReadsItsMoment) {
  TestSetClock(1996, 2, 29, 13, 45, 30, 67);
  ExpectMoment(1996, 2, 29, 4, 13, 45, 30, 67);
  // Seconds since midnight, with the hundredths as the fraction: 46800 + 2700 + 30.67 = 49530.67.
  EXPECT_DOUBLE_EQ(ClockSeconds(), 13 * 3600 + 45 * 60 + 30.67);
  // Milliseconds since 1970 began: 9555 whole days plus the time of day, the 67 hundredths
  // counting as 670 ms.
  EXPECT_EQ(PcNowMs(), (9555 * 86400LL + 13 * 3600 + 45 * 60 + 30) * 1000 + 670);
  // It stands still.
  SleepMs(15);
  // The 15 ms slept are longer than one hundredth of a second, so a clock that ran would read
  // differently here.
  ExpectMoment(1996, 2, 29, 4, 13, 45, 30, 67);
}

TEST_F(ClockTest, SecondsAreRoundedDownToHundredths) {
  TestSetClock(2026, 1, 1, 0, 0, 0);
  // Moves the frozen clock from midnight to 12:34:56.789, which is 45296.789 s. Rounding to the
  // nearest hundredth would give .79; the clock must give .78.
  Pc().clock.frozen_ms.fetch_add(12 * 3600'000 + 34 * 60'000 + 56'789);
  EXPECT_DOUBLE_EQ(ClockSeconds(), 45296.78);
  EXPECT_EQ(ClockTime().hundredths, 78);
  // Back to 12:34:00.009: the 9 ms left are less than a hundredth and vanish.
  Pc().clock.frozen_ms.fetch_add(-56'789 + 9);
  EXPECT_DOUBLE_EQ(ClockSeconds(), 45240.0);
}

TEST_F(ClockTest, MidnightRollsIntoTheNextDayMonthAndYear) {
  struct Case {
    int year, month, day;  // the last day before midnight
    int next_year, next_month, next_day, next_weekday;
  };
  // The cases cover February in leap and common years, the centuries 2000 and 2100, a 30-day and a
  // 31-day month, and the turn of a year.
  const std::vector<Case> cases = {
      {.year = 1996,
       .month = 2,
       .day = 28,
       .next_year = 1996,
       .next_month = 2,
       .next_day = 29,
       .next_weekday = 4},
      {.year = 1996,
       .month = 2,
       .day = 29,
       .next_year = 1996,
       .next_month = 3,
       .next_day = 1,
       .next_weekday = 5},
      {.year = 1997,
       .month = 2,
       .day = 28,
       .next_year = 1997,
       .next_month = 3,
       .next_day = 1,
       .next_weekday = 6},
      {.year = 2000,
       .month = 2,
       .day = 28,
       .next_year = 2000,
       .next_month = 2,
       .next_day = 29,
       .next_weekday = 2},
      {.year = 2100,
       .month = 2,
       .day = 28,
       .next_year = 2100,
       .next_month = 3,
       .next_day = 1,
       .next_weekday = 1},
      {.year = 1999,
       .month = 12,
       .day = 31,
       .next_year = 2000,
       .next_month = 1,
       .next_day = 1,
       .next_weekday = 6},
      {.year = 2026,
       .month = 4,
       .day = 30,
       .next_year = 2026,
       .next_month = 5,
       .next_day = 1,
       .next_weekday = 5},
      {.year = 2026,
       .month = 1,
       .day = 31,
       .next_year = 2026,
       .next_month = 2,
       .next_day = 1,
       .next_weekday = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    // The last hundredth of the day, 23:59:59.99. The 10 ms added below land exactly on midnight,
    // so the date must turn and the time must be zero in each field.
    TestSetClock(c.year, c.month, c.day, 23, 59, 59, 99);
    EXPECT_DOUBLE_EQ(ClockSeconds(), 86399.99);
    EXPECT_EQ(ClockDate().day, c.day);
    Pc().clock.frozen_ms.fetch_add(10);
    ExpectMoment(c.next_year, c.next_month, c.next_day, c.next_weekday, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(ClockSeconds(), 0.0);
  }
}

TEST_F(ClockTest, MomentsBefore1970) {
  TestSetClock(1970, 1, 1, 0, 0, 0);
  // The millisecond count is now -10. Day and time must be split by rounding down, to day -1 and
  // 23:59:59.99; rounding towards zero would give day 0 and a negative time.
  Pc().clock.frozen_ms.fetch_add(-10);
  ExpectMoment(1969, 12, 31, 3, 23, 59, 59, 99);
}

TEST_F(ClockTest, SettingTheDateChecksItAndKeepsTheTime) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // A date must exist in the calendar and lie from 1980-01-01 to 2099-12-31; the cases sit on both
  // sides of each bound.
  const std::vector<Case> cases = {
      {.year = 1996, .month = 2, .day = 29, .valid = true},
      {.year = 1997, .month = 2, .day = 29, .valid = false},
      {.year = 2000, .month = 2, .day = 29, .valid = true},
      {.year = 1900, .month = 2, .day = 29, .valid = false},
      {.year = 2096, .month = 2, .day = 29, .valid = true},
      {.year = 1980, .month = 1, .day = 1, .valid = true},
      {.year = 1979, .month = 12, .day = 31, .valid = false},
      {.year = 2099, .month = 12, .day = 31, .valid = true},
      {.year = 2100, .month = 1, .day = 1, .valid = false},
      {.year = 2026, .month = 4, .day = 31, .valid = false},
      {.year = 2026, .month = 4, .day = 30, .valid = true},
      {.year = 2026, .month = 13, .day = 1, .valid = false},
      {.year = 2026, .month = 0, .day = 1, .valid = false},
      {.year = 2026, .month = 1, .day = 0, .valid = false},
      {.year = 2026, .month = 1, .day = 32, .valid = false},
      {.year = 2026, .month = 12, .day = 31, .valid = true},
      {.year = -5, .month = 1, .day = 1, .valid = false},
      {.year = 2026, .month = -1, .day = 1, .valid = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    // Set afresh for each case, so a date accepted in one case cannot pass for the unchanged date
    // in the next.
    TestSetClock(2010, 6, 15, 8, 30, 5, 50);
    EXPECT_EQ(ClockSetDate(c.year, c.month, c.day), c.valid);
    const DosDate date = ClockDate();
    if (c.valid) {
      EXPECT_EQ(date.year, c.year);
      EXPECT_EQ(date.month, c.month);
      EXPECT_EQ(date.day, c.day);
      EXPECT_EQ(date.weekday, WeekdayFromDays(DaysFromCivil(c.year, c.month, c.day)));
    } else {
      // A refused date changes nothing, not even the parts that were valid by themselves.
      EXPECT_EQ(date.year, 2010);
      EXPECT_EQ(date.month, 6);
      EXPECT_EQ(date.day, 15);
    }
    // Checked whether the date was taken or refused: the time stays, down to the hundredths.
    const DosTime time = ClockTime();
    EXPECT_EQ(time.hour, 8);
    EXPECT_EQ(time.minute, 30);
    EXPECT_EQ(time.second, 5);
    EXPECT_EQ(time.hundredths, 50);
  }
}

TEST_F(ClockTest, SettingTheTimeChecksItAndKeepsTheDate) {
  struct Case {
    int hour, minute, second;
    bool valid;
  };
  const std::vector<Case> cases = {
      {.hour = 0, .minute = 0, .second = 0, .valid = true},
      {.hour = 23, .minute = 59, .second = 59, .valid = true},
      {.hour = 12, .minute = 0, .second = 0, .valid = true},
      {.hour = 24, .minute = 0, .second = 0, .valid = false},
      {.hour = 13, .minute = 60, .second = 0, .valid = false},
      {.hour = 13, .minute = 0, .second = 60, .valid = false},
      {.hour = -1, .minute = 0, .second = 0, .valid = false},
      {.hour = 0, .minute = -1, .second = 0, .valid = false},
      {.hour = 0, .minute = 0, .second = -1, .valid = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
    TestSetClock(1999, 12, 31, 22, 10, 20, 30);
    EXPECT_EQ(ClockSetTime(c.hour, c.minute, c.second), c.valid);
    if (c.valid) {
      // An accepted time starts at hundredth 0, so the 30 set above must be gone; a refused one
      // leaves them in place.
      ExpectMoment(1999, 12, 31, 5, c.hour, c.minute, c.second, 0);
    } else {
      ExpectMoment(1999, 12, 31, 5, 22, 10, 20, 30);
    }
  }
}

// A running clock runs on from where it was set; the bounds are generous so a slow machine passes.
TEST_F(ClockTest, RunningClockRunsOnFromTheSetMoment) {
  constexpr int64_t kSlack = 10'000;
  const auto expect_near = [](int64_t target) {
    // Read once, so both bounds judge the same moment.
    const int64_t now = PcNowMs();
    EXPECT_GE(now, target);
    EXPECT_LT(now, target + kSlack);
  };
  ClockStartAt(1995, 3, 4, 5, 6, 7);
  // ClockStartAt must take the clock out of its frozen state; otherwise the sleep below would not
  // move it.
  EXPECT_EQ(Pc().clock.frozen.load(), 0);
  const int64_t start = DaysFromCivil(1995, 3, 4) * kMsPerDay + (5 * 3600 + 6 * 60 + 7) * 1000LL;
  expect_near(start);
  const int64_t before_sleep = PcNowMs();
  SleepMs(20);
  EXPECT_GE(PcNowMs() - before_sleep, 20);

  ASSERT_TRUE(ClockSetTime(23, 0, 0));
  // The date is still 4 March. 23:00 is an hour short of midnight, so the slack cannot run into
  // the next day.
  expect_near(DaysFromCivil(1995, 3, 4) * kMsPerDay + 23 * 3600'000LL);
  ASSERT_TRUE(ClockSetDate(2001, 9, 10));
  // The new date keeps the running time of day, which has gone on from 23:00 and so is never below
  // the target.
  expect_near(DaysFromCivil(2001, 9, 10) * kMsPerDay + 23 * 3600'000LL);

  // An impossible moment leaves the clock where it was.
  ClockStartAt(1995, 2, 29, 0, 0, 0);
  EXPECT_EQ(ClockDate().year, 2001);
}

TEST_F(ClockTest, RandomNumbersAreUniformAndFollowTheirSeed) {
  RandomSeed(1234);
  std::vector<double> first;
  for (int i = 0; i < 20'000; ++i) first.push_back(RandomUniform());
  RandomSeed(1234);
  // Exact comparison of doubles is right here: the same seed must repeat the sequence bit for bit.
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(RandomUniform(), first[i]) << i;

  int buckets[10] = {};
  for (const double value : first) {
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    // 0.37 falls in bucket 3. The two asserts above end the test before a value outside the range
    // could index past the array.
    ++buckets[static_cast<int>(value * 10)];
  }
  for (int bucket : buckets) {
    // An even spread puts 2000 of the 20000 values in each bucket; a tenth either way is allowed.
    // The seed is fixed, so the counts do not vary from run to run.
    EXPECT_GT(bucket, 1800);
    EXPECT_LT(bucket, 2200);
  }

  RandomSeed(1235);
  EXPECT_NE(RandomUniform(), first[0]);

  // Seeding from the clock: the same moment gives the same numbers, another moment others.
  TestSetClock(2026, 5, 6, 7, 8, 9, 10);
  // The frozen clock makes both seedings see the same moment; with a running one they could
  // differ.
  RandomSeedFromClock();
  const double at_moment = RandomUniform();
  RandomSeedFromClock();
  EXPECT_EQ(RandomUniform(), at_moment);
  // One hundredth of a second later is already another moment and must lead to another first
  // number.
  Pc().clock.frozen_ms.fetch_add(10);
  RandomSeedFromClock();
  EXPECT_NE(RandomUniform(), at_moment);
}

}  // namespace
}  // namespace platform
