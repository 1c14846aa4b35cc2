// The PC speaker.
#pragma once

#include <cstdint>

namespace platform {

// Sounds a tone and waits until it has finished, as a foreground tone does on DOS. A frequency
// under 37 Hz is a pause of the same length.
void SpeakerTone(uint32_t frequency_hz, uint32_t duration_ms);

// The bell character's tone (800 Hz for 100 ms), sounded without waiting for it. Bells coalesce:
// one rung while the last tone of the PC still sounds is dropped, so that a program printing
// many never holds up the console. True when it sounded.
inline constexpr uint32_t kBellHz = 800;
inline constexpr uint32_t kBellMs = 100;
bool SpeakerBell();

}  // namespace platform
