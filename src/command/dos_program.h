// DOS programs (machine code for DOS, not host programs): run in DOSBox, or refused with a message
// that says why.
#pragma once

#include <string>
#include <string_view>

#include "command/shell_state.h"

namespace command {

// The message for a DOS program the PC does not run, naming the file and the reason.
std::string DosProgramMessage(std::string_view file_name, std::string_view reason);

// When the program found at `dos_path` is a DOS program, runs it in DOSBox with the raw tail
// (ERRORLEVEL 0 afterwards: DOSBox does not pass the exit code on), or says why it cannot, and
// returns true; false for a host program, which the caller runs.
bool RunIfDosProgram(Shell& shell, const std::string& dos_path, std::string_view tail);

}  // namespace command
