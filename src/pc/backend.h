// The small interface between the PC loop and whatever shows the PC: a window for people, or the
// headless backend that follows a script. The loop owns the machine (the block, the running
// program); a presenter only looks at the block, feeds input into it and says when to stop.
#pragma once

#include "platform/core/pc_memory.h"

namespace pc {

// Where the interpreter's end wakes nothing (a kernel without process descriptors), presenters
// look again this often.
inline constexpr int kNoEndWakeMs = 20;

// What the loop tells the presenter on every turn.
struct PcStatus {
  bool program_running{true};  // false once the command interpreter has ended (power off)
  int exit_code{0};            // the interpreter's exit code, once it has ended
  int64_t uptime_ms{0};        // host milliseconds since the PC was switched on
  // PcLoopWakes() before the loop looked at the interpreter: a presenter's wait that starts from
  // it misses no wake-up (a host signal, the interpreter's end) that came after that look.
  uint32_t wakes{0};
  bool wakes_on_end{false};  // the interpreter's end wakes the loop (else presenters look again)
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // One turn of the PC loop: take host input into the block (keys, mouse), show the block's
  // current picture, play or record the tones sounded since the last turn, then sleep until
  // something it waits for happens (host input, a change of the picture or the tone log, the
  // loop being woken, a deadline of its own).
  // Returns false when the PC is to be switched off (window closed, script at its end).
  virtual bool Turn(platform::PcMemory& pc, const PcStatus& status) = 0;

  // lnrpc's exit code once the loop has ended (0 for a window; the script's verdict headless).
  virtual int ExitCode() const { return 0; }
};

}  // namespace pc
