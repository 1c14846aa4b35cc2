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

// Puts a tone into the log; with `only_if_silent`, not while the last tone logged still sounds.
bool LogTone(uint32_t frequency_hz, uint32_t duration_ms, bool only_if_silent) {
  SpeakerState& speaker = Pc().speaker;
  ToneRecord tone;
  tone.frequency_hz = frequency_hz;
  tone.duration_ms = duration_ms;
  tone.start_ms = PcNowMs();
  {
    SpinLockGuard guard(speaker.lock);
    const uint32_t count = speaker.tone_count.load(std::memory_order_relaxed);
    if (only_if_silent && count > 0) {
      const ToneRecord& last = speaker.log[(count - 1) % kToneLogSlots];
      // A clock set back since then does not keep the bell quiet.
      if (tone.start_ms >= last.start_ms &&
          tone.start_ms < last.start_ms + static_cast<int64_t>(last.duration_ms)) {
        return false;
      }
    }
    speaker.log[count % kToneLogSlots] = tone;
    speaker.tone_count.store(count + 1, std::memory_order_seq_cst);
  }
  // A presenter sleeping on the picture and the tone log plays or records it at once.
  if (Pc().video.watchers.load(std::memory_order_seq_cst) != 0) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&speaker.tone_count), FUTEX_WAKE, INT32_MAX,
            nullptr, nullptr, 0);
  }
  return true;
}

}  // namespace

void SpeakerTone(uint32_t frequency_hz, uint32_t duration_ms) {
  if (frequency_hz >= kLowestAudibleHz && duration_ms > 0)
    LogTone(frequency_hz, duration_ms, false);
  Wait(duration_ms);
}

bool SpeakerBell() {
  return LogTone(kBellHz, kBellMs, true);
}

}  // namespace platform
