// Everything a screen needs to draw: the primitives, the widgets and the palette.
#pragma once

#include "launchr/graphics/palette.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/widgets.h"
