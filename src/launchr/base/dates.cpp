#include "launchr/base/dates.h"

#include <cstddef>
#include <cstdint>

namespace launchr {
namespace {

constexpr std::string_view kMonthNames[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                              "MAY",       "JUNE",     "JULY",     "AUGUST",
                                              "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
constexpr std::string_view kWeekdayNames[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                               "THURSDAY", "FRIDAY", "SATURDAY"};

constexpr int kFirstCountedYear = 1899;  // 1 January 1899 was a Sunday

// Leap years from year 1 to `year` (0 for years before 1).
int64_t LeapYearsThrough(int64_t year) {
  if (year < 1) return 0;
  return year / 4 - year / 100 + year / 400;
}

}  // namespace

bool IsLeapYearOf(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysOfMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const size_t at = static_cast<size_t>(month - 1) * 2;
  const int days = (kMonthLengths[at] - '0') * 10 + (kMonthLengths[at + 1] - '0');
  return month == 2 && IsLeapYearOf(year) ? days + 1 : days;
}

int WeekdayNumber(int year, int month, int day) {
  // One day per year and one more per leap year from 1899 to the year before, then the days of
  // this year before the date.
  int64_t w = 0;
  if (year > kFirstCountedYear) {
    w += year - kFirstCountedYear;
    w += LeapYearsThrough(year - 1) - LeapYearsThrough(kFirstCountedYear - 1);
  }
  for (int m = 1; m < month && m <= 12; ++m) w += DaysOfMonth(1899, m);
  if (IsLeapYearOf(year) && month > 2) w += 1;
  w += static_cast<int64_t>(day) - 1;
  w %= 7;
  if (w < 0) w += 7;
  return static_cast<int>(w) + 1;
}

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view{};
}

std::string_view WeekdayName(int weekday) {
  return weekday >= 1 && weekday <= 7 ? kWeekdayNames[weekday - 1] : std::string_view{};
}

}  // namespace launchr
