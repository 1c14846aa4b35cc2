// The PC loop: watches the command interpreter, turns the presenter, switches the PC off.
#pragma once

#include <atomic>

#include "pc/backend.h"
#include "pc/machine.h"
#include "pc/pc_log_sink.h"

namespace pc {

// Runs until the presenter ends it, `stop` is set (a host signal), or, for a presenter that ends
// with the PC, the interpreter ends. Switches the PC off and returns the presenter's exit code.
// Lines programs leave in the PC's log go to `log` (when given) as they come.
int RunPcLoop(Machine& machine, Presenter& presenter, const std::atomic<bool>* stop,
              PcLogSink* log = nullptr);

}  // namespace pc
