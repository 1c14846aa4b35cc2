// The raised two-pixel bevel around the calendar page and the clock face of the main screen.
#pragma once

namespace launchr {

// Light edges (7) along the top and left, dark edges (0) along the bottom and right, each two
// pixels deep, for the panel whose outer corners are (left, top) and (right, bottom).
void DrawPanelBevel(int left, int top, int right, int bottom);

}  // namespace launchr
