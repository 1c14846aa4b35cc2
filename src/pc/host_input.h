// What both presenters hand on from the host to the PC they show: a key as typed and the mouse
// moved, each written the one way the BIOS and the mouse driver expect.
#pragma once

#include <cstdint>

#include "pc/sdl_keys.h"
#include "platform/core/pc_memory.h"

namespace pc {

// Stores a BIOS key word (scan code in the high byte, character in the low one) at the end of the
// PC's key ring and wakes a program waiting for a key; false when the ring is full and the key is
// lost, as on a real keyboard.
bool TypeKeyWord(platform::PcMemory& pc, uint16_t word);

// A host key event (the window's, or a remote viewer's) as the PC/AT keyboard sees it: the
// shift-state byte updated for the modifiers `held` after it, and the word it makes typed. A
// program may change the byte (Num Lock) at the same moment: the event is translated against the
// byte as it stands and the result stored only if it still stands so. Returns the outcome, whose
// full-screen request is the caller's to act on.
KeyOutcome TypeHostKey(platform::PcMemory& pc, const SdlKeyEvent& event, HeldModifiers& held);

// Sets the mouse buttons held (bit 0 left, bit 1 right) as the driver counts presses, and wakes a
// program napping on the keyboard when they changed, so that it looks at the mouse now.
void SetMouseButtons(platform::PcMemory& pc, uint16_t buttons);

// Moves the pointer to (x, y), held inside the driver's limits (in whichever order they stand).
void MovePointerTo(platform::PcMemory& pc, int x, int y);

}  // namespace pc
