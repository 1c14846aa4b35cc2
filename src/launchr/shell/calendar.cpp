#include "launchr/shell/calendar.h"

#include "launchr/graphics/primitives.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/shell/panel_bevel.h"

namespace launchr {
namespace {

constexpr int kNameWidth = 10;

std::string Padded(std::string_view name, int leading) {
  std::string text(static_cast<size_t>(leading), ' ');
  text += name;
  // Pads short text only; a longer one is not cut.
  if (text.size() < kNameWidth) text.resize(kNameWidth, ' ');
  return text;
}

}  // namespace

std::string CalendarMonthText(int month) {
  const std::string_view name = MonthName(month);
  // (10 - length) / 2 rounded to the nearest whole number, halves to the even one.
  const int twice = kNameWidth - static_cast<int>(name.size());
  int leading = twice / 2;
  // Seven letters give twice = 3 and leading = 1, raised to 2; nine give 1 and 0, which stays.
  if (twice % 2 != 0 && leading % 2 != 0) leading += 1;
  return Padded(name, leading);
}

std::string CalendarWeekdayText(int weekday) {
  const std::string_view name = WeekdayName(weekday);
  // Integer division drops the half, so seven letters get 1 leading blank here, not 2.
  return Padded(name, (kNameWidth - static_cast<int>(name.size())) / 2);
}

int DayDigitPlaces(int day, DayDigitPlace (&places)[2]) {
  // The limit keeps the digits within the two places; on 0 the array is left untouched.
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
  DrawLine(6, 46, 118, 149, kPanelFace, kLineFilledBox);

  DrawCircle(17, 51, 3, kBlack);
  DrawCircle(106, 51, 3, kBlack);

  SetTextColour(kDarkRed, Transparent);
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
