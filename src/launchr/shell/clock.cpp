#include "launchr/shell/clock.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "launchr/base/fixed_text.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/shell/calendar.h"
#include "launchr/shell/mouse.h"
#include "launchr/shell/panel_bevel.h"
#include "platform/bios/clock.h"
#include "platform/core/civil_date.h"

namespace launchr {

ClockRecord Clock;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSecondsPerDay = 86400;

constexpr int kMarkRadius = 48;
// The angle from one minute mark to the next: 2 pi / 60 to five places, as the marks were placed.
constexpr double kMarkStepRadians = 0.10472;
constexpr int kHourLength = 32;
constexpr int kMinuteLength = 40;
constexpr int kSecondLength = 42;
// The hour and minute hands are kites: half as wide as these at the centre, reaching back by the
// tail behind it.
constexpr int kHourHalfWidth = 5;
constexpr int kHourTail = 5;
constexpr int kMinuteHalfWidth = 3;
constexpr int kMinuteTail = 9;

// The hands are black, or dark red while the alarm rings.
constexpr int kHands = kBlack;
constexpr int kRingingHands = kDarkRed;

constexpr int kChimeHz = 900;
constexpr int kAlarmFirstHz = 600;
constexpr int kAlarmSecondHz = 500;
constexpr int kClickHz = 100;
constexpr int kAlarmSeconds = 45;

int Round(double value) {
  return static_cast<int>(std::nearbyint(value));  // to the nearest, halves to even
}

ClockPoint At(double dx, double dy) {
  return ClockPoint{Round(kClockCentreX + dx), Round(kClockCentreY + dy)};
}

// A hand of tip length `tip`, half width `side` and tail `tail`, at angle a.
void HandPoints(double a, int tip, int side, int tail, ClockPoint (&points)[4]) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  points[0] = At(tip * c, tip * s);
  points[1] = At(side * s, -side * c);
  points[2] = At(-tail * c, -tail * s);
  points[3] = At(-side * s, side * c);
}

void DrawHand(const ClockPoint (&points)[4], int colour) {
  for (int i = 0; i < 4; ++i) {
    const ClockPoint& from = points[i];
    const ClockPoint& to = points[(i + 1) % 4];
    DrawLine(from.x, from.y, to.x, to.y, colour, kLineStraight);
  }
}

