// VGA services: display mode, bit planes, palette registers, text-mode cells.
#pragma once

#include <cstdint>

#include "platform/core/pc_memory.h"

namespace platform {

// Switching the mode clears the screen: graphics mode zeroes the planes, text mode fills the cells
// with blanks on attribute 7 and homes the cursor. With `keep_memory` (to the BIOS, a mode number
// with bit 7 set) nothing is cleared: the planes or text cells and cursor that mode left are shown
// as they were. Palette registers are left as they are.
void SetVideoMode(VideoMode mode, bool keep_memory = false);
VideoMode GetVideoMode();

uint8_t* VideoPlane(int plane);                                                // 38400 bytes
void SetPaletteRegister(int index, uint8_t red, uint8_t green, uint8_t blue);  // 6-bit levels
// Bumps the generation so the PC presents the new picture, and notes when the picture changed.
void MarkVideoChanged();
// Bumps the generation alone: what the presenters draw over the picture (the mouse pointer)
// showed or hid, and the picture itself is as it was.
void MarkPresentationChanged();

// Colour attribute of one pixel, read back from the planes (tests and screen dumps).
uint8_t ReadPixel(int x, int y);

}  // namespace platform
