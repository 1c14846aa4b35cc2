#include "launchr/shell/calendar.h"

#include <cstdint>

#include "launchr/graphics/primitives.h"
#include "launchr/shell/panel_bevel.h"

namespace launchr {
namespace {

constexpr std::string_view kMonthNames[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                              "MAY",       "JUNE",     "JULY",     "AUGUST",
                                              "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
constexpr std::string_view kWeekdayNames[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                               "THURSDAY", "FRIDAY", "SATURDAY"};

constexpr int kNameWidth = 10;
constexpr int kFirstCountedYear = 1899;  // 1 January 1899 was a Sunday

// Page colours: face, text and the binder holes (dark).
constexpr int kDark = 0;
constexpr int kFace = 6;
constexpr int kText = 15;

// Leap years from year 1 to `year` (0 for years before 1).
int64_t LeapYearsThrough(int64_t year) {
  if (year < 1) return 0;
  return year / 4 - year / 100 + year / 400;
}

std::string Padded(std::string_view name, int leading) {
  std::string text(static_cast<size_t>(leading), ' ');
  text += name;
  if (text.size() < kNameWidth) text.resize(kNameWidth, ' ');
  return text;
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

std::string CalendarMonthText(int month) {
  const std::string_view name = MonthName(month);
  // (10 - length) / 2 rounded to the nearest whole number, halves to the even one.
  const int twice = kNameWidth - static_cast<int>(name.size());
  int leading = twice / 2;
  if (twice % 2 != 0 && leading % 2 != 0) leading += 1;
  return Padded(name, leading);
}

std::string CalendarWeekdayText(int weekday) {
  const std::string_view name = WeekdayName(weekday);
  return Padded(name, (kNameWidth - static_cast<int>(name.size())) / 2);
}

int DayDigitPlaces(int day, DayDigitPlace (&places)[2]) {
  if (day < 1 || day > 99) return 0;
  const std::string digits = std::to_string(day);
  int column = digits.size() == 1 ? 7 : 5;
  int count = 0;
  for (char d : digits) {
    places[count].digit = d;
    places[count].column = column;
    places[count].row = d == '3' ? 73 : 72;
    column += 4;
    ++count;
  }
  return count;
}

void DrawCalendarPage(int year, int month, int day) {
  DrawPanelBevel(4, 44, 120, 151);
  DrawLine(6, 46, 118, 149, kFace, "BF");

  DrawCircle(17, 51, 3, kDark);
  DrawCircle(106, 51, 3, kDark);

  SetTextColour(kText, Transparent);
  SetTextCursor(2, 4);
  PrintText(CalendarMonthText(month));
  SetTextCursor(6, 4);
  PrintText(CalendarWeekdayText(WeekdayNumber(year, month, day)));

  DayDigitPlace places[2];
  const int count = DayDigitPlaces(day, places);
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string("number") + places[i].digit + ".VGA";
    LoadPicture("", name, places[i].column, places[i].row);
  }
}

}  // namespace launchr
