// Running a DOS program: the PC hands DOS machine code to DOSBox (Debian's dosbox), which runs it
// on the PC's own drives in a window of its own, and waits for it to end.
#pragma once

#include <string_view>

namespace platform {

// The host program that runs DOS programs, looked up along the host's PATH.
inline constexpr const char* kDosboxProgram = "dosbox";

enum class DosboxRun {
  kRan,         // DOSBox ran the program and has ended
  kNoDosbox,    // no dosbox along the host's PATH
  kNoDisplay,   // the PC has no window and SDL_VIDEODRIVER names no driver for DOSBox
  kBusy,        // this PC's DOSBox is running another program
  kNoDosName,   // the file's host name is no DOS name, which DOSBox could run it by
  kNotStarted,  // DOSBox could not be started (or its configuration not written)
};

// Runs the DOS program at `dos_path` with the raw command tail in DOSBox, started with a
// configuration written in the PC's runtime folder (never the user's own), and waits for DOSBox
// to end. While it runs the PC's text screen names the program; keys typed on the PC meanwhile are
// dropped. DOSBox does not hand the program's exit code back. DOSBox ends with the PC: it runs in
// the PC's process group and dies with the interpreter that started it.
DosboxRun RunInDosbox(std::string_view dos_path, std::string_view tail);

}  // namespace platform
