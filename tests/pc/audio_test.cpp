#include "pc/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace pc {
namespace {

constexpr int16_t kHigh = ToneSynth::kAmplitude;
constexpr int16_t kLow = -ToneSynth::kAmplitude;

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
  for (int chunk : {64, 1, 3, 7}) {
    ToneSynth synth(8000);
    ASSERT_TRUE(synth.Queue(500, 4));
    ASSERT_TRUE(synth.Queue(30000, 1));
    ASSERT_TRUE(synth.Queue(2000, 1));
    const std::vector<int16_t> samples = Take(synth, 56, chunk);
    if (reference.empty()) {
      reference = samples;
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
  EXPECT_EQ(samples[8], kHigh);
  EXPECT_EQ(samples[12], kLow);
}

TEST(ToneSynth, AFullQueueRefusesTones) {
  ToneSynth synth(8000);
  for (int i = 0; i < ToneSynth::kQueueSlots; ++i) ASSERT_TRUE(synth.Queue(440, 10)) << i;
  EXPECT_FALSE(synth.Queue(440, 10));
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots);
  std::vector<int16_t> samples(80);
  synth.Fill(samples.data(), 80);  // the first tone, whole
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots - 1);
  EXPECT_TRUE(synth.Queue(440, 10));
  EXPECT_TRUE(synth.Queue(440, 0)) << "a tone of no length is accepted and takes no slot";
  EXPECT_EQ(synth.Waiting(), ToneSynth::kQueueSlots);
}

TEST(SpeakerAudio, QueuesEachLoggedToneOnceAndSkipsOverwrittenOnes) {
  auto speaker = std::make_unique<platform::SpeakerState>();
  auto log = [&](uint32_t hz, uint32_t ms) {
    const uint32_t n = speaker->tone_count.load();
    speaker->log[n % platform::kToneLogSlots] = platform::ToneRecord{hz, ms, 0};
    speaker->tone_count.store(n + 1);
  };
  ToneSynth synth(8000);
  uint32_t seen = 0;
  log(1000, 1);
  log(2000, 1);
  seen = QueueNewTones(*speaker, seen, synth);
  EXPECT_EQ(seen, 2u);
  EXPECT_EQ(synth.Waiting(), 2);
  seen = QueueNewTones(*speaker, seen, synth);
  EXPECT_EQ(synth.Waiting(), 2) << "nothing new";
  std::vector<int16_t> samples(16);
  synth.Fill(samples.data(), 16);
  EXPECT_EQ(samples[4], kLow) << "1000 Hz first";
  EXPECT_EQ(samples[10], kLow) << "then 2000 Hz";

  // 100 more tones before the next look: only the last 64 are still in the log.
  for (int i = 0; i < 100; ++i) log(static_cast<uint32_t>(100 + i), 1);
  ToneSynth fresh(8000);
  seen = QueueNewTones(*speaker, seen, fresh);
  EXPECT_EQ(seen, 102u);
  EXPECT_EQ(fresh.Waiting(), platform::kToneLogSlots);
}

TEST(SpeakerAudio, PlaysThroughTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SpeakerAudio audio;
  EXPECT_TRUE(audio.Playing());
  auto speaker = std::make_unique<platform::SpeakerState>();
  speaker->log[0] = platform::ToneRecord{880, 60000, 0};
  speaker->tone_count.store(1);
  audio.Update(*speaker);  // a minute-long tone; the device is closed in the middle of it
  EXPECT_TRUE(audio.Playing());
}

}  // namespace
}  // namespace pc
