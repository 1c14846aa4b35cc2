// The screen saver: a kaleidoscope of moving lines drawn over the screen until a key, after which
// the screen comes back exactly as it was.
#pragma once

#include <array>
#include <cstdint>

#include "launchr/graphics/saver_colours.h"

namespace launchr {

// Runs the saver until a key or a newly pressed Ctrl, Alt or Shift key, then restores the screen.
// The ending key is consumed. Modifier keys already held when the saver starts (the Ctrl + Alt +
// Shift that starts it) end it only once they have been let go and pressed again.
void ScreenSaver();

// ---- starting it from a wait loop ---------------------------------------------------------------

// When a wait loop last saw the user act (a key, or the end of the saver), by the PC's clock.
struct IdleTimerRecord {
  double last_activity{0.0};
};
void NoteActivity(IdleTimerRecord& idle);

// Whether the shift state holds Ctrl, Alt and at least one Shift key: the saver starts at once.
bool SaverKeysHeld(unsigned shift_state);

// One pass of a wait loop: whether the saver is to start now, because Ctrl, Alt and a Shift key
// are held, or, when idle time counts, because more than IdleSeconds (unless 0) have passed since
// the last activity. A clock that has gone back (past midnight) starts the idle time again.
bool SaverDue(IdleTimerRecord& idle, bool idle_time_counts);

// ---- the kaleidoscope, step by step -------------------------------------------------------------

inline constexpr int kSaverTrailEntries = 15;

struct SaverPoint {
  int16_t x{0};
  int16_t y{0};
};

// One entry of the trail: the two end points of the line the figure is built from.
struct SaverEntry {
  SaverPoint first;
  SaverPoint second;
};

struct SaverStateRecord {
  std::array<SaverEntry, kSaverTrailEntries> trail{};  // entries not yet used are all (0, 0)
  int current_entry{1};                                // 1 to 15
  int dx1{0};                                          // velocity of the first end point
  int dy1{0};
  int dx2{0};  // velocity of the second end point
  int dy2{0};
  SaverColourTable colour_table;
  int colour_index{0};  // 0 before the first step, then 1 to the table's length
};

struct SaverLine {
  int x1{0};
  int y1{0};
  int x2{0};
  int y2{0};
};

// A velocity component: floor(r * 10 - 3) * 2 for a random r in [0, 1), drawn again while it is 0,
// so one of -6, -4, -2, 2, 4, 6, 8, 10, 12.
int SaverVelocity();

// The saver's start: an empty trail whose entry 1 holds (250, 170) and (290, 110), the given
// colours, and velocities (dx1, dy1) then (dx2, dy2) drawn with SaverVelocity.
void StartSaver(SaverStateRecord& state, const SaverColourTable& colours);

// The eight lines of an entry's figure: the line, its mirror images about the screen's vertical and
// horizontal centre lines, and the four with the axes swapped and scaled by 1.33 and 0.75 (in
// single precision, rounded to the nearest integer, halves to even).
std::array<SaverLine, 8> SaverFigure(const SaverEntry& entry);
void DrawSaverFigure(const SaverEntry& entry, int colour);

// One step: move both end points on from the current entry (a point that would leave the screen
// gets a new velocity and tries again), advance the entry (1 to 15, round) and the colour index (1
// to n, round), erase that entry's old figure in colour 0, store the new points and draw the figure
// in the colour at the colour index.
void SaverStep(SaverStateRecord& state);

}  // namespace launchr
