// The program's side of DOS process services: environment, command tail, ending, running a child.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Value of an environment variable; "" when unset. Names compare without regard to case.
std::string GetEnvironment(std::string_view name);

// The raw command tail; without LNRPC_TAIL, the program's arguments joined with single blanks.
std::string CommandTail();
// Called once from main() so that CommandTail() can fall back on the arguments (and the PC's PATH
// is back in PATH).
void SetProgramArguments(int argc, char** argv);

// Closes every handle and ends the program with the exit code.
[[noreturn]] void DosExit(int exit_code);

// Exit code of the program RunProgram saw end last on this PC, by whichever program ran it; 0
// before any.
int LastExitCode();

// Runs a program given by DOS path (a host executable, or a program that knows the PC) as a child
// process with the raw tail, in the host directory of the current DOS directory, and waits for it.
// Never runs through a host shell; the arguments are the tail split at blanks, DOS paths in them
// made host paths (HostArguments). Returns a DosError;
// the child's exit code is handed back (128 + the signal number for a child killed by a signal).
// `input_handle` and `output_handle` (DOS handles, -1 for none) become the program's standard input
// and output in place of its terminal, which keeps its error output and stays its controlling
// terminal; a program that knows the PC draws on the screen whatever they are. The PC's own
// programs (its interpreter and LAUNCHR) get no terminal at all: they draw through the block.
[[nodiscard]] int RunProgram(std::string_view dos_path, std::string_view tail, int& exit_code,
                             int input_handle = -1, int output_handle = -1);

}  // namespace platform
