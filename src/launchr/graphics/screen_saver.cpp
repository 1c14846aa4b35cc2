#include "launchr/graphics/screen_saver.h"

#include <cmath>
#include <string>

#include "launchr/base/shared_state.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/saved_screen.h"
#include "launchr/input/read_key.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc_memory.h"

namespace launchr {

namespace {

constexpr int kMaxX = 639;  // X and Y of the figure's mirror images
constexpr int kMaxY = 479;
constexpr uint8_t kModifierBits =
    platform::kShiftRight | platform::kShiftLeft | platform::kShiftCtrl | platform::kShiftAlt;
// A point keeps drawing velocities until its move stays on the screen; some velocity always does,
// so this bound only guards against a random source that never gives one.
constexpr int kMaxVelocityDraws = 1000;

bool OnScreen(int x, int y) {
  return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY;
}

// Moves a point on by (dx, dy), drawing new velocities while the move would leave the screen.
void MovePoint(SaverPoint& point, int& dx, int& dy) {
  for (int draws = 0; draws < kMaxVelocityDraws; ++draws) {
    const int x = point.x + dx;
    const int y = point.y + dy;
    if (OnScreen(x, y)) {
      point.x = static_cast<int16_t>(x);
      point.y = static_cast<int16_t>(y);
      return;
    }
    dx = SaverVelocity();
    dy = SaverVelocity();
  }
}

int Scaled(float factor, int value) {
  return static_cast<int>(std::nearbyint(factor * static_cast<float>(value)));
}

}  // namespace

int SaverVelocity() {
  for (;;) {
    const int v = static_cast<int>(std::floor(platform::RandomUniform() * 10.0 - 3.0)) * 2;
    if (v != 0) return v;
  }
}

void StartSaver(SaverStateRecord& state, const SaverColourTable& colours) {
  state = SaverStateRecord{};
  state.trail[0] = SaverEntry{{250, 170}, {290, 110}};
  state.colour_table = colours;
  state.dx1 = SaverVelocity();
  state.dy1 = SaverVelocity();
  state.dx2 = SaverVelocity();
  state.dy2 = SaverVelocity();
}

std::array<SaverLine, 8> SaverFigure(const SaverEntry& entry) {
  const int x1 = entry.first.x;
  const int y1 = entry.first.y;
  const int x2 = entry.second.x;
  const int y2 = entry.second.y;
  constexpr float kWide = 1.33f;
  constexpr float kNarrow = 0.75f;
  return {{
      {x1, y1, x2, y2},
      {kMaxX - x1, y1, kMaxX - x2, y2},
      {x1, kMaxY - y1, x2, kMaxY - y2},
      {kMaxX - x1, kMaxY - y1, kMaxX - x2, kMaxY - y2},
      {Scaled(kWide, y1), Scaled(kNarrow, x1), Scaled(kWide, y2), Scaled(kNarrow, x2)},
      {Scaled(kWide, kMaxY - y1), Scaled(kNarrow, x1), Scaled(kWide, kMaxY - y2),
       Scaled(kNarrow, x2)},
      {Scaled(kWide, y1), Scaled(kNarrow, kMaxX - x1), Scaled(kWide, y2),
       Scaled(kNarrow, kMaxX - x2)},
      {Scaled(kWide, kMaxY - y1), Scaled(kNarrow, kMaxX - x1), Scaled(kWide, kMaxY - y2),
       Scaled(kNarrow, kMaxX - x2)},
  }};
}

void DrawSaverFigure(const SaverEntry& entry, int colour) {
  for (const SaverLine& line : SaverFigure(entry)) {
    DrawLine(line.x1, line.y1, line.x2, line.y2, colour, kLineStraight);
  }
}

void SaverStep(SaverStateRecord& state) {
  if (state.current_entry < 1 || state.current_entry > kSaverTrailEntries) state.current_entry = 1;
  SaverEntry moved = state.trail[static_cast<size_t>(state.current_entry - 1)];
  MovePoint(moved.first, state.dx1, state.dy1);
  MovePoint(moved.second, state.dx2, state.dy2);

  state.current_entry = state.current_entry % kSaverTrailEntries + 1;
  const int length = state.colour_table.length;
  state.colour_index = length > 0 ? state.colour_index % length + 1 : 0;

  SaverEntry& entry = state.trail[static_cast<size_t>(state.current_entry - 1)];
  DrawSaverFigure(entry, 0);
  entry = moved;
  const int colour = state.colour_index > 0
                         ? state.colour_table.colours[static_cast<size_t>(state.colour_index - 1)]
                         : 0;
  DrawSaverFigure(entry, colour);
}

void NoteActivity(IdleTimerRecord& idle) {
  idle.last_activity = platform::ClockSeconds();
}

bool SaverKeysHeld(unsigned shift_state) {
  return (shift_state & platform::kShiftCtrl) != 0 && (shift_state & platform::kShiftAlt) != 0 &&
         (shift_state & (platform::kShiftLeft | platform::kShiftRight)) != 0;
}

bool SaverDue(IdleTimerRecord& idle, bool idle_time_counts) {
  if (SaverKeysHeld(platform::KeyboardShiftState())) return true;
  const double now = platform::ClockSeconds();
  if (now < idle.last_activity) idle.last_activity = now;  // midnight passed
  return idle_time_counts && IdleSeconds != 0 && now - idle.last_activity > IdleSeconds;
}

void ScreenSaver() {
  // Keys typed before the saver started (with the keys that start it, say) are the menu's: they
  // wait aside and go back in front of the ring as it ends, so only a new key ends the saver.
  platform::KeyStroke typed_before[platform::kKeyRingCapacity];
  int typed_before_count = 0;
  while (typed_before_count < platform::kKeyRingCapacity &&
         platform::KeyboardReadNow(typed_before[typed_before_count])) {
    ++typed_before_count;
  }
  platform::RandomSeedFromClock();
  SavedScreenRecord saved;
  SaveWholeScreen(saved);

  const platform::DosDate today = platform::ClockDate();
  int scheme = SaverSchemeForDate(today.month, today.day);
  if (scheme == 0) scheme = SaverRandomScheme(platform::RandomUniform());
  SaverStateRecord state;
  StartSaver(state, SaverColours(scheme));

  // Modifiers held at the start are forgotten as they are let go; any other one pressed ends it.
  uint8_t held_at_start = platform::KeyboardShiftState() & kModifierBits;
  for (;;) {
    SaverStep(state);
    const std::string key = ReadKey();
    const uint8_t held = platform::KeyboardShiftState() & kModifierBits;
    held_at_start &= held;
    if (!key.empty() || (held & ~held_at_start) != 0) break;
  }

  RestoreWholeScreen(saved);
  platform::KeyboardPutBack(typed_before, typed_before_count);
}

}  // namespace launchr
