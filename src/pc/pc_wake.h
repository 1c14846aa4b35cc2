// Waking the PC loop: presenters sleep until the picture or the tone log changes, the loop is
// woken (a host signal, the interpreter's end) or a deadline of their own passes, never on a
// fixed period.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/pc_memory.h"

namespace pc {

// Wakes whatever sleeps in WaitForPcChange (and the window's watcher). Safe in a signal handler.
void WakePcLoop();
// The count of WakePcLoop calls so far: a wait ends once it differs from the count it was given.
uint32_t PcLoopWakes();
// The word WakePcLoop counts on, for a thread that sleeps on it with others (process-private).
std::atomic<uint32_t>& PcLoopWakeWord();

// What a presenter has seen: a change of any of these ends its wait.
struct PcChanges {
  uint32_t generation{0};   // the picture's (VideoState::generation)
  uint32_t tones{0};        // tones sounded (SpeakerState::tone_count)
  uint32_t wakes{0};        // PcLoopWakes()
  uint32_t empty_looks{0};  // looks at the empty key ring (KeyboardState::empty_looks)
};
// The picture's, the tone log's and the key ring's counts now, with `wakes` as given.
PcChanges PcChangesNow(const platform::PcMemory& pc, uint32_t wakes);

// Which counts a wait watches beside the tone log and the loop's wakes.
struct PcWatch {
  bool picture{true};
  bool empty_looks{false};
};

// Sleeps until one of the counts of `seen` that `watch` names changes or `timeout_ms` has passed
// (< 0: no limit). While it sleeps it counts as one of the watchers of what it watches, so that
// writers wake it.
void WaitForPcChange(platform::PcMemory& pc, const PcChanges& seen, int timeout_ms,
                     PcWatch watch = {});

}  // namespace pc
