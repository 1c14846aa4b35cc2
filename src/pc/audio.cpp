/*
 * Plays the PC's logged tones as a square wave through SDL. SpeakerAudio::Update copies new log
 * entries into ToneSynth's ring, opening the device first if it is closed, and closes it after a
 * spell of silence. SDL's audio thread comes in through Callback and drains the same ring in Fill.
 * The two sides meet in the ring's counters and the sounding flag, so the order of those atomic
 * stores matters. Update does nothing unless the constructor managed to start a driver.
 */
#include "pc/audio.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pc/sdl_library.h"
#include "platform/core/spin_lock.h"

namespace pc {

// A rate below 1 is raised to 1, because Start divides by it.
ToneSynth::ToneSynth(int sample_rate) : sample_rate_(std::max(sample_rate, 1)) {}

// A tone of zero length counts as queued but takes no slot. The counters run on without being
// reduced, and since 64 divides 2^32 the slot index stays continuous when they wrap.
bool ToneSynth::Queue(uint32_t frequency_hz, uint32_t duration_ms) {
  if (duration_ms == 0) return true;
  const uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) >= kQueueSlots) return false;
  queue_[tail % kQueueSlots] = Tone{frequency_hz, duration_ms};
  // The release store publishes the slot written just before it; moved earlier, Start could read a
  // half-written tone.
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

int ToneSynth::Waiting() const {
  return static_cast<int>(tail_.load(std::memory_order_acquire) -
                          head_.load(std::memory_order_acquire));
}

bool ToneSynth::Start() {
  const uint32_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return false;
  // The tone is copied out before head_ moves on, because Queue may refill the slot from then on.
  const Tone tone = queue_[head % kQueueSlots];
  sounding_.store(true, std::memory_order_release);
  head_.store(head + 1, std::memory_order_release);
  // For example, 40 ms at 48000 Hz gives 1920 samples. The division rounds down, so a very short
  // tone at a low rate may get none, and Fill then goes straight on to the next.
  remaining_samples_ = uint64_t{tone.duration_ms} * static_cast<uint64_t>(sample_rate_) / 1000;
  // The phase runs through 2^32 per period; a square wave is high in the first half.
  const bool audible = tone.frequency_hz > 0 && tone.frequency_hz <= kHighestHz &&
                       uint64_t{tone.frequency_hz} * 2 < static_cast<uint64_t>(sample_rate_);
  // 1000 Hz at 48000 Hz gives a step of 89478485, so the phase wraps about every 48 samples. Tones
  // at or above half the sample rate cannot be rendered and get step 0, which keeps their length
  // but plays silence.
  phase_step_ = audible ? static_cast<uint32_t>((uint64_t{tone.frequency_hz} << 32) /
                                                static_cast<uint64_t>(sample_rate_))
                        : 0;
  phase_ = 0;
  return true;
}

void ToneSynth::Fill(int16_t* out, int count) {
  int i = 0;
  while (i < count) {
    if (remaining_samples_ == 0 && !Start()) {
      std::fill(out + i, out + count, int16_t{0});
      break;
    }
    // A run ends with the tone or the buffer, whichever comes first, so one buffer can hold
    // several tones and one tone can span several buffers.
    const int run = static_cast<int>(std::min<uint64_t>(remaining_samples_, count - i));
    if (phase_step_ == 0) {
      std::fill(out + i, out + i + run, int16_t{0});
    } else {
      for (int k = 0; k < run; ++k) {
        out[i + k] = phase_ < 0x80000000u ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        // Unsigned overflow is intended here: it starts the next period and keeps the remainder,
        // so the pitch does not drift.
        phase_ += phase_step_;
      }
    }
    i += run;
    remaining_samples_ -= static_cast<uint64_t>(run);
  }
  // A tone that ends exactly with the buffer no longer counts as sounding, though the device has
  // yet to play it; the delay before closing covers that.
  sounding_.store(remaining_samples_ > 0, std::memory_order_release);
}

SoundHost ProbeSoundHost() {
  SoundHost host;
  if (const char* driver = std::getenv("SDL_AUDIODRIVER")) host.requested_driver = driver;
  // With an error code, a missing directory gives an empty listing or false instead of an
  // exception.
  std::error_code ec;
  const char* pulse = std::getenv("PULSE_SERVER");
  host.has_server = pulse != nullptr && *pulse != '\0';
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    const std::filesystem::path dir(runtime);
    host.has_server = host.has_server || std::filesystem::exists(dir / "pulse" / "native", ec) ||
                      std::filesystem::exists(dir / "pipewire-0", ec);
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    // ALSA names playback devices pcmC<card>D<device>p.
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') host.has_card = true;
  }
  return host;
}

// A driver named by the user also yields "", since SDL reads that variable itself.
std::string ChooseAudioDriver(const SoundHost& host) {
  if (!host.requested_driver.empty()) return "";
  return host.has_server || host.has_card ? "" : "dummy";
}

