// The PC speaker.
#pragma once

#include <cstdint>

namespace platform {

// Sounds a tone and waits until it has finished, as a foreground tone does on DOS. A frequency
// under 37 Hz is a pause of the same length.
void SpeakerTone(uint32_t frequency_hz, uint32_t duration_ms);

}  // namespace platform
