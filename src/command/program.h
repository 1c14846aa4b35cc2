// Programs and batch files found on the drives.
#pragma once

#include <string>
#include <string_view>

#include "command/redirect.h"
#include "command/shell_state.h"

namespace command {

// Looks a command word up as DOS does: in the directory it names, or else in the current
// directory and then along PATH; without an extension as .COM, .EXE and .BAT in that order, with
// one only when it is one of those. Hands back the full DOS path of what was found.
bool FindProgram(std::string_view name, std::string& full_dos_path);

// Whether a file (not a directory) matches the path, wildcards allowed.
bool FileExists(std::string_view dos_path);

// Runs what the command word names with the raw tail: a batch file (nested when `call`), or a
// program whose exit code becomes the ERRORLEVEL. "Bad command or file name" when nothing is found.
// The line's redirection (else the input and output the interpreter itself has now, as in a
// pipe) becomes a program's standard input and output; a batch file ignores it, as on DOS.
void RunExternal(Shell& shell, std::string_view word, std::string_view tail, bool call,
                 const Redirection& redirection);

}  // namespace command
