// The calendar page: weekday rule, month and weekday texts, digit places, and the page on screen.
#include "launchr/shell/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "launchr/forms/forms_fixture.h"
#include "launchr/graphics/primitives.h"
#include "platform/core/civil_date.h"

namespace launchr {
namespace {

TEST(CalendarRules, WeekdaysOfKnownDates) {
  struct Case {
    int year, month, day;
    const char* weekday;
  };
  const Case cases[] = {
      {1899, 1, 1, "SUNDAY"},   {1900, 3, 1, "THURSDAY"},  {1996, 2, 29, "THURSDAY"},
      {2000, 1, 1, "SATURDAY"}, {2000, 3, 1, "WEDNESDAY"}, {1980, 1, 1, "TUESDAY"},
      {2026, 12, 20, "SUNDAY"}, {2079, 12, 31, "SUNDAY"},  {2100, 3, 1, "MONDAY"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeekdayName(WeekdayNumber(c.year, c.month, c.day)), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(CalendarRules, WeekdayAgreesWithTheCalendarEveryDayFrom1899To2200) {
  int mismatches = 0;
  for (int64_t days = platform::DaysFromCivil(1899, 1, 1);
       days <= platform::DaysFromCivil(2200, 12, 31); ++days) {
    const platform::CivilDate d = platform::CivilFromDays(days);
    if (WeekdayNumber(d.year, d.month, d.day) != platform::WeekdayFromDays(days) + 1) {
      if (++mismatches < 5) ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(CalendarRules, MonthLengthsWithTheLeapRuleOnTheFullYear) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{1999, 1, 31}, {1999, 2, 28}, {1996, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
                        {2100, 2, 28}, {2024, 4, 30}, {2024, 12, 31}, {2024, 0, 0},  {2024, 13, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DaysOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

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
  EXPECT_EQ(CalendarMonthText(0), std::string(10, ' '));
}

TEST(CalendarRules, DayDigitsSitFourColumnsApartAndTheThreeOneRowLower) {
  struct Case {
    int day;
    std::string digits;
    int columns[2];
    int rows[2];
  };
  const Case cases[] = {{5, "5", {7, 0}, {72, 0}},    {25, "25", {5, 9}, {72, 72}},
                        {3, "3", {7, 0}, {73, 0}},    {13, "13", {5, 9}, {72, 73}},
                        {30, "30", {5, 9}, {73, 72}}, {10, "10", {5, 9}, {72, 72}}};
  for (const Case& c : cases) {
    DayDigitPlace places[2];
    const int count = DayDigitPlaces(c.day, places);
    ASSERT_EQ(count, static_cast<int>(c.digits.size())) << c.day;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(places[i].digit, c.digits[static_cast<size_t>(i)]) << c.day;
      EXPECT_EQ(places[i].column, c.columns[i]) << c.day;
      EXPECT_EQ(places[i].row, c.rows[i]) << c.day;
    }
  }
  DayDigitPlace places[2];
  EXPECT_EQ(DayDigitPlaces(0, places), 0);
  EXPECT_EQ(DayDigitPlaces(100, places), 0);
}

class CalendarPageTest : public FormsTest {
 protected:
  // A digit picture 2 byte columns by 8 rows: colour 12 with a colour-1 first row, saved from the
  // screen's corner.
  void MakeDigitPicture(char digit) {
    DrawLine(0, 400, 15, 407, 12, "BF");
    DrawLine(0, 400, 15, 400, 1, "");
    ASSERT_TRUE(SavePicture("", std::string("number") + digit + ".VGA", 1, 400, 2, 407));
  }
};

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
  for (int column = 6; column <= 10; ++column)
    EXPECT_GT(CountColourInCells(2, column, 1, 15), 0) << column;
  EXPECT_EQ(CountColourInCells(2, 11, 3, 15), 0);
  // "WEDNESDAY" from row 6, column 4.
  for (int column = 4; column <= 12; ++column)
    EXPECT_GT(CountColourInCells(6, column, 1, 15), 0) << column;

  // The 2 at byte column 5, the 5 at byte column 9, both from pixel row 72.
  for (int x : {32, 47, 64, 79}) {
    EXPECT_EQ(Pixel(x, 72), 1) << x;
    EXPECT_EQ(Pixel(x, 79), 12) << x;
  }
  EXPECT_EQ(Pixel(48, 75), 6);  // between the two digits
}

TEST_F(CalendarPageTest, MissingDigitPicturesLeaveTheFace) {
  FillScreen(3);
  DrawCalendarPage(2026, 3, 5);
  EXPECT_EQ(CountColour(6, 72, 118, 87, 6), (118 - 6 + 1) * 16);
}

}  // namespace
}  // namespace launchr
