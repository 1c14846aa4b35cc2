#include "launchr/shell/panel_bevel.h"

#include "launchr/graphics/primitives.h"

namespace launchr {

namespace {
constexpr int kLight = 7;
constexpr int kDark = 0;
}  // namespace

void DrawPanelBevel(int left, int top, int right, int bottom) {
  DrawLine(left, top, right - 1, top, kLight, "");
  DrawLine(left, top + 1, right - 2, top + 1, kLight, "");
  DrawLine(left, top + 2, left, bottom - 1, kLight, "");
  DrawLine(left + 1, top + 2, left + 1, bottom - 2, kLight, "");
  DrawLine(left + 1, bottom - 1, right, bottom - 1, kDark, "");
  DrawLine(left, bottom, right, bottom, kDark, "");
  DrawLine(right - 1, top + 1, right - 1, bottom - 2, kDark, "");
  DrawLine(right, top, right, bottom - 2, kDark, "");
}

}  // namespace launchr
