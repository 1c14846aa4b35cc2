// Reading a command line typed at the prompt.
#pragma once

#include <string>

#include "command/shell_state.h"

namespace command {

// Reads keys from the BIOS ring and echoes them until Enter: printable keys are added (up to
// 127), Backspace and Left remove the last, Esc clears the line, F1 / Right and F3 copy one or the
// rest of the characters of the previous line, Ctrl+C or Ctrl+Break abandons the line (empty) and
// asks for the command that wanted it to end (`break_requested`). False when the interpreter must
// end instead.
bool ReadCommandLine(Shell& shell, std::string& line);

}  // namespace command
