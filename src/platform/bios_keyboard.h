// BIOS keyboard services (interrupt 16h) over the PC's key ring.
#pragma once

#include <cstdint>

namespace platform {

struct KeyStroke {
  uint8_t character{0};  // 0 for an extended key
  uint8_t scan{0};
};

// Takes the next key without waiting; false when none is waiting. After finding nothing it may
// yield the processor briefly, so that a program polling in a loop does not burn a core.
bool KeyboardRead(KeyStroke& key);
bool KeyboardPeek(KeyStroke& key);
// Function 05h: stores a keystroke at the end of the ring; false (refused) when the ring is full.
bool KeyboardStore(KeyStroke key);
void KeyboardDiscard();        // throws away every waiting key
int KeyboardWaiting();         // number of keys in the ring
uint8_t KeyboardShiftState();  // function 02h
void KeyboardSetNumLock(bool on);

}  // namespace platform
