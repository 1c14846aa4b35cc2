/*
 * Checks the speaker path from logged tones to samples, and from silence to a closed device.
 * ToneSynth turns queued tones into 16-bit samples and is driven directly through Fill, so its
 * tests compare exact values at 8000 Hz, where one millisecond is 8 samples. QueueNewTones copies
 * tones from a SpeakerState log into a synth, with the caller carrying the count already seen from
 * one call to the next. SpeakerAudio is tested against SDL's dummy driver with the clock passed in
 * as a number. The driver is picked through environment variables, which have to be set before a
 * SpeakerAudio is constructed.
 */
#include "pc/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace pc {
namespace {

constexpr int16_t kHigh = ToneSynth::kAmplitude;
constexpr int16_t kLow = -ToneSynth::kAmplitude;

// Collects `count` samples through Fill calls of at most `chunk` each; the last call is cut short,
// so 56 samples in threes make 18 full calls and one of 2. The buffer starts out non-zero so that
// a sample Fill leaves unwritten cannot pass for silence.
std::vector<int16_t> Take(ToneSynth& synth, int count, int chunk) {
  std::vector<int16_t> samples(static_cast<size_t>(count), 12345);
  for (int i = 0; i < count; i += chunk) synth.Fill(samples.data() + i, std::min(chunk, count - i));
  return samples;
}

TEST(ToneSynth, PlaysASquareWaveForTheToneThenSilence) {
  ToneSynth synth(8000);
  ASSERT_TRUE(synth.Queue(1000, 2));  // 16 samples, a period of 8
  const std::vector<int16_t> samples = Take(synth, 24, 24);
  const std::vector<int16_t> expected = {kHigh, kHigh, kHigh, kHigh, kLow, kLow, kLow, kLow,
                                         kHigh, kHigh, kHigh, kHigh, kLow, kLow, kLow, kLow,
                                         0,     0,     0,     0,     0,    0,    0,    0};
  EXPECT_EQ(samples, expected);
}

TEST(ToneSynth, TonesFollowEachOtherWhateverTheBufferSize) {
  // 500 Hz for 4 ms (32 samples), an inaudible tone for 1 ms (8 samples of silence), then
  // 2000 Hz for 1 ms; split into buffers of 1, 3, 7 and 64 samples the stream is the same.
  std::vector<int16_t> reference;
  // The first pass, with 64 clamped to 56, fills everything in one call and is checked sample by
  // sample. The later passes only have to match it, which shows that no phase or remaining length
  // is lost between two Fill calls.
  for (int chunk : {64, 1, 3, 7}) {
    ToneSynth synth(8000);
    ASSERT_TRUE(synth.Queue(500, 4));
    ASSERT_TRUE(synth.Queue(30000, 1));
    ASSERT_TRUE(synth.Queue(2000, 1));
    const std::vector<int16_t> samples = Take(synth, 56, chunk);
    if (reference.empty()) {
      reference = samples;
      // At 8000 Hz a 500 Hz period is 16 samples, 8 high and 8 low; the 2000 Hz period further
      // down is 4 samples, 2 and 2. Each tone starts with its high half.
      for (int i = 0; i < 32; ++i) EXPECT_EQ(samples[i], (i % 16) < 8 ? kHigh : kLow) << i;
      for (int i = 32; i < 40; ++i) EXPECT_EQ(samples[i], 0) << i;
      for (int i = 40; i < 48; ++i) EXPECT_EQ(samples[i], (i % 4) < 2 ? kHigh : kLow) << i;
      for (int i = 48; i < 56; ++i) EXPECT_EQ(samples[i], 0) << i;
    } else {
      EXPECT_EQ(samples, reference) << "buffers of " << chunk;
    }
  }
}

TEST(ToneSynth, AToneAboveHalfTheSampleRateIsSilentButTakesItsTime) {
  ToneSynth synth(8000);
  ASSERT_TRUE(synth.Queue(5000, 1));  // above 4000 Hz: it would alias
  ASSERT_TRUE(synth.Queue(1000, 1));
  const std::vector<int16_t> samples = Take(synth, 16, 16);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(samples[i], 0) << i;
  // The second tone starts at sample 8 with a fresh period of 8 samples, so its low half begins at
  // sample 12.
  EXPECT_EQ(samples[8], kHigh);
  EXPECT_EQ(samples[12], kLow);
}

TEST(ToneSynth, AFullQueueRefusesTones) {
  ToneSynth synth(8000);
  for (int i = 0; i < ToneSynth::kQueueSlots; ++i) ASSERT_TRUE(synth.Queue(440, 10)) << i;
  EXPECT_FALSE(synth.Queue(440, 10));
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots);
  std::vector<int16_t> samples(80);
  // 10 ms is 80 samples, so this ends exactly on the boundary: the first tone has left the queue
  // and the second has not been taken yet. Waiting does not count a tone that is already sounding.
  synth.Fill(samples.data(), 80);  // the first tone, whole
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots - 1);
  EXPECT_TRUE(synth.Queue(440, 10));
  // The queue is full again here, so acceptance shows that a zero length is dealt with before the
  // check for a free slot matters.
  EXPECT_TRUE(synth.Queue(440, 0)) << "a tone of no length is accepted and takes no slot";
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots);
}

