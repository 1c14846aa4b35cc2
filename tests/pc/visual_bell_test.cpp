// The visual bell: tones sounded where nobody hears them flash the picture for a moment.
#include "pc/visual_bell.h"

#include <gtest/gtest.h>

namespace {

using pc::VisualBell;

TEST(VisualBell, TonesNobodyHearsFlashForAMoment) {
  // tones is a running count and not the number of new tones, so a flash starts when it differs
  // from the step before. A wait_ms of -1 means that no flash is pending.
  struct Step {
    uint32_t tones;
    int64_t now_ms;
    bool silent;
    bool flashing;
    int wait_ms;  // what WaitMs answers after the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Being constexpr lets this 64-bit value initialise the int wait_ms inside braces without a
  // narrowing error. The restart case needs it to be at least 90, so that its last step, at 10 +
  // kFlash, does not come before the one at 100.
  constexpr int64_t kFlash = VisualBell::kFlashMs;
  // In the restart case the tone at 100 moves the end to 100 + kFlash, so at 10 + kFlash, when the
  // first flash would have ended, 90 ms remain.
  const Case cases[] = {
      {.name = "tones sounded before the first look do not flash",
       .steps = {{.tones = 5, .now_ms = 0, .silent = true, .flashing = false, .wait_ms = -1}}},
      {.name = "a tone flashes until the flash's time is up",
       .steps = {{.tones = 0, .now_ms = 0, .silent = true, .flashing = false, .wait_ms = -1},
                 {.tones = 1, .now_ms = 100, .silent = true, .flashing = true, .wait_ms = kFlash},
                 {.tones = 1,
                  .now_ms = 100 + kFlash - 1,
                  .silent = true,
                  .flashing = true,
                  .wait_ms = 1},
                 {.tones = 1,
                  .now_ms = 100 + kFlash,
                  .silent = true,
                  .flashing = false,
                  .wait_ms = -1}}},
      {.name = "a speaker that sounds shows nothing",
       .steps = {{.tones = 0, .now_ms = 0, .silent = false, .flashing = false, .wait_ms = -1},
                 {.tones = 3, .now_ms = 10, .silent = false, .flashing = false, .wait_ms = -1}}},
      {.name = "a tone during a flash starts it again",
       .steps =
           {{.tones = 7, .now_ms = 0, .silent = true, .flashing = false, .wait_ms = -1},
            {.tones = 8, .now_ms = 10, .silent = true, .flashing = true, .wait_ms = kFlash},
            {.tones = 9, .now_ms = 100, .silent = true, .flashing = true, .wait_ms = kFlash},
            {.tones = 9, .now_ms = 10 + kFlash, .silent = true, .flashing = true, .wait_ms = 90}}},
      {.name = "the count wrapping round is a new tone",
       .steps =
           {{.tones = 0xFFFFFFFFu, .now_ms = 0, .silent = true, .flashing = false, .wait_ms = -1},
            {.tones = 0, .now_ms = 5, .silent = true, .flashing = true, .wait_ms = kFlash}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One bell lives through all the steps of a case, since it has to remember the last count, and
    // a new one starts each case.
    VisualBell bell;
    for (const Step& s : c.steps) {
      bell.Update(s.tones, s.now_ms, s.silent);
      EXPECT_EQ(bell.Flashing(s.now_ms), s.flashing) << "at " << s.now_ms << " ms";
      EXPECT_EQ(bell.WaitMs(s.now_ms), s.wait_ms) << "at " << s.now_ms << " ms";
    }
  }
}

TEST(VisualBell, TheFlashTurnsTheColoursOverInItsAreaOnly) {
  pc::Frame frame;
  frame.pixels[0] = pc::MakePixel(0x12, 0x34, 0x56);
  // Pixels are stored row by row, so the index kFrameWidth + 1 is x 1, y 1.
  frame.pixels[pc::kFrameWidth + 1] = pc::MakePixel(0xFF, 0, 0);
  // The area is a corner and a size: 2 by 2 from (1, 1) covers columns and rows 1 and 2, which
  // leaves (3, 3) at its initial 0.
  pc::InvertArea(frame, 1, 1, 2, 2);
  EXPECT_EQ(frame.At(0, 0), pc::MakePixel(0x12, 0x34, 0x56));
  EXPECT_EQ(frame.At(1, 1), pc::MakePixel(0, 0xFF, 0xFF));
  EXPECT_EQ(frame.At(2, 2), pc::MakePixel(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(frame.At(3, 3), 0u);
  pc::InvertArea(frame, 630, 470, 50, 50);  // cut at the frame's edges
  EXPECT_EQ(frame.At(639, 479), pc::MakePixel(0xFF, 0xFF, 0xFF));
  // Without an area the whole frame is inverted. 0x12 becomes 0xFF - 0x12 = 0xED, and the corner
  // pixel, inverted a second time, returns to 0.
  pc::InvertArea(frame);
  EXPECT_EQ(frame.At(0, 0), pc::MakePixel(0xED, 0xCB, 0xA9));
  EXPECT_EQ(frame.At(639, 479), 0u);
}

}  // namespace
