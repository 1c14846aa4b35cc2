// The text-mode console: a teletype over the text cells, used by the command interpreter and for
// the output of host programs.
//
// It writes only while the display is in text mode; in graphics mode output is dropped and the
// mode stays, as a program writing to the console over a graphics screen changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Writes code page 437 bytes at the cursor with the current attribute. CR returns to column 0,
// LF goes down a row, BS moves left (without erasing), TAB blanks up to the next multiple of 8 and
// BEL sounds a short 800 Hz tone; every other byte is shown as its glyph. The screen scrolls up
// when the cursor leaves the bottom row.
void ConsoleWrite(std::string_view bytes);
// Blanks the screen with the current attribute and homes the cursor.
void ConsoleClear();
// Row 0..24, column 0..79; values outside are clamped.
void ConsoleSetCursor(int row, int col);
void ConsoleGetCursor(int& row, int& col);
// Attribute of the cells written from now on (background in the high nibble); 7 at start.
void ConsoleSetAttribute(uint8_t attribute);
uint8_t ConsoleAttribute();

}  // namespace platform
