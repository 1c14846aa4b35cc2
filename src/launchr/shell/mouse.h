// The mouse driver layer of the main screen: interrupt 33h functions 0, 1, 2, 3, 4, 7 and 8, with
// pointer positions exchanged in text cells (row r covers pixel rows 40 + 16 (r - 1) to
// 40 + 16 r - 1, column c pixel columns 8 (c - 1) to 8 c - 1). Without a driver (MouseAvailable not
// set) every operation but MousePresent returns at once and changes nothing.
#pragma once

#include <cstdint>

namespace launchr {

// Loads AX, BX, CX and DX, issues interrupt 33h and stores the four registers back.
void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);
// 1 when a mouse driver is installed, else 0.
int MousePresent();
void MouseReset();  // function 0
void MouseShow();   // function 1 (the driver counts shows and hides; keep them paired)
void MouseHide();   // function 2
// Function 3: the pointer's text cell and the buttons, -1 down and 0 up. Without a driver the four
// results are left as they are.
void MouseStatus(int& row, int& column, int& left, int& right);
void MouseSetPos(int x, int y);  // function 4, pixels; the driver clamps into the limits
// Functions 7 and 8: the pointer is kept within the text cells from (top, left) to (bottom, right)
// (their top-left pixels).
void MouseLimits(int top_row, int left_column, int bottom_row, int right_column);

// The text cell of a pixel, by the grid above (rows above the grid are 0 and below).
struct MouseCell {
  int row{0};
  int column{0};
};
MouseCell MouseCellOf(int x, int y);

}  // namespace launchr