bool SamePoints(const ClockPoint (&a)[4], const ClockPoint (&b)[4]) {
  for (int i = 0; i < 4; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

std::string DateText(const platform::CivilDate& date) {
  char text[48]{};
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

}  // namespace

ClockHands ComputeClockHands(int hour, int minute, double seconds_since_midnight) {
  ClockHands hands;
  const int m = (hour % 12) * 60 + minute;
  HandPoints(2 * kPi * m / 720 - kPi / 2, kHourLength, kHourHalfWidth, kHourTail, hands.hour);
  HandPoints(2 * kPi * minute / 60 - kPi / 2, kMinuteLength, kMinuteHalfWidth, kMinuteTail,
             hands.minute);

  const double hundredths = std::nearbyint(seconds_since_midnight * 100);
  const double s = std::fmod(std::isfinite(hundredths) ? hundredths : 0.0, 6000.0);
  const double c = 2 * kPi * s / 6000 - kPi / 2;
  hands.second.x = kClockCentreX + static_cast<int>(std::floor(kSecondLength * std::cos(c)));
  hands.second.y = kClockCentreY + static_cast<int>(std::floor(kSecondLength * std::sin(c)));
  return hands;
}

void DrawClockFace() {
  DrawPanelBevel(527, 44, 635, 151);
  DrawLine(529, 46, 633, 149, kPanelFace, kLineFilledBox);

  for (int k = 0; k < 60; ++k) {
    const double theta = k * kMarkStepRadians;
    const int x = Round(kClockCentreX + kMarkRadius * std::cos(theta));
    const int y = Round(kClockCentreY + kMarkRadius * std::sin(theta));
    if (k % 5 == 0) {
      // An hour mark: a raised square stud.
      DrawLine(x - 1, y - 1, x + 1, y + 1, kDarkBlue, kLineFilledBox);
      DrawLine(x - 2, y - 2, x + 1, y - 2, kLightBlue, kLineFilledBox);
      DrawLine(x - 2, y - 1, x - 2, y + 1, kLightBlue, kLineFilledBox);
      DrawLine(x + 2, y - 2, x + 2, y + 2, kBlack, kLineFilledBox);
      DrawLine(x - 2, y + 2, x + 1, y + 2, kBlack, kLineFilledBox);
    } else {
      DrawLine(x, y, x + 1, y + 1, kWhite, kLineFilledBox);
      PlotPoint(x, y, kGrey3);
    }
  }
}

void ResetClockState() {
  Clock = ClockRecord{};
}

void DrawClockPanels() {
  Clock.DateShown.clear();
  Clock.FaceDrawn = false;
  ClockTick();
}

void ClockTick() {
  // One reading of the clock for the whole tick, so that date and time agree.
  const int64_t now_ms = platform::PcNowMs();
  const platform::CivilDate date =
      platform::CivilFromDays(platform::FloorDiv(now_ms, platform::kMsPerDay));
  const int64_t day_ms = platform::FloorMod(now_ms, platform::kMsPerDay);
  const int hour = static_cast<int>(day_ms / 3'600'000);
  const int minute = static_cast<int>(day_ms / 60'000 % 60);
  const int second = static_cast<int>(day_ms / 1000 % 60);
  const double now = static_cast<double>(day_ms / 10) / 100.0;  // with hundredths, as DOS keeps

  int row = 0;
  int column = 0;
  int left = 0;
  int right = 0;
  MouseStatus(row, column, left, right);
  const bool over_clock = column >= kClockFirstColumn && row <= kClockLastRow;
  if (over_clock) {
    MouseHide();
    PlaySound(kClickHz, 0.1F);
  }

  const std::string date_text = DateText(date);
  if (date_text != Clock.DateShown) {
    // The page is repainted only at a new date; the pointer must not lie over it meanwhile.
    const bool over_page = column <= kCalendarLastColumn && row <= kClockLastRow;
    if (over_page) MouseHide();
    DrawCalendarPage(date.year, date.month, date.day);
    if (over_page) MouseShow();
    Clock.DateShown = date_text;
  }

  const bool was_drawn = Clock.FaceDrawn;
  if (!was_drawn) DrawClockFace();

  const ClockHands hands = ComputeClockHands(hour, minute, now);
  const ClockHands& old = Clock.Hands;
  if (was_drawn) {
    if (!(hands.second == old.second))
      DrawLine(old.second.x, old.second.y, kClockCentreX, kClockCentreY, kPanelFace,
               kLineFilledBox);
    // A hand is erased whenever any of its points moved: its tip alone may stay while a side
    // point rounds to its neighbour.
    if (!SamePoints(hands.hour, old.hour)) DrawHand(old.hour, kPanelFace);
    if (!SamePoints(hands.minute, old.minute)) {
      DrawHand(old.minute, kPanelFace);
      if (!(hands.minute[0] == old.minute[0]) && minute == 0) PlaySound(kChimeHz, 1.0F);
    }
  }
  Clock.FaceDrawn = true;

  const int colour = Clock.AlarmRinging != 0 ? kRingingHands : kHands;
  DrawHand(hands.hour, colour);
  DrawHand(hands.minute, colour);
  DrawLine(kClockCentreX, kClockCentreY, hands.second.x, hands.second.y, colour, kLineStraight);

  if (Clock.AlarmRinging != 0) {
    // Past midnight the reading is smaller than the start; the ringing time still counts on.
    double elapsed = now - Clock.AlarmStart;
    if (elapsed < 0) elapsed += kSecondsPerDay;
    if (elapsed > kAlarmSeconds) Clock.AlarmRinging = 0;
    if (Clock.AlarmRinging == 1) {
      PlaySound(kAlarmFirstHz, 1.0F);
      Clock.AlarmRinging = 2;
    } else if (Clock.AlarmRinging == 2) {
      PlaySound(kAlarmSecondHz, 1.0F);
      Clock.AlarmRinging = 1;
    }
  }

  Clock.Hands = hands;

  if (FlagSet(Settings.AlarmOn) && Clock.AlarmRinging == 0) {
    const AlarmMoment alarm = AlarmMomentOf(Settings);
    if (alarm.hour == hour && alarm.minute == minute && second == 0) {
      Clock.AlarmRinging = 1;
      Clock.AlarmStart = now;
    }
  }

  if (over_clock) MouseShow();
}

}  // namespace launchr
