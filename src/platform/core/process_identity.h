// Telling a running process from one that has ended or whose process id was taken over.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace platform {

// When the process started, in clock ticks since the host booted; 0 when there is no such
// process or it has ended (a zombie counts as ended). Together with the process id it names one
// process for good: a reused id comes with a later start.
uint64_t ProcessStartTicks(pid_t pid);

// True when `pid` is running and started at `start_ticks`.
bool ProcessRunning(uint32_t pid, uint64_t start_ticks);

// True when some process runs under `pid`, whatever its start (a zombie counts as ended).
bool ProcessIdInUse(uint32_t pid);

// Names this process's process-id namespace (0 when it cannot be told).
uint64_t ProcessIdNamespace();

}  // namespace platform
