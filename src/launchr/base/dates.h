// Dates of the Gregorian calendar as the calendar page and the date screen count them.
#pragma once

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

}  // namespace launchr
