// The date and time screens (Ctrl+D, Ctrl+T, or a click on the calendar page or the clock): they
// show the PC's date or time in a form and set it on F10 once the value passes its check.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

void DateScreen();
void TimeScreen();

// A date typed as mmddyy. The two-digit year is 1980..2079 (80..99 are 19yy, 00..79 are 20yy).
struct CheckedDate {
  bool valid{false};
  int year{0};
  int month{0};
  int day{0};
};
CheckedDate CheckDateText(std::string_view mmddyy);
// The field value for a date: month, day and two-digit year.
std::string DateFieldText(int year, int month, int day);

// A time typed as hhmm on a 12-hour clock; before_noon when field 2 is marked "X".
struct CheckedTime {
  bool valid{false};
  int hour{0};  // 0..23
  int minute{0};
};
CheckedTime CheckTimeText(std::string_view hhmm, bool before_noon);
// The three field values for a time of day (hour 0..23).
struct TimeFields {
  std::string time;         // hhmm, 12-hour
  std::string before_noon;  // "X" or ""
  std::string after_noon;   // "X" or ""
};
TimeFields TimeFieldTexts(int hour, int minute);

}  // namespace launchr
