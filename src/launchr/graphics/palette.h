// Loading the program palette into the display.
#pragma once

#include "launchr/graphics/program_palette.h"

namespace launchr {

// Loads the program palette's attributes 0 to 8 and 15 into the palette registers; 9 to 14 keep
// the display's standard values. Called once the display is in graphics mode.
void SetupPalette();

}  // namespace launchr
