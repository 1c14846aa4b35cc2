// The DOS shell: the command interpreter at a text-mode prompt, without leaving LAUNCHR, and the
// graphics screen brought back exactly as it was after EXIT.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

// The line printed at the top of the text screen.
inline constexpr std::string_view kDosShellLine = "Tarnwell Dos Shell - Type 'Exit' to return ";
// The interpreter run when COMSPEC is unset.
inline constexpr std::string_view kDefaultCommandInterpreter = "C:\\COMMAND.EXE";

// password: blank means no check; otherwise the password prompt must accept it (AcceptedPasswords
// is set to it twice for the prompt and put back afterwards). A refused password changes nothing.
void DosShell(std::string_view password);

// The interpreter DosShell runs: COMSPEC, or kDefaultCommandInterpreter when it is unset or blank.
std::string CommandInterpreterPath();

}  // namespace launchr
