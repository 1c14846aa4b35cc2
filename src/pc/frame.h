// The picture a PC shows: PcMemory rendered into a 640 x 480 frame of 32-bit pixels.
//
// Both backends use it: the window uploads the frame to a texture, the headless PC writes it to PNG
// screenshots. Graphics mode comes from the four bit planes and the 16 palette registers; text mode
// draws the 80 x 25 cells with the 8 x 16 ROM font in the standard VGA text colours, in the middle
// 400 lines of the frame with black above and below. The mouse pointer is drawn over either while
// the driver's show counter is 0.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/pc_memory.h"

namespace pc {

inline constexpr int kFrameWidth = platform::kScreenWidth;    // 640
inline constexpr int kFrameHeight = platform::kScreenHeight;  // 480
// Text mode's 25 rows of 16 lines fill 400 lines; they sit in the middle of the frame.
inline constexpr int kTextTopLine = (kFrameHeight - platform::kTextRows * 16) / 2;  // 40

// A pixel is 0x00RRGGBB (SDL's RGB888 / XRGB8888).
using Pixel = uint32_t;
constexpr Pixel MakePixel(uint8_t red, uint8_t green, uint8_t blue) {
  return (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}
constexpr uint8_t PixelRed(Pixel p) {
  return static_cast<uint8_t>(p >> 16);
}
constexpr uint8_t PixelGreen(Pixel p) {
  return static_cast<uint8_t>(p >> 8);
}
constexpr uint8_t PixelBlue(Pixel p) {
  return static_cast<uint8_t>(p);
}

// A 6-bit DAC level (0..63) as an 8-bit level: 0 -> 0, 21 -> 85, 42 -> 170, 63 -> 255. Levels
// above 63 are taken modulo 64, as the DAC keeps only six bits.
constexpr uint8_t ScaleDacLevel(uint8_t level) {
  const unsigned v = level & 0x3Fu;
  return static_cast<uint8_t>((v * 255 + 31) / 63);  // nearest of v * 255 / 63
}

// The 16 colours of text attributes (the VGA BIOS's text-mode defaults).
Pixel TextColour(int attribute_colour);

struct Frame {
  std::vector<Pixel> pixels = std::vector<Pixel>(kFrameWidth * kFrameHeight, 0);
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * kFrameWidth + x]; }
};

// What changes with time rather than with the PC's memory.
struct FrameOptions {
  bool blink_on{true};   // text attributes with bit 7: foreground shown (true) or hidden
  bool cursor_on{true};  // text cursor in its visible phase
  bool draw_pointer{true};
};

// The blink phases a VGA shows at a moment: the cursor toggles every 8 frames of 70 Hz, blinking
// characters every 16 (so they blink at half the cursor's rate).
FrameOptions BlinkPhasesAt(int64_t elapsed_ms);
// The first moment after `elapsed_ms` at which the phases of BlinkPhasesAt change.
int64_t NextBlinkPhaseMs(int64_t elapsed_ms);

// Renders the whole frame. Reads the block as it stands; a program drawing at the same moment may
// leave half a change in one frame, as on a real display.
void RenderFrame(const platform::PcMemory& pc, const FrameOptions& options, Frame& frame);
// Renders one text-mode cell of the frame as RenderFrame would (the cursor and the pointer over
// it included), for a change that touches only that cell.
void RenderTextCell(const platform::PcMemory& pc, const FrameOptions& options, Frame& frame,
                    int row, int col);

// The mouse pointer: an arrow whose hot spot is its top-left pixel.
inline constexpr int kPointerWidth = 12;
inline constexpr int kPointerHeight = 19;
// 'B' black outline, 'W' white fill, ' ' transparent.
extern const char* const kPointerShape[kPointerHeight];

}  // namespace pc
