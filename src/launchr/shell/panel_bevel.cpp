/*
 * Draws a raised panel edge from eight straight lines, with staggered ends so that light and dark
 * meet diagonally at two corners.
 */
#include "launchr/shell/panel_bevel.h"

#include "launchr/graphics/primitives.h"

namespace launchr {

namespace {
constexpr int kLight = 7;
constexpr int kDark = 0;
}  // namespace

void DrawPanelBevel(int left, int top, int right, int bottom) {
  DrawLine(left, top, right - 1, top, kLight, kLineStraight);
  DrawLine(left, top + 1, right - 2, top + 1, kLight, kLineStraight);
  DrawLine(left, top + 2, left, bottom - 1, kLight, kLineStraight);
  DrawLine(left + 1, top + 2, left + 1, bottom - 2, kLight, kLineStraight);
  // For corners (0, 0) and (9, 9), this line starts at x = 1, leaving x = 0 to the light edge.
  DrawLine(left + 1, bottom - 1, right, bottom - 1, kDark, kLineStraight);
  DrawLine(left, bottom, right, bottom, kDark, kLineStraight);
  DrawLine(right - 1, top + 1, right - 1, bottom - 2, kDark, kLineStraight);
  DrawLine(right, top, right, bottom - 2, kDark, kLineStraight);
}

}  // namespace launchr
