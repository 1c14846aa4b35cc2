// The small interface between the PC loop and whatever shows the PC: a window for people, or the
// headless backend that follows a script. The loop owns the machine (the block, the running
// program); a presenter only looks at the block, feeds input into it and says when to stop.
#pragma once

#include "platform/pc_memory.h"

namespace pc {

// What the loop tells the presenter on every turn.
struct PcStatus {
  bool program_running{true};  // false once the command interpreter has ended (power off)
  int exit_code{0};            // the interpreter's exit code, once it has ended
  int64_t uptime_ms{0};        // host milliseconds since the PC was switched on
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // One turn of the PC loop: take host input into the block (keys, mouse), show the block's
  // current picture, play or record the tones sounded since the last turn. Never waits on the
  // program; a window may wait for the display's refresh, a headless run sleeps briefly.
  // Returns false when the PC is to be switched off (window closed, script at its end).
  virtual bool Turn(platform::PcMemory& pc, const PcStatus& status) = 0;

  // lnrpc's exit code once the loop has ended (0 for a window; the script's verdict headless).
  virtual int ExitCode() const { return 0; }
};

}  // namespace pc
