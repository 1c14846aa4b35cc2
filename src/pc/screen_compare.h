// Comparing the PC's picture, pixel for pixel, with a PNG taken earlier by a script's `screenshot`:
// the script command `expect-screen FILE.png [MS] [except X Y W H]...`.
//
// The frame is rendered exactly as `screenshot` renders it (blinking text and cursor in their shown
// phase, the mouse pointer drawn), so a picture taken of a screen compares equal to that screen
// later. With MS the check waits up to MS milliseconds for the screen to become equal (a blinking
// caret, a window still closing); without it the screen must be equal now. Each `except` leaves a
// rectangle out of the comparison: X, Y its top-left pixel, W by H pixels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frame.h"
#include "platform/core/pc_memory.h"

namespace pc {

// A rectangle of the frame that a comparison leaves out, such as a clock whose hands move on.
struct FrameArea {
  int x{0};
  int y{0};
  int width{0};
  int height{0};
};

// How two frames differ: the number of pixels, and the box around them (inclusive pixel bounds,
// meaningful only when pixels > 0).
struct FrameDifference {
  size_t pixels{0};
  int left{0};
  int top{0};
  int right{0};
  int bottom{0};
};

// The options with which `screenshot` and `expect-screen` render the frame.
FrameOptions ScreenshotFrameOptions();

// Reads a PNG picture of the frame's size into `frame`. False with a message when the file is
// missing, is no PNG, or is not 640 x 480.
bool ReadPng(const std::string& path, Frame& frame, std::string& error);

// Counts the pixels in which `actual` differs from `expected`, outside the `ignored` rectangles
// (which may reach past the frame's edges).
FrameDifference CompareFrames(const Frame& expected, const Frame& actual,
                              const std::vector<FrameArea>& ignored);

// Where a failed comparison leaves the frame it saw: "shots/menu.png" gives
// "shots/menu.actual.png"; a name not ending in ".png" gets ".actual.png" added.
std::string ActualPicturePath(const std::string& expected_path);

// Parses what follows the file name of an expect-screen line: "[MS] [except X Y W H]...".
// False with a message on anything else.
bool ParseScreenOptions(std::string_view rest, int& wait_ms, std::vector<FrameArea>& ignored,
                        std::string& error);

// One expect-screen check as a script runs it: the expected picture is read once, then the PC's
// frame is rendered and compared at every look.
class ScreenCheck {
 public:
  // Reads the expected picture; false with a message.
  bool Load(const std::string& path, std::string& error);
  bool loaded() const { return loaded_; }
  void Forget() { loaded_ = false; }

  // Renders the PC's frame and compares it with the loaded picture.
  FrameDifference Compare(const platform::PcMemory& pc, const std::vector<FrameArea>& ignored);

  // After a failed comparison: writes the frame last compared to ActualPicturePath(path) and
  // returns the message that says how the screen differs and where the frame went.
  std::string Report(const std::string& path, const FrameDifference& difference) const;

 private:
  Frame expected_;
  Frame actual_;
  bool loaded_{false};
};

}  // namespace pc
