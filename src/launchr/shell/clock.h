// The analogue clock in the top right corner of the main screen, the calendar page beside it, the
// hourly chime and the daily alarm, all kept current by ClockTick.
#pragma once

#include <string>

namespace launchr {

// The centre of the clock face, in pixels.
inline constexpr int kClockCentreX = 581;
inline constexpr int kClockCentreY = 98;

// The text cells the clock face and the calendar page cover: rows 1 to kClockLastRow, the face from
// column kClockFirstColumn, the page up to column kCalendarLastColumn. The pointer over them is
// hidden while they are drawn, and a click on them opens the time or the date screen.
inline constexpr int kClockFirstColumn = 65;
inline constexpr int kClockLastRow = 7;
inline constexpr int kCalendarLastColumn = 16;

// Called by the main menu every half second of its wait loop. Repaints the calendar page when the
// date changed, paints the face when it is not yet drawn, moves the hands, chimes at the full hour,
// starts, plays and ends the alarm. Hides the mouse pointer during the tick only while it lies over
// the clock.
void ClockTick();

// Called at the end of DrawMainScreen: forgets the face and the date shown, so that the face and
// the calendar page are painted again, and runs a tick at once to paint them.
void DrawClockPanels();

// Forgets the face, the date shown and the ringing alarm (ResetLaunchr calls it).
void ResetClockState();

// Hand points for a moment.
struct ClockPoint {
  int x{0};
  int y{0};
  bool operator==(const ClockPoint&) const = default;
};
struct ClockHands {
  ClockPoint hour[4]{};    // tip, P1, P2, P3
  ClockPoint minute[4]{};  // tip, P1, P2, P3
  ClockPoint second{};     // end of the second hand
  bool operator==(const ClockHands&) const = default;
};
// What the clock and the calendar page show from one tick to the next, and the alarm.
struct ClockRecord {
  std::string DateShown;  // mm-dd-yyyy of the calendar page on screen; empty forces a redraw
  bool FaceDrawn{false};
  ClockHands Hands{};      // as last drawn
  double AlarmStart{0.0};  // clock reading (seconds since midnight) when the alarm began
  // 0 silent; 1 or 2 while the alarm rings (which of its two tones plays next). The main menu
  // sets it to 0 when any key arrives.
  int AlarmRinging{0};
};
extern ClockRecord Clock;

// hour 0..23, minute 0..59, seconds since midnight (with hundredths) for the second hand.
ClockHands ComputeClockHands(int hour, int minute, double seconds_since_midnight);

// Paints the clock face: bevel, face and the sixty marks.
void DrawClockFace();

}  // namespace launchr
