/*
 * Shows the clock's date or time in a form and writes it back on F10. Both screens fill FieldValue
 * from the clock, then loop over RunForm until Esc or an accepted F10; a refused value brings a
 * message and another round. The conversions between field text and numbers stand apart from the
 * screens and touch neither the clock nor the form.
 */
#include "launchr/screens/date_time.h"

#include <cstdio>

#include "launchr/base/dates.h"
#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_kinds.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "platform/bios/clock.h"

namespace launchr {
namespace {

constexpr const char* kDateScreenFile = "chgdate.scr";
constexpr const char* kTimeScreenFile = "chgtime.scr";
constexpr const char* kInvalidDate = " Invalid System Date ";
constexpr const char* kInvalidTime = " Invalid System Time ";

// Two-digit years stand for 1980 to 2079: 80..99 are 19yy, 00..79 are 20yy.
constexpr int kCenturyTurn = 80;

// The value of `count` digits at `at`; -1 unless every one of them is a digit.
int Digits(std::string_view text, size_t at, size_t count) {
  // A text that is too short is refused before any character is read, so the loop stays inside it.
  if (text.size() < at + count) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string TwoDigits(int value) {
  char text[16]{};
  // The double remainder keeps the result in 0 to 99 even for a negative value: 2024 gives "24",
  // -1 gives "99".
  std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
  return text;
}

void Refuse(const char* text) {
  std::string message = text;
  MessageBox(message, "", kMessageNotice);
}

}  // namespace

CheckedDate CheckDateText(std::string_view mmddyy) {
  CheckedDate result;
  const std::string text = TrimTrailingBlanks(mmddyy);
  // Only trailing blanks are dropped. A blank further forward keeps the length at 6 but makes
  // Digits return -1.
  if (text.size() != 6) return result;
  const int month = Digits(text, 0, 2);
  const int day = Digits(text, 2, 2);
  const int yy = Digits(text, 4, 2);
  if (month < 0 || day < 0 || yy < 0) return result;
  const int year = yy >= kCenturyTurn ? 1900 + yy : 2000 + yy;
  // The year is worked out first because the length of the month depends on it. The month is
  // tested before the day, so DaysOfMonth is called only with 1 to 12.
  if (month < 1 || month > 12 || day < 1 || day > DaysOfMonth(year, month)) return result;
  result.valid = true;
  result.year = year;
  result.month = month;
  result.day = day;
  return result;
}

std::string DateFieldText(int year, int month, int day) {
  return TwoDigits(month) + TwoDigits(day) + TwoDigits(year);
}

CheckedTime CheckTimeText(std::string_view hhmm, bool before_noon) {
  CheckedTime result;
  const std::string text = TrimTrailingBlanks(hhmm);
  if (text.size() != 4) return result;
  int hour = Digits(text, 0, 2);
  const int minute = Digits(text, 2, 2);
  // The lower bounds also catch the -1 that Digits returns for anything but digits.
  if (hour < 1 || hour > 12 || minute < 0 || minute > 59) return result;
  if (before_noon) {
    // 12 before noon is midnight, so "1230" becomes 0:30.
    if (hour == 12) hour = 0;
  } else {
    // 1 becomes 13, while 12 becomes 24 and is set back to 12, noon.
    hour += 12;
    if (hour == 24) hour = 12;
  }
  result.valid = true;
  result.hour = hour;
  result.minute = minute;
  return result;
}

// The reverse of CheckTimeText: 0:05 gives "1205" marked before noon, 12:00 gives "1200" and 13:30
// gives "0130", both marked after noon.
TimeFields TimeFieldTexts(int hour, int minute) {
  TimeFields fields;
  if (hour < 12) {
    fields.before_noon = kFieldMarked;
  } else {
    fields.after_noon = kFieldMarked;
  }
  int shown = hour;
  if (shown == 0) shown = 12;
  if (shown > 12) shown -= 12;
  fields.time = TwoDigits(shown) + TwoDigits(minute);
  return fields;
}

void DateScreen() {
  ShowScreenFile(kDateScreenFile, kKeepEveryEntry);
  PasswordState = kProtectionInForce;
  ShowButtonGroup(1);
  const platform::DosDate today = platform::ClockDate();
  // The text is kept beside the field so that F10 can tell whether the date was changed.
  const std::string shown = DateFieldText(today.year, today.month, today.day);
  FieldValue[1] = shown;
  ShowFields(0, 0);

  // Without its field (a missing or broken screen file) there is nothing to type into.
  if (FormState.LastInput >= 1) {
    std::string key;
    for (;;) {
      RunForm(1, key, 0);
      // Esc is tested before any check, so a half-typed value never holds the user in the form.
      if (IsCharacterKey(key, kEsc)) break;
      if (!IsExtendedKey(key, kScanF10)) continue;  // the single field keeps the focus
      // The date as shown is left alone: a year from 2080 on shows as 80, which would read 1980.
      if (TrimTrailingBlanks(FieldValue[1]) == shown) break;
      const CheckedDate date = CheckDateText(FieldValue[1]);
      if (date.valid) {
        platform::ClockSetDate(date.year, date.month, date.day);
        break;
      }
      Refuse(kInvalidDate);
    }
  }
  CloseScreen();
}

void TimeScreen() {
  ShowScreenFile(kTimeScreenFile, kKeepEveryEntry);
  PasswordState = kProtectionInForce;
  ShowButtonGroup(1);
  const platform::DosTime now = platform::ClockTime();
  const TimeFields fields = TimeFieldTexts(now.hour, now.minute);
  FieldValue[1] = fields.time;
  FieldValue[2] = fields.before_noon;
  FieldValue[3] = fields.after_noon;
  ShowFields(0, 0);

  if (FormState.LastInput >= 1) {
    const std::string field_mask = OpenFieldMask(3);
    int field = 1;
    std::string key;
    for (;;) {
      RunForm(field, key, 0);
      if (IsCharacterKey(key, kEsc)) break;
      if (!IsExtendedKey(key, kScanF10)) {
        // Any key but Esc and F10 only decides which of the three fields gets the focus next.
        NextField(field, key, field_mask);
        continue;
      }
      // Neither mark set counts as after noon.
      const bool before_noon = TrimTrailingBlanks(FieldValue[2]) == kFieldMarked;
      // Only field 2 is consulted, so with both marks set the time counts as before noon.
      const CheckedTime time = CheckTimeText(FieldValue[1], before_noon);
      if (time.valid) {
        // An accepted F10 sets the clock even when the time was not edited, and the seconds start
        // again at 0.
        platform::ClockSetTime(time.hour, time.minute, 0);
        break;
      }
      Refuse(kInvalidTime);
    }
  }
  CloseScreen();
}

}  // namespace launchr
