// The PC speaker: tones go into the PC's tone log, which the PC plays or records.
#include "platform/speaker.h"

#include "platform/bios_clock.h"
#include "platform/pc.h"
#include "platform/spin_lock.h"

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
    speaker.tone_count.store(count + 1, std::memory_order_release);
  }
  Wait(duration_ms);
}

}  // namespace platform
