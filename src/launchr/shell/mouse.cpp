/*
 * Wraps the mouse driver's numbered functions and converts between its pixel coordinates and text
 * cells. While MouseAvailable is unset, showing, hiding, positioning and polling do nothing, so
 * screens can call them without checking for a mouse.
 */
#include "launchr/shell/mouse.h"

#include "launchr/base/shared_state.h"
#include "launchr/graphics/text_cells.h"
#include "platform/bios/mouse.h"

namespace launchr {

namespace {

// One driver function with the other registers given; nothing without a driver.
void CallFunction(uint16_t function, uint16_t bx, uint16_t cx, uint16_t dx) {
  if (!MouseAvailable) return;
  uint16_t ax = function;
  MouseCall(ax, bx, cx, dx);
}

// Keeps a negative coordinate as its 16-bit pattern: -1 becomes 0xFFFF.
uint16_t Register(int value) {
  return static_cast<uint16_t>(static_cast<int16_t>(value));
}

}  // namespace

void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  platform::MouseInterrupt(ax, bx, cx, dx);
}

int MousePresent() {
  return platform::MouseDriverInstalled() ? 1 : 0;
}

void MouseReset() {
  CallFunction(0, 0, 0, 0);
}

void MouseShow() {
  CallFunction(1, 0, 0, 0);
}

void MouseHide() {
  CallFunction(2, 0, 0, 0);
}

void MouseStatus(int& row, int& column, int& left, int& right) {
  // The outputs stay as they were, so the caller must initialise them; WaitForChoice passes zeros,
  // which read as no button down.
  if (!MouseAvailable) return;
  uint16_t ax = 3;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  MouseCall(ax, bx, cx, dx);
  const MouseCell cell = MouseCellOf(static_cast<int16_t>(cx), static_cast<int16_t>(dx));
  row = cell.row;
  column = cell.column;
  left = (bx & 1) != 0 ? -1 : 0;
  right = (bx & 2) != 0 ? -1 : 0;
}

void MouseSetPos(int x, int y) {
  CallFunction(4, 0, Register(x), Register(y));
}

void MouseLimits(int top_row, int left_column, int bottom_row, int right_column) {
  // The limits are the cells' top left corners, so columns 1 to 80 give 0 to 632 rather than the
  // screen's last pixel.
  CallFunction(7, 0, Register(CellX(left_column)), Register(CellX(right_column)));
  CallFunction(8, 0, Register(CellY(top_row)), Register(CellY(bottom_row)));
}

MouseCell MouseCellOf(int x, int y) {
  const TextCell cell = CellAt(x, y);
  return MouseCell{cell.row, cell.column};
}

}  // namespace launchr