TEST(ToneSynth, IsSilentOnlyOnceTheLastToneHasSounded) {
  ToneSynth synth(8000);
  EXPECT_TRUE(synth.Silent());
  ASSERT_TRUE(synth.Queue(1000, 2));  // 16 samples
  EXPECT_FALSE(synth.Silent()) << "waiting";
  std::vector<int16_t> samples(16);
  // After 10 of the 16 samples the queue is empty but the tone is not over, so an empty queue
  // alone must not count as silence.
  synth.Fill(samples.data(), 10);
  EXPECT_FALSE(synth.Silent()) << "sounding";
  synth.Fill(samples.data(), 6);
  EXPECT_TRUE(synth.Silent());
}

// Plays the writing side of the tone log. The record is stored before the count is raised, so a
// reader that sees the new count finds the record in place. The count keeps growing and only the
// slot index wraps round.
class ToneLog {
 public:
  void Log(uint32_t hz, uint32_t ms) {
    const uint32_t n = speaker_->tone_count.load();
    speaker_->log[n % platform::kToneLogSlots] = platform::ToneRecord{hz, ms, 0};
    speaker_->tone_count.store(n + 1);
  }
  platform::SpeakerState& speaker() { return *speaker_; }

 private:
  std::unique_ptr<platform::SpeakerState> speaker_ = std::make_unique<platform::SpeakerState>();
};

constexpr int kLeadInSamples = static_cast<int>(kToneLeadInMs) * 8;  // at 8000 Hz

TEST(SpeakerAudio, QueuesEachLoggedToneOnceAfterALeadIn) {
  ToneLog log;
  ToneSynth synth(8000);
  log.Log(1000, 1);
  log.Log(2000, 1);
  // The lead-in takes a queue slot of its own. The returned count has to be handed back on the
  // next call, or the same tones would be queued again.
  uint32_t seen = QueueNewTones(log.speaker(), 0, synth);
  EXPECT_EQ(seen, 2u);
  EXPECT_EQ(synth.Waiting(), 3) << "lead-in and two tones";
  seen = QueueNewTones(log.speaker(), seen, synth);
  EXPECT_EQ(synth.Waiting(), 3) << "nothing new";
  std::vector<int16_t> samples(static_cast<size_t>(kLeadInSamples) + 24);
  synth.Fill(samples.data(), static_cast<int>(samples.size()));
  for (int i = 0; i < kLeadInSamples; ++i) ASSERT_EQ(samples[i], 0) << i;
  // The 1000 Hz tone covers offsets 0 to 7 and turns low at 4. The 2000 Hz tone covers 8 to 15 and
  // is low at 10, where a 1000 Hz tone would still be high, so the two checks also prove the
  // order.
  EXPECT_EQ(samples[kLeadInSamples + 4], kLow) << "1000 Hz first";
  EXPECT_EQ(samples[kLeadInSamples + 10], kLow) << "then 2000 Hz";
  EXPECT_EQ(samples[kLeadInSamples + 16], 0) << "then silence";
}

