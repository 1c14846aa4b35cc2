// The PC's real-time clock and the random number generator seeded from it.
#pragma once

#include <cstdint>

namespace platform {

struct DosDate {
  int year{1980};
  int month{1};
  int day{1};
  int weekday{0};  // 0 = Sunday
};

struct DosTime {
  int hour{0};
  int minute{0};
  int second{0};
  int hundredths{0};
};

// Milliseconds since 1970-01-01 00:00 of the PC's local time.
int64_t PcNowMs();
// Seconds since midnight, with hundredths (the resolution DOS keeps).
double ClockSeconds();
DosDate ClockDate();
DosTime ClockTime();
// Set the PC's date or time by moving the clock offset; false for an impossible value.
bool ClockSetDate(int year, int month, int day);
bool ClockSetTime(int hour, int minute, int second);
// Starts the PC's clock at a moment (lnrpc --clock); it runs on from there.
void ClockStartAt(int year, int month, int day, int hour, int minute, int second);

// Uniform random numbers in [0, 1).
void RandomSeed(uint32_t seed);
void RandomSeedFromClock();
double RandomUniform();

// Waits about `ms` milliseconds of host time (also lets the PC's clock run on).
void SleepMs(int ms);

}  // namespace platform
