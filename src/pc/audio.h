// The PC speaker through the host's sound: the tones programs log become a square wave.
#pragma once

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/pc_memory.h"

namespace pc {

// Turns queued tones into samples, one after the other, silence when none is waiting. One thread
// queues (the presenter), another takes samples (the audio callback); neither ever waits for the
// other, so a slow sound device can never hold up the PC.
class ToneSynth {
 public:
  static constexpr int kQueueSlots = 64;
  static constexpr int16_t kAmplitude = 6000;    // a speaker's plain beep, well below full scale
  static constexpr uint32_t kHighestHz = 20000;  // above this a tone is inaudible: silence instead

  explicit ToneSynth(int sample_rate);

  // Adds a tone after those waiting; false when the queue is full (the tone is dropped).
  bool Queue(uint32_t frequency_hz, uint32_t duration_ms);
  // Tones waiting, not counting the one sounding now.
  int Waiting() const;
  // Nothing sounding and nothing waiting. (Waiting is read first: a tone taken from the queue is
  // marked sounding before it leaves it.)
  bool Silent() const { return Waiting() == 0 && !sounding_.load(std::memory_order_acquire); }
  // Writes `count` mono samples.
  void Fill(int16_t* out, int count);
  int SampleRate() const { return sample_rate_; }

 private:
  struct Tone {
    uint32_t frequency_hz{0};
    uint32_t duration_ms{0};
  };
  bool Start();  // takes the next tone from the queue into the current one

  int sample_rate_{0};
  Tone queue_[kQueueSlots]{};
  std::atomic<uint32_t> head_{0};      // next tone to take (consumer)
  std::atomic<uint32_t> tail_{0};      // next free slot (producer)
  uint64_t remaining_samples_{0};      // of the tone sounding now
  std::atomic<bool> sounding_{false};  // a tone has samples left
  uint32_t phase_{0};                  // 2^32 per period
  uint32_t phase_step_{0};             // 0 for a silent tone
};

// Queues the tones logged after the first `seen` of them and returns how many the log holds now
// (the log's lock is held only while they are copied). Tones the log has already overwritten, or
// that find the queue full, are lost.
//
// The log is looked at when a tone is logged (the window's watcher wakes it), which may still be
// a moment after the last note ended on a busy host. A tune therefore starts after a short lead-in
// of silence, and its notes follow each other without gaps.
inline constexpr uint32_t kToneLeadInMs = 40;
uint32_t QueueNewTones(platform::SpeakerState& speaker, uint32_t seen, ToneSynth& synth);

// The sound driver SDL is to use: "" lets SDL choose among the host's drivers; "dummy" when the
// host has nowhere for sound to go (no sound server socket, no sound card) and the user asked for
// no driver of their own (SDL_AUDIODRIVER), so that SDL never probes devices that are not there.
struct SoundHost {
  std::string requested_driver;  // SDL_AUDIODRIVER, "" when unset
  bool has_server{false};        // a PulseAudio or PipeWire socket, or PULSE_SERVER
  bool has_card{false};          // a playback device under /dev/snd
};
SoundHost ProbeSoundHost();
std::string ChooseAudioDriver(const SoundHost& host);

// What lnrpc says, once, when the PC has no sound.
inline constexpr const char kNoSoundLine[] = "lnrpc: no sound device: the speaker is silent\n";

// The host's audio output playing the PC's tone log. Without a sound device the tones go to SDL's
// dummy driver, the PC says so in one line, and the sound libraries' own complaints are kept off
// the terminal.
//
// An open device keeps SDL's audio thread waking for every buffer, silent or not, so the device is
// open only while tones sound: a logged tone opens it (the lead-in covers the opening), and it is
// closed once it has been silent for kCloseAfterSilentMs.
class SpeakerAudio {
 public:
  static constexpr int64_t kCloseAfterSilentMs = 1000;
  static constexpr int kSoundingCheckMs = 100;  // how often a sounding device is looked at

  SpeakerAudio();
  ~SpeakerAudio();
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;

  // There is a sound driver to play tones through.
  bool Playing() const { return driver_ready_; }
  // Somebody can hear the tones: a sound driver other than SDL's dummy plays them.
  bool Audible() const { return driver_ready_ && !dummy_; }
  bool DeviceOpen() const { return device_ != 0; }
  bool Silent() const { return synth_ == nullptr || synth_->Silent(); }
  // Queues every tone logged since the last call, opening the device for them, and closes a
  // device that has been silent long enough. `now_ms` is any steadily rising clock.
  void Update(platform::SpeakerState& speaker, int64_t now_ms);
  // How long until Update has something to do without a new tone: -1 while the device is closed.
  int WaitMs(int64_t now_ms) const;

 private:
  static void Callback(void* user, Uint8* stream, int length_bytes);
  // Starts SDL's sound through `driver` ("" = SDL's choice) and opens the device; false when
  // there is none.
  bool Start(const std::string& driver);
  bool OpenDevice();
  void CloseDevice();

  SDL_AudioDeviceID device_{0};
  std::unique_ptr<ToneSynth> synth_;
  uint32_t seen_{0};             // tones of the log already queued
  bool driver_ready_{false};     // SDL's sound is started
  bool dummy_{false};            // the device is SDL's dummy driver: nobody hears it
  int64_t silent_since_ms_{-1};  // when the open device was first seen silent, -1 = sounding
};

}  // namespace pc