TEST(SpeakerAudio, ANoteLoggedWhileTheLastOneSoundsFollowsWithoutAGap) {
  ToneLog log;
  ToneSynth synth(8000);
  log.Log(1000, 2);  // 16 samples
  uint32_t seen = QueueNewTones(log.speaker(), 0, synth);
  std::vector<int16_t> samples(static_cast<size_t>(kLeadInSamples) + 8);
  // Stops 8 samples into a 16-sample note. The synth is still sounding when the next tone is
  // logged, which is why that tone gets no lead-in.
  synth.Fill(samples.data(), static_cast<int>(samples.size()));  // half-way through the note
  log.Log(2000, 1);
  seen = QueueNewTones(log.speaker(), seen, synth);
  EXPECT_EQ(synth.Waiting(), 1) << "no second lead-in";
  std::vector<int16_t> rest(16);
  synth.Fill(rest.data(), 16);
  EXPECT_EQ(rest[0], kHigh) << "the first note's last period";
  EXPECT_EQ(rest[4], kLow);
  EXPECT_EQ(rest[8], kHigh) << "the second note at once";
  EXPECT_EQ(rest[10], kLow);
}

TEST(SpeakerAudio, SkipsTonesTheLogHasOverwritten) {
  ToneLog log;
  // With 64 slots, tones 0 to 37 are overwritten and 38 to 101 remain. The lead-in uses one queue
  // slot, so the last tone finds no room; the returned count is 102 all the same, so it is not
  // tried again later.
  for (int i = 0; i < 102; ++i) log.Log(static_cast<uint32_t>(100 + i), 1);
  ToneSynth synth(8000);
  const uint32_t seen = QueueNewTones(log.speaker(), 0, synth);
  EXPECT_EQ(seen, 102u);
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots)
      << "the lead-in and the first 63 of the 64 still logged";
}

TEST(SpeakerAudio, PlaysThroughTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SpeakerAudio audio;
  EXPECT_TRUE(audio.Playing());
  auto speaker = std::make_unique<platform::SpeakerState>();
  speaker->log[0] = platform::ToneRecord{880, 60000, 0};
  speaker->tone_count.store(1);
  audio.Update(*speaker, 0);  // a minute-long tone; the device is closed in the middle of it
  EXPECT_TRUE(audio.Playing());
  EXPECT_TRUE(audio.DeviceOpen());
  EXPECT_FALSE(audio.Silent());
}

// Waits (a few seconds at most) for the dummy device to play out what it was given. The device
// takes the samples on SDL's own thread at the pace of real time and tells nobody when it has
// taken the last, so this looks again every few milliseconds.
bool PlaysOut(const SpeakerAudio& audio) {
  // The steady clock keeps the deadline right even if the system time is changed during the wait.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!audio.Silent() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return audio.Silent();
}

TEST(SpeakerAudio, ClosesTheDeviceWhileSilentAndOpensItForATone) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SpeakerAudio audio;
  auto speaker = std::make_unique<platform::SpeakerState>();
  constexpr int64_t kClose = SpeakerAudio::kCloseAfterSilentMs;
  audio.Update(*speaker, 0);
  // Times are plain arguments, so the closing delay is tested without waiting for it. The device
  // closes at exactly kClose, not one millisecond earlier.
  EXPECT_EQ(audio.WaitMs(0), kClose);
  audio.Update(*speaker, kClose - 1);
  EXPECT_TRUE(audio.DeviceOpen()) << "silent, but not for long enough";
  EXPECT_EQ(audio.WaitMs(kClose - 1), 1);
  audio.Update(*speaker, kClose);
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_EQ(audio.WaitMs(kClose), -1) << "nothing to look at while closed";

  int64_t now = 10 * kClose;
  for (uint32_t tone = 0; tone < 2; ++tone) {  // reopened for each tune, played in full
    speaker->log[tone] = platform::ToneRecord{440, 5, 0};
    speaker->tone_count.store(tone + 1);
    audio.Update(*speaker, now);
    ASSERT_TRUE(audio.DeviceOpen()) << tone;
    EXPECT_FALSE(audio.Silent()) << tone;
    EXPECT_EQ(audio.WaitMs(now), SpeakerAudio::kSoundingCheckMs) << tone;
    ASSERT_TRUE(PlaysOut(audio)) << tone;
    // The tone really played on SDL's thread while `now` stood still. This update sees that it is
    // over, and the one kClose later finds the silence long enough to close the device.
    audio.Update(*speaker, now);
    audio.Update(*speaker, now + kClose);
    EXPECT_FALSE(audio.DeviceOpen()) << tone;
    now += 10 * kClose;
  }
}

