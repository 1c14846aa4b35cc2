/*
 * Drains the log, polls the interpreter until it ends and gives the presenter a turn, round after
 * round, until `stop` or the presenter ends it.
 */
#include "pc/pc_loop.h"

#include <chrono>

#include "pc/pc_wake.h"

namespace pc {

int RunPcLoop(Machine& machine, Presenter& presenter, const std::atomic<bool>* stop,
              PcLogSink* log) {
  const auto power_on = std::chrono::steady_clock::now();
  PcStatus status;
  status.wakes_on_end = machine.WakesOnEnd();
  for (;;) {
    // Read before the checks below: a wake that comes during them changes the count, so a wait
    // given this older value ends at once.
    status.wakes = PcLoopWakes();
    if (log != nullptr) log->Drain(machine.memory());
    if (stop != nullptr && stop->load()) break;
    if (status.program_running && !machine.Poll()) {
      status.program_running = false;
      status.exit_code = machine.exit_code();
    }
    status.uptime_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - power_on)
                           .count();
    if (!presenter.Turn(machine.memory(), status)) break;
  }
  machine.PowerOff();
  if (log != nullptr) log->Drain(machine.memory());
  return presenter.ExitCode();
}

}  // namespace pc
