// The tear-off calendar page in the top left corner of the main screen: month, day of the month as
// digit pictures "number0.VGA" .. "number9.VGA", and weekday.
#pragma once

#include <string>

#include "launchr/base/dates.h"

namespace launchr {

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
