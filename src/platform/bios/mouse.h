// The mouse driver of interrupt 33h (functions 0, 1, 2, 3, 4, 7, 8).
#pragma once

#include <cstdint>

#include "platform/core/count_watcher.h"
#include "platform/core/pc_memory.h"

namespace platform {

// Whether a driver is installed: the PC's "driver present" flag stands in for the interrupt-vector
// test of a real machine (lnrpc --no-mouse starts a PC without one).
bool MouseDriverInstalled();

// Issues interrupt 33h with AX, BX, CX and DX, and stores the registers the driver returns.
// Function 0 answers AX = FFFFh and BX = 2 buttons when installed; 1 shows, 2 hides the pointer
// (the driver counts them); 3 returns BX buttons, CX x, DX y; 4 moves the pointer (clamped into the
// limits); 7 and 8 set the horizontal and vertical limits.
void MouseInterrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);

// Moves the pointer of a PC's mouse as the hardware moves it: kept inside the driver's limits,
// which are taken in whichever order they stand in the shared block.
void MouseMoveTo(MouseState& mouse, int x, int y);

// Sets the buttons held, as the hardware reports them. A button pressed here stays pressed to the
// driver until a program has asked for the status once, as the driver's press counters keep it,
// so that a press and release between two polls (a quick click) is still one click.
void MouseSetButtons(MouseState& mouse, uint16_t buttons);

// Tells whoever watches the mouse of a PC that its position or buttons just changed. The moves
// and button changes above do this themselves.
void MouseNoteChanged(MouseState& mouse);

// A descriptor that becomes readable when the PC's mouse moves or its buttons change after the
// object was made, for a poll set.
class MouseChangeWatcher : public CountWatcher {
 public:
  MouseChangeWatcher();
};

}  // namespace platform
