// Terminal colours as the PC's 16 text colours.
#pragma once

#include <cstdint>

namespace platform {

// The text colour (0..15, the PC's order: blue is 1, red 4, brown 6) of a colour of the
// terminal's 256-colour palette: 0..15 are the eight ANSI colours and their bright forms, each to
// its own text colour; 16..231 the 6 x 6 x 6 colour cube and 232..255 the grey ramp, each to the
// text colour nearest it. With `dark_only` (a background) one of 0..7: a bright colour of 8..15
// becomes its dark form, the others the dark colour nearest them.
uint8_t TextColourOfIndex(uint8_t index, bool dark_only = false);

// The text colour nearest a direct (24-bit) colour; with `dark_only` one of 0..7, as a
// background that cannot blink is.
uint8_t NearestTextColour(uint8_t red, uint8_t green, uint8_t blue, bool dark_only = false);

// The terminal palette index that shows as text colour `colour`: the inverse of
// TextColourOfIndex over 0..15.
uint8_t IndexOfTextColour(uint8_t colour);

}  // namespace platform
