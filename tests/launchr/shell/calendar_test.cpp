// The calendar page: weekday rule, month and weekday texts, digit places, and the page on screen.
#include "launchr/shell/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "launchr/forms/forms_fixture.h"
#include "launchr/graphics/primitives.h"
#include "platform/core/civil_date.h"

namespace launchr {
namespace {

// The dates just after February show whether its length was counted right. 1 January 1900 was a
// Monday, and 59 days later (59 mod 7 = 3) comes THURSDAY; a 29-day February would give FRIDAY. In
// 2000 the leap day counts: SATURDAY plus 60 days (60 mod 7 = 4) is WEDNESDAY.
TEST(CalendarRules, WeekdaysOfKnownDates) {
  struct Case {
    int year, month, day;
    const char* weekday;
  };
  const Case cases[] = {
      {.year = 1899, .month = 1, .day = 1, .weekday = "SUNDAY"},
      {.year = 1900, .month = 3, .day = 1, .weekday = "THURSDAY"},
      {.year = 1996, .month = 2, .day = 29, .weekday = "THURSDAY"},
      {.year = 2000, .month = 1, .day = 1, .weekday = "SATURDAY"},
      {.year = 2000, .month = 3, .day = 1, .weekday = "WEDNESDAY"},
      {.year = 1980, .month = 1, .day = 1, .weekday = "TUESDAY"},
      {.year = 2026, .month = 12, .day = 20, .weekday = "SUNDAY"},
      {.year = 2079, .month = 12, .day = 31, .weekday = "SUNDAY"},
      {.year = 2100, .month = 3, .day = 1, .weekday = "MONDAY"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeekdayName(WeekdayNumber(c.year, c.month, c.day)), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// WeekdayNumber gives 1 for Sunday where WeekdayFromDays gives 0, hence the + 1. The span takes in
// 1900, 2100 and 2200, which have no leap day, and 2000, which has one.
TEST(CalendarRules, WeekdayAgreesWithTheCalendarEveryDayFrom1899To2200) {
  int mismatches = 0;
  for (int64_t days = platform::DaysFromCivil(1899, 1, 1);
       days <= platform::DaysFromCivil(2200, 12, 31); ++days) {
    const platform::CivilDate d = platform::CivilFromDays(days);
    if (WeekdayNumber(d.year, d.month, d.day) != platform::WeekdayFromDays(days) + 1) {
      // The increment comes first, so the first four wrong dates are named and later ones are just
      // counted. A broken rule could otherwise print about 110,000 failures.
      if (++mismatches < 5) ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The last two digits of the year are not enough: 1900, 2000 and 2100 all end in 00, yet February
// has 29 days in 2000 alone. A month outside 1 to 12 yields 0 days.
TEST(CalendarRules, MonthLengthsWithTheLeapRuleOnTheFullYear) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {
      {.year = 1999, .month = 1, .days = 31}, {.year = 1999, .month = 2, .days = 28},
      {.year = 1996, .month = 2, .days = 29}, {.year = 1900, .month = 2, .days = 28},
      {.year = 2000, .month = 2, .days = 29}, {.year = 2100, .month = 2, .days = 28},
      {.year = 2024, .month = 4, .days = 30}, {.year = 2024, .month = 12, .days = 31},
      {.year = 2024, .month = 0, .days = 0},  {.year = 2024, .month = 13, .days = 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DaysOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// JANUARY and TUESDAY both have 7 letters and leave 3 blanks; half of that is 1.5, so the month
// gets 2 in front and the weekday 1. MAY leaves 7 blanks, half is 3.5, and 4 go in front.
TEST(CalendarRules, NamesArePaddedToTenWithTheirOwnCentring) {
  // Months round halves to the even number of blanks, weekdays round them down.
  const std::pair<int, const char*> months[] = {
      {9, "SEPTEMBER "},  {2, " FEBRUARY "}, {11, " NOVEMBER "}, {12, " DECEMBER "},
      {1, "  JANUARY "},  {3, "  MARCH   "}, {4, "  APRIL   "},  {8, "  AUGUST  "},
      {10, "  OCTOBER "}, {6, "   JUNE   "}, {7, "   JULY   "},  {5, "    MAY   "}};
  for (const auto& [month, text] : months) EXPECT_EQ(CalendarMonthText(month), text) << month;
  const std::pair<int, const char*> weekdays[] = {
      {1, "  SUNDAY  "}, {2, "  MONDAY  "}, {3, " TUESDAY  "}, {4, "WEDNESDAY "},
      {5, " THURSDAY "}, {6, "  FRIDAY  "}, {7, " SATURDAY "}};
  for (const auto& [weekday, text] : weekdays)
    EXPECT_EQ(CalendarWeekdayText(weekday), text) << weekday;
  // A month number without a name still fills the ten cells, with blanks.
  EXPECT_EQ(CalendarMonthText(0), std::string(10, ' '));
}

TEST(CalendarRules, DayDigitsSitFourColumnsApartAndTheThreeOneRowLower) {
  struct Case {
    int day;
    std::string digits;
    int columns[2];
    int rows[2];
  };
  // A one-digit day uses the first entry of columns and rows; the 0 in the second is filler that
  // the loop does not reach.
  const Case cases[] = {{.day = 5, .digits = "5", .columns = {7, 0}, .rows = {72, 0}},
                        {.day = 25, .digits = "25", .columns = {5, 9}, .rows = {72, 72}},
                        {.day = 3, .digits = "3", .columns = {7, 0}, .rows = {73, 0}},
                        {.day = 13, .digits = "13", .columns = {5, 9}, .rows = {72, 73}},
                        {.day = 30, .digits = "30", .columns = {5, 9}, .rows = {73, 72}},
                        {.day = 10, .digits = "10", .columns = {5, 9}, .rows = {72, 72}}};
  for (const Case& c : cases) {
    DayDigitPlace places[2];
    const int count = DayDigitPlaces(c.day, places);
    // A wrong count must end the test here, because the loop would go on to read digits or places
    // that do not exist.
    ASSERT_EQ(count, static_cast<int>(c.digits.size())) << c.day;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(places[i].digit, c.digits[static_cast<size_t>(i)]) << c.day;
      EXPECT_EQ(places[i].column, c.columns[i]) << c.day;
      EXPECT_EQ(places[i].row, c.rows[i]) << c.day;
    }
  }
  // A day that has no place on the page gives a count of 0, so a loop over the count draws
  // nothing.
  DayDigitPlace places[2];
  EXPECT_EQ(DayDigitPlaces(0, places), 0);
  EXPECT_EQ(DayDigitPlaces(100, places), 0);
}

class CalendarPageTest : public FormsTest {
 protected:
  // A digit picture 2 byte columns by 8 rows: colour 12 with a colour-1 first row, saved from the
  // screen's corner.
  void MakeDigitPicture(char digit) {
    // The box must come before the line, which recolours its top row. A digit on the page can then
    // be checked at both ends: colour 1 on top, colour 12 at the bottom.
    DrawLine(0, 400, 15, 407, 12, "BF");
    DrawLine(0, 400, 15, 400, 1, "");
    // Byte columns count from 1, so 1 to 2 are pixels 0 to 15. A failing ASSERT leaves this helper
    // but not the calling test, which carries on.
    ASSERT_TRUE(SavePicture("", std::string("number") + digit + ".VGA", 1, 400, 2, 407));
  }
};

// The pictures are saved before FillScreen, which wipes the corner they were drawn in. Background
// 3 occurs nowhere in the expected page colours, so it shows where the page ends: x 4 to 120
// belongs to it.
TEST_F(CalendarPageTest, DrawsTheBevelHolesTextsAndDigitPictures) {
  MakeDigitPicture('2');
  MakeDigitPicture('5');
  FillScreen(3);
  DrawCalendarPage(2026, 3, 25);  // a Wednesday

  EXPECT_EQ(Pixel(4, 44), 7);
  EXPECT_EQ(Pixel(5, 149), 7);
  EXPECT_EQ(Pixel(120, 44), 0);
  EXPECT_EQ(Pixel(60, 151), 0);
  EXPECT_EQ(Pixel(110, 140), 6);
  EXPECT_EQ(Pixel(3, 100), 3);  // nothing outside the page
  EXPECT_EQ(Pixel(121, 100), 3);
  EXPECT_EQ(Pixel(20, 51), 0);  // binder holes, radius 3
  EXPECT_EQ(Pixel(103, 51), 0);
  EXPECT_EQ(Pixel(17, 51), 6);

  // "  MARCH" from row 2, column 4: the two blanks show nothing, the letters are white.
  EXPECT_EQ(CountColourInCells(2, 4, 2, 15), 0);
  // The ten-cell text covers columns 4 to 13, so the five letters fall in 6 to 10 and the trailing
  // blanks in 11 to 13.
  for (int column = 6; column <= 10; ++column)
    EXPECT_GT(CountColourInCells(2, column, 1, 15), 0) << column;
  EXPECT_EQ(CountColourInCells(2, 11, 3, 15), 0);
  // "WEDNESDAY" from row 6, column 4.
  for (int column = 4; column <= 12; ++column)
    EXPECT_GT(CountColourInCells(6, column, 1, 15), 0) << column;

  // The 2 at byte column 5, the 5 at byte column 9, both from pixel row 72.
  for (int x : {32, 47, 64, 79}) {
    // Byte column 5 starts at pixel (5 - 1) * 8 = 32 and column 9 at 64. With pictures 16 pixels
    // wide, these x values are the left and right edges of both digits.
    EXPECT_EQ(Pixel(x, 72), 1) << x;
    EXPECT_EQ(Pixel(x, 79), 12) << x;
  }
  EXPECT_EQ(Pixel(48, 75), 6);  // between the two digits
}

TEST_F(CalendarPageTest, MissingDigitPicturesLeaveTheFace) {
  FillScreen(3);
  DrawCalendarPage(2026, 3, 5);
  // No digit picture was made in this test. The area is 113 by 16 pixels, and all 1808 must keep
  // face colour 6.
  EXPECT_EQ(CountColour(6, 72, 118, 87, 6), (118 - 6 + 1) * 16);
}

}  // namespace
}  // namespace launchr
