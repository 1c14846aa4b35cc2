// The tear-off calendar page in the top left corner of the main screen: month, day of the month as
// digit pictures "number0.VGA" .. "number9.VGA", and weekday.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

// Days of the months of a common year, two digits each, January first.
inline constexpr std::string_view kMonthLengths = "312831303130313130313031";

// Whether the full year is a leap year (divisible by 4 and not by 100, or divisible by 400).
bool IsLeapYearOf(int year);
// Days of month 1..12 of the full year from kMonthLengths (29 for a leap February); 0 for a month
// outside 1..12.
int DaysOfMonth(int year, int month);

// 1 = Sunday .. 7 = Saturday, counted from 1 January 1899 (a Sunday); for a year before 1899 only
// the days within its own year are counted.
int WeekdayNumber(int year, int month, int day);

// Month 1..12 and weekday 1..7 names ("" outside the range), without padding.
std::string_view MonthName(int month);
std::string_view WeekdayName(int weekday);
// The names as printed: padded to 10 characters with the month centred (halves to even) and the
// weekday centred (halves down).
std::string CalendarMonthText(int month);
std::string CalendarWeekdayText(int weekday);

// Byte columns of the digit pictures of a day of the month (5 and 9 for the 25th, 7 for the 5th),
// and the pixel row of digit d (73 for a 3, else 72).
struct DayDigitPlace {
  char digit{'0'};
  int column{0};
  int row{0};
};
int DayDigitPlaces(int day, DayDigitPlace (&places)[2]);

// Paints the whole page for the date: bevel, face, binder holes, month, digits and weekday.
void DrawCalendarPage(int year, int month, int day);

}  // namespace launchr
