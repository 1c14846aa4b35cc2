// DATE and TIME: show the PC's date or time and set a new one, given on the line or typed when
// asked (Enter alone keeps the old one). Setting moves the PC's clock, never the host's.
#include <cstdio>
#include <string>

#include "command/builtins.h"
#include "command/line_editor.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/prompt.h"
#include "platform/bios/clock.h"

namespace command {
namespace {

// Up to `count` numbers separated by any of `separators`; false for anything else.
bool ParseNumbers(std::string_view text, std::string_view separators, int count, int* numbers,
                  int& found) {
  found = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (found == count) return false;
    size_t digits = 0;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 5) {
      value = value * 10 + (text[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0) return false;
    numbers[found++] = value;
    if (i < text.size()) {
      if (separators.find(text[i]) == std::string_view::npos) return false;
      ++i;
      if (i == text.size()) return false;
    }
  }
  return found > 0;
}

bool SetDate(std::string_view text) {
  int numbers[3] = {0, 0, 0};
  int found = 0;
  if (!ParseNumbers(TrimBlanks(text), "-/.", 3, numbers, found) || found != 3) return false;
  int year = numbers[2];
  if (year < 80) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  }
  if (year < 1980 || year > 2099) return false;
  return platform::ClockSetDate(year, numbers[0], numbers[1]);
}

// "h", "h:mm", "h:mm:ss" or "h:mm:ss.hh", with an optional a or p for the 12-hour clock.
bool SetTime(std::string_view text) {
  text = TrimBlanks(text);
  int shift = -1;  // -1: 24-hour clock; 0: a; 12: p
  if (!text.empty() &&
      (text.back() == 'a' || text.back() == 'A' || text.back() == 'p' || text.back() == 'P')) {
    shift = (text.back() == 'p' || text.back() == 'P') ? 12 : 0;
    text = TrimBlanks(text.substr(0, text.size() - 1));
  }
  int numbers[4] = {0, 0, 0, 0};
  int found = 0;
  if (!ParseNumbers(text, ":.", 4, numbers, found)) return false;
  int hour = numbers[0];
  if (shift >= 0) {
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + shift;
  }
  return numbers[3] <= 99 && platform::ClockSetTime(hour, numbers[1], numbers[2]);
}

std::string TimeText() {
  const platform::DosTime time = platform::ClockTime();
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d%c", hour12, time.minute % 100,
                time.second % 100, time.hundredths % 100, time.hour < 12 ? 'a' : 'p');
  return text;
}

// Sets from the line, or shows the current value and asks until a valid one or Enter comes.
void ShowAndSet(Shell& shell, std::string_view tail, bool (*set)(std::string_view),
                const std::string& current, const char* question, const char* invalid) {
  if (!TrimBlanks(tail).empty()) {
    if (set(tail)) return;
    PrintLine(invalid);
  } else {
    PrintLine(current);
  }
  for (;;) {
    Print(question);
    std::string answer;
    if (!ReadCommandLine(shell, answer) || TrimBlanks(answer).empty() || set(answer)) return;
    PrintLine(invalid);
  }
}

}  // namespace

void CmdDate(Shell& shell, std::string_view tail) {
  ShowAndSet(shell, tail, SetDate, "Current date is " + DateText(),
             "Enter new date (mm-dd-yy): ", kMsgInvalidDate);
}

void CmdTime(Shell& shell, std::string_view tail) {
  ShowAndSet(shell, tail, SetTime, "Current time is " + TimeText(),
             "Enter new time: ", kMsgInvalidTime);
}

}  // namespace command
