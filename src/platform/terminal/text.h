// The character a terminal cell holds, as the PC's text mode shows it (code page 437).
#pragma once

#include <cstdint>

namespace platform {

// What a text cell shows for a character the terminal drew: its own code page 437 byte where
// there is one (the symbols of 0x01-0x1F and 0x7F included, since a cell shows every byte as a
// glyph), else the closest look-alike: box lines of other weights and shapes, triangles and arrows
// as the code page's own, hyphens and dashes as "-", typographic quotes as ' and ", an ellipsis
// as ".", letters without their accents (Latin-1 by table, the other Latin letters by iconv's
// transliteration when it gives one character); "?" for everything else. U+0000 (a cell never
// written) is a blank.
uint8_t TerminalCharacterToCp437(uint32_t code_point);

}  // namespace platform
