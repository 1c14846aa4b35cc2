/*
 * Frames a panel with eight straight lines, taking the corners as given and painting nothing
 * inside them.
 */
#include "launchr/shell/panel_bevel.h"

#include "launchr/graphics/primitives.h"

namespace launchr {

void DrawPanelBevel(int left, int top, int right, int bottom) {
  DrawLine(left, top, right - 1, top, kPanelLight, kLineStraight);
  DrawLine(left, top + 1, right - 2, top + 1, kPanelLight, kLineStraight);
  DrawLine(left, top + 2, left, bottom - 1, kPanelLight, kLineStraight);
  DrawLine(left + 1, top + 2, left + 1, bottom - 2, kPanelLight, kLineStraight);
  // The dark lines begin where the light ones stop, so the two colours meet diagonally at bottom
  // left and top right.
  DrawLine(left + 1, bottom - 1, right, bottom - 1, kPanelDark, kLineStraight);
  DrawLine(left, bottom, right, bottom, kPanelDark, kLineStraight);
  DrawLine(right - 1, top + 1, right - 1, bottom - 2, kPanelDark, kLineStraight);
  DrawLine(right, top, right, bottom - 2, kPanelDark, kLineStraight);
}

}  // namespace launchr
