// What the presenters hand on from the host to the PC they show: a key word and the mouse, each
// written the one way the BIOS and the mouse driver expect. Key events go through pc_keyboard.h.
#pragma once

#include <cstdint>

#include "platform/core/pc_memory.h"

namespace pc {

// Stores a BIOS key word (scan code in the high byte, character in the low one) at the end of the
// PC's key ring and wakes a program waiting for a key; false when the ring is full and the key is
// lost, as on a real keyboard.
bool TypeKeyWord(platform::PcMemory& pc, uint16_t word);

// Sets the mouse buttons held (bit 0 left, bit 1 right) as the driver counts presses, and wakes a
// program napping on the keyboard when they changed, so that it looks at the mouse now.
void SetMouseButtons(platform::PcMemory& pc, uint16_t buttons);

// Moves the pointer to (x, y), held inside the driver's limits (in whichever order they stand).
void MovePointerTo(platform::PcMemory& pc, int x, int y);

}  // namespace pc
