/*
 * Turns changes in a tone count into a flash with an end time, and inverts rectangles of a frame.
 */
#include "pc/visual_bell.h"

#include <algorithm>

namespace pc {

void VisualBell::Update(uint32_t tone_count, int64_t now_ms, bool silent) {
  const bool new_tones = primed_ && tone_count != seen_;
  primed_ = true;
  seen_ = tone_count;
  // A tone during a flash moves its end: one at 1000 ends it at 1150, another at 1100 makes that
  // 1250.
  if (new_tones && silent) until_ms_ = now_ms + kFlashMs;
}

int VisualBell::WaitMs(int64_t now_ms) const {
  if (!Flashing(now_ms)) return -1;
  return static_cast<int>(std::max<int64_t>(until_ms_ - now_ms, 1));
}

void InvertArea(Frame& frame, int x, int y, int w, int h) {
  const int x1 = std::clamp(x, 0, kFrameWidth);
  const int x2 = std::clamp(x + w, 0, kFrameWidth);
  const int y1 = std::clamp(y, 0, kFrameHeight);
  const int y2 = std::clamp(y + h, 0, kFrameHeight);
  for (int row = y1; row < y2; ++row) {
    Pixel* line = frame.pixels.data() + static_cast<size_t>(row) * kFrameWidth;
    // The top byte is left alone, and a second XOR restores the colours.
    for (int column = x1; column < x2; ++column) line[column] ^= 0x00FFFFFFu;
  }
}

}  // namespace pc
