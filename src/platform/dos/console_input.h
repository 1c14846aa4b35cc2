// Lines typed at the console as DOS reads them from CON, for the files that implement dos/file.h.
#pragma once

#include <string>

namespace platform {

// One line typed at the console: the keys echoed, Backspace and Esc editing, Enter ending the line
// (CR LF), Ctrl+Z ending the input. False once the input has ended (with what was typed before the
// Ctrl+Z in `line`), or when the PC switches off. Ctrl+C or Ctrl+Break ends it too, throwing the
// line being typed away and leaving a break pending (ConsoleBreakPending).
bool ReadConsoleLine(std::string& line);

}  // namespace platform
