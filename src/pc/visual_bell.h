// The screen's flash for beeps nobody can hear: where the speaker cannot sound (no sound device,
// a remote viewer), every tone a program sounds turns the picture's colours over for a moment, so
// that a refused key or password still has its cue.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/frame.h"

namespace pc {

class VisualBell {
 public:
  static constexpr int64_t kFlashMs = 150;

  // Looks at the speaker's tone count: tones sounded since the last look start a flash at
  // `now_ms` when `silent` (the speaker cannot be heard here). The first look only takes note of
  // the tones sounded before it. `now_ms` is any steadily rising clock.
  void Update(uint32_t tone_count, int64_t now_ms, bool silent);
  bool Flashing(int64_t now_ms) const { return until_ms_ >= 0 && now_ms < until_ms_; }
  // Milliseconds until the flash ends; -1 when none is showing.
  int WaitMs(int64_t now_ms) const;

 private:
  bool primed_{false};
  uint32_t seen_{0};
  int64_t until_ms_{-1};
};

// What a flash shows: every pixel of a frame's area (all of it unless given) in its opposite
// colour.
void InvertArea(Frame& frame, int x = 0, int y = 0, int w = kFrameWidth, int h = kFrameHeight);

}  // namespace pc