namespace {

// Sends this process's standard error to /dev/null while it lives: the sound libraries SDL loads
// write their own diagnostics there when a device does not answer.
class QuietStderr {
 public:
  // The duplicate keeps the real standard error reachable, and close-on-exec keeps it out of
  // programs started meanwhile.
  QuietStderr() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) {
      // Text buffered earlier must leave before the switch, or it would be lost in /dev/null.
      std::fflush(stderr);
      dup2(null_fd, STDERR_FILENO);
    }
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  // A copy would restore and close the same saved descriptor twice.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_{-1};
};

}  // namespace

SpeakerAudio::SpeakerAudio() {
  const SoundHost host = ProbeSoundHost();
  const std::string driver = ChooseAudioDriver(host);
  bool opened = false;
  {
    // The inner scope restores standard error before the notice is written; otherwise the notice
    // would vanish too.
    const QuietStderr quiet;
    opened = Start(driver) || (driver.empty() && Start("dummy"));
  }
  // Tones that go nowhere are said once; a dummy driver the user asked for is no news.
  if (!opened || (dummy_ && host.requested_driver != "dummy")) std::fputs(kNoSoundLine, stderr);
}

bool SpeakerAudio::Start(const std::string& driver) {
  if (!Sdl().error.empty()) return false;
  // Override priority makes this choice win over the environment variable.
  if (!driver.empty())
    Sdl().SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (!OpenDevice()) {
    // Undoing the initialisation lets the constructor's second attempt start afresh with the dummy
    // driver.
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  driver_ready_ = true;
  const char* current = Sdl().GetCurrentAudioDriver();
  dummy_ = current != nullptr && std::string(current) == "dummy";
  return true;
}

bool SpeakerAudio::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 10 ms: a tone starts without a noticeable delay
  want.callback = &SpeakerAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ from the request; SDL converts the rest, so Fill can rely on 16-bit
  // mono.
  device_ = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  // The synth is silent while the device is closed, so one of another rate may replace it.
  if (synth_ == nullptr || synth_->SampleRate() != std::max(have.freq, 1)) {
    synth_ = std::make_unique<ToneSynth>(have.freq);
  }
  silent_since_ms_ = -1;
  Sdl().PauseAudioDevice(device_, 0);  // the device opens paused; the synth is ready now
  return true;
}

void SpeakerAudio::CloseDevice() {
  if (device_ == 0) return;
  Sdl().CloseAudioDevice(device_);  // the callback has returned for good once this does
  device_ = 0;
}

SpeakerAudio::~SpeakerAudio() {
  if (!driver_ready_) return;
  // The device goes first, because its callback uses synth_, which is destroyed after this body.
  CloseDevice();
  Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t QueueNewTones(platform::SpeakerState& speaker, uint32_t seen, ToneSynth& synth) {
  // This check avoids the lock when nothing is new; the count is read again under the lock because
  // more tones may have arrived.
  if (speaker.tone_count.load(std::memory_order_acquire) == seen) return seen;
  platform::SpinLockGuard guard(speaker.lock);
  const uint32_t count = speaker.tone_count.load(std::memory_order_acquire);
  // The unsigned difference survives a wrap of the counter. With seen at 10 and count at
  // kToneLogSlots + 15, reading resumes at 15 and five tones are lost.
  if (count - seen > static_cast<uint32_t>(platform::kToneLogSlots)) {
    seen = count - platform::kToneLogSlots;  // older entries are overwritten
  }
  if (seen != count && synth.Silent()) synth.Queue(0, kToneLeadInMs);
  for (; seen != count; ++seen) {
    const platform::ToneRecord& tone = speaker.log[seen % platform::kToneLogSlots];
    synth.Queue(tone.frequency_hz, tone.duration_ms);
  }
  return seen;
}

void SpeakerAudio::Update(platform::SpeakerState& speaker, int64_t now_ms) {
  if (!driver_ready_) return;
  const bool new_tones = speaker.tone_count.load(std::memory_order_acquire) != seen_;
  if (new_tones && device_ == 0) {
    const QuietStderr quiet;
    OpenDevice();
  }
  if (device_ == 0) {  // the device would not open again: the tones are lost
    // Marking them as seen stops Update from trying to reopen the device on every call for the
    // same tones.
    seen_ = speaker.tone_count.load(std::memory_order_acquire);
    return;
  }
  seen_ = QueueNewTones(speaker, seen_, *synth_);
  if (!synth_->Silent()) {
    silent_since_ms_ = -1;
  } else if (silent_since_ms_ < 0) {
    silent_since_ms_ = now_ms;
  } else if (now_ms - silent_since_ms_ >= kCloseAfterSilentMs) {
    CloseDevice();
  }
}

int SpeakerAudio::WaitMs(int64_t now_ms) const {
  if (device_ == 0) return -1;
  if (silent_since_ms_ < 0) return kSoundingCheckMs;
  // Silent since 5000 and asked at 5300, this returns 700; an overdue close gives 0.
  return static_cast<int>(
      std::clamp<int64_t>(silent_since_ms_ + kCloseAfterSilentMs - now_ms, 0, kCloseAfterSilentMs));
}

void SpeakerAudio::Callback(void* user, Uint8* stream, int length_bytes) {
  auto* self = static_cast<SpeakerAudio*>(user);
  self->synth_->Fill(reinterpret_cast<int16_t*>(stream),
                     length_bytes / static_cast<int>(sizeof(int16_t)));
}

}  // namespace pc
