// The two environments of a program on the PC. The DOS environment is what SET lists and what a
// program that knows the PC sees: the PC's own variables and what batch files set. The host's
// environment (HOME, DISPLAY, LANG, its PATH, ...) rides along in it as LNRPC_HOST_NAME=value, so
// that a host program can be started with what it needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Environment variable that carries a child's raw command tail (the text after the program name,
// blanks included), so that a program sees its tail exactly as the batch line gave it.
inline constexpr const char* kCommandTailEnv = "LNRPC_TAIL";

// Inside a PC, the host's own PATH (lnrpc keeps it here; PATH is the PC's, in DOS form). A host
// program run by RunProgram gets it as its PATH, and the PC's PATH in LNRPC_DOS_PATH, which
// SetProgramArguments puts back into PATH for a program that knows the PC.
inline constexpr const char* kHostPathEnv = "LNRPC_HOST_PATH";
inline constexpr const char* kDosPathEnv = "LNRPC_DOS_PATH";

// Host variables ride along in the DOS environment under this prefix (LNRPC_HOST_PATH included).
inline constexpr std::string_view kHostVariablePrefix = "LNRPC_HOST_";
// DOS variables ride along in a host program's environment under this prefix, and the mark says
// that they do, so that a program that knows the PC, started that way, gets its DOS view back.
inline constexpr std::string_view kDosVariablePrefix = "LNRPC_DOS_";
inline constexpr const char* kDosEnvironmentMark = "LNRPC_DOSENV";

// The environment a host program starts with. Inside a PC (LNRPC_HOST_PATH set): the host's
// variables, with every DOS variable but PATH set over them, the host's PATH, and the DOS
// variables again under LNRPC_DOS_ with the PC's plumbing. Outside a PC: this process's own.
std::vector<std::string> HostProgramEnvironment();

// Puts the DOS environment back in a program started with HostProgramEnvironment(): the host's
// variables go and the LNRPC_DOS_ ones take their own names again.
void RestoreDosEnvironment();

// The host program a printer command names: the name itself when it holds a "/", else the first
// executable file of that name along the host's PATH. "" when there is none.
std::string FindHostProgram(std::string_view name);

}  // namespace platform
