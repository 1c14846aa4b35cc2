// What the interpreter writes goes to the text-mode console.
#pragma once

#include <string_view>

namespace command {

// A program may leave the display in graphics mode; the interpreter's own output and the programs
// it runs need text mode, so it is set back before either (switching clears the screen).
void EnsureTextMode();
void Print(std::string_view bytes);
void PrintLine(std::string_view bytes);  // followed by CR LF
// Moves to the start of the next row unless the cursor is already at column 0.
void StartOfLine();

}  // namespace command
