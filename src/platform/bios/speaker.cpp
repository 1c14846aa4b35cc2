// The PC speaker: tones go into the PC's tone log, which the PC plays or records.
#include "platform/bios/speaker.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/bios/clock.h"
#include "platform/core/pc.h"
#include "platform/core/spin_lock.h"

namespace platform {
namespace {

constexpr uint32_t kLowestAudibleHz = 37;  // the timer chip's slowest square wave

// Waits in steps that fit SleepMs's int, for however long the tone was asked to last.
void Wait(uint32_t duration_ms) {
  constexpr uint32_t kStepMs = 1u << 30;
  while (duration_ms > 0) {
    const uint32_t step = duration_ms < kStepMs ? duration_ms : kStepMs;
    SleepMs(static_cast<int>(step));
    duration_ms -= step;
  }
}

}  // namespace

void SpeakerTone(uint32_t frequency_hz, uint32_t duration_ms) {
  if (frequency_hz >= kLowestAudibleHz && duration_ms > 0) {
    SpeakerState& speaker = Pc().speaker;
    ToneRecord tone;
    tone.frequency_hz = frequency_hz;
    tone.duration_ms = duration_ms;
    tone.start_ms = PcNowMs();
    SpinLockGuard guard(speaker.lock);
    const uint32_t count = speaker.tone_count.load(std::memory_order_relaxed);
    speaker.log[count % kToneLogSlots] = tone;
    speaker.tone_count.store(count + 1, std::memory_order_seq_cst);
    // A presenter sleeping on the picture and the tone log plays or records it at once.
    if (Pc().video.watchers.load(std::memory_order_seq_cst) != 0) {
      static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
      syscall(SYS_futex, reinterpret_cast<uint32_t*>(&speaker.tone_count), FUTEX_WAKE, INT32_MAX,
              nullptr, nullptr, 0);
    }
  }
  Wait(duration_ms);
}

}  // namespace platform
