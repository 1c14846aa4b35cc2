// The raised two-pixel bevel around the calendar page and the clock face of the main screen.
#pragma once

#include "launchr/graphics/program_palette.h"

namespace launchr {

// The panels' colours: the face inside the bevel, and the bevel's light and dark edges.
inline constexpr int kPanelFace = kGrey6;
inline constexpr int kPanelLight = kWhite;
inline constexpr int kPanelDark = kBlack;

// Light edges along the top and left, dark edges along the bottom and right, each two pixels deep,
// for the panel whose outer corners are (left, top) and (right, bottom).
void DrawPanelBevel(int left, int top, int right, int bottom);

}  // namespace launchr