// The dummy driver is chosen only when nothing was requested and there is neither a server nor a
// card. Any one of the three gives an empty answer, even a request for the dummy driver itself.
TEST(SpeakerAudio, ChoosesTheDummyDriverOnlyWhenTheHostHasNoSound) {
  struct Case {
    const char* requested;
    bool server;
    bool card;
    const char* driver;
  };
  const Case cases[] = {
      {.requested = "", .server = false, .card = false, .driver = "dummy"},
      {.requested = "", .server = true, .card = false, .driver = ""},
      {.requested = "", .server = false, .card = true, .driver = ""},
      {.requested = "", .server = true, .card = true, .driver = ""},
      {.requested = "alsa", .server = false, .card = false, .driver = ""},
      {.requested = "dummy", .server = false, .card = false, .driver = ""},
  };
  for (const Case& c : cases) {
    SoundHost host;
    host.requested_driver = c.requested;
    host.has_server = c.server;
    host.has_card = c.card;
    EXPECT_EQ(ChooseAudioDriver(host), c.driver)
        << "requested \"" << c.requested << "\" server " << c.server << " card " << c.card;
  }
}

// Runs SpeakerAudio with SDL_AUDIODRIVER set to `driver` ("" = unset) on a host with no sound
// server, and hands back what it wrote to standard error.
std::string StderrOfAudioWith(const char* driver, bool& playing) {
  const std::string runtime = testing::TempDir() + "/no-sound-runtime";
  std::filesystem::create_directories(runtime);
  // An empty runtime folder hides a local sound server, and PULSE_SERVER is cleared because it
  // could name one elsewhere.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("PULSE_SERVER");
  if (*driver != '\0') {
    setenv("SDL_AUDIODRIVER", driver, 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the SpeakerAudio before the capture is read, so anything written
    // while it shuts down is included.
    SpeakerAudio audio;
    playing = audio.Playing();
  }
  return testing::internal::GetCapturedStderr();
}

TEST(SpeakerAudio, WithoutASoundDeviceSaysSoInOneLineAndPlaysToTheDummyDriver) {
  unsetenv("SDL_AUDIODRIVER");
  SoundHost host = ProbeSoundHost();
  // The probe runs before StderrOfAudioWith changes the runtime folder, so it may have found a
  // real server. A card cannot be hidden through the environment, hence the skip below.
  host.has_server = false;  // the test's runtime folder holds no sound server
  if (host.has_card) GTEST_SKIP() << "this host has a sound card";
  struct Case {
    const char* driver;
    const char* said;
  };
  const Case cases[] = {
      {"", kNoSoundLine},              // nothing there: the dummy driver, said once
      {"nosuchdriver", kNoSoundLine},  // a driver that does not exist falls back the same way
      {"dummy", ""},                   // asked for: nothing to say
  };
  for (const Case& c : cases) {
    bool playing = false;
    // The whole of standard error is compared, so a second message would fail as surely as a
    // missing one.
    EXPECT_EQ(StderrOfAudioWith(c.driver, playing), c.said) << "SDL_AUDIODRIVER=" << c.driver;
    EXPECT_TRUE(playing) << "SDL_AUDIODRIVER=" << c.driver;
  }
}

}  // namespace
}  // namespace pc
