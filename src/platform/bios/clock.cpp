// The PC's real-time clock: the host's local time plus an offset, or a frozen moment.
#include "platform/bios/clock.h"

#include <time.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/civil_date.h"
#include "platform/core/pc.h"

namespace platform {
namespace {

// DOS keeps dates from 1980 to 2099.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2099;

std::mt19937 g_random;  // default seed until RandomSeed is called

// Shifts the host's wall clock by the local zone's offset, so that plain day arithmetic on the
// result gives local dates and times. If localtime_r fails the offset stays 0 and the result is
// UTC.
int64_t HostLocalMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  int64_t zone_offset_s = 0;
  if (localtime_r(&seconds, &local) != nullptr) zone_offset_s = local.tm_gmtoff;
  return (static_cast<int64_t>(now.tv_sec) + zone_offset_s) * 1000 + now.tv_nsec / 1'000'000;
}

// The day is checked against the length of that month in that year: 29 February passes for 2024
// but not for 2023.
bool ValidDate(int year, int month, int day) {
  return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= DaysInMonth(year, month);
}

bool ValidTime(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Makes the clock read `target_ms` now: a frozen clock moves its moment, a running one its offset.
void MoveClockTo(int64_t target_ms, int64_t now_ms) {
  ClockState& clock = Pc().clock;
  if (clock.frozen.load(std::memory_order_acquire) != 0) {
    clock.frozen_ms.store(target_ms, std::memory_order_release);
  } else {
    // Adding the difference, instead of storing a new offset, keeps the time that has passed since
    // `now_ms` was read.
    clock.offset_ms.fetch_add(target_ms - now_ms, std::memory_order_acq_rel);
  }
}

}  // namespace

int64_t PcNowMs() {
  const ClockState& clock = Pc().clock;
  if (clock.frozen.load(std::memory_order_acquire) != 0) {
    return clock.frozen_ms.load(std::memory_order_acquire);
  }
  return HostLocalMs() + clock.offset_ms.load(std::memory_order_acquire);
}

double ClockSeconds() {
  // Dividing as an integer drops the odd milliseconds: 12,345 ms after midnight gives 1234 and so
  // 12.34.
  const int64_t hundredths = FloorMod(PcNowMs(), kMsPerDay) / 10;
  return static_cast<double>(hundredths) / 100.0;
}

DosDate ClockDate() {
  // Floor division puts a moment before 1970 on the right day: -1 ms is day -1, not day 0.
  const int64_t days = FloorDiv(PcNowMs(), kMsPerDay);
  const CivilDate civil = CivilFromDays(days);
  DosDate date;
  date.year = civil.year;
  date.month = civil.month;
  date.day = civil.day;
  date.weekday = WeekdayFromDays(days);
  return date;
}

DosTime ClockTime() {
  // One reading serves all four fields, so they belong to the same moment: 45,296,789 ms gives
  // 12:34:56.78.
  const int64_t ms = FloorMod(PcNowMs(), kMsPerDay);
  DosTime time;
  time.hour = static_cast<int>(ms / 3'600'000);
  time.minute = static_cast<int>(ms / 60'000 % 60);
  time.second = static_cast<int>(ms / 1000 % 60);
  time.hundredths = static_cast<int>(ms % 1000 / 10);
  return time;
}

bool ClockSetDate(int year, int month, int day) {
  if (!ValidDate(year, month, day)) return false;
  const int64_t now = PcNowMs();
  // The time of day is carried over, and the same `now` is the base of the shift, so only whole
  // days are added or removed.
  MoveClockTo(DaysFromCivil(year, month, day) * kMsPerDay + FloorMod(now, kMsPerDay), now);
  return true;
}

bool ClockSetTime(int hour, int minute, int second) {
  if (!ValidTime(hour, minute, second)) return false;
  const int64_t now = PcNowMs();
  const int64_t midnight = FloorDiv(now, kMsPerDay) * kMsPerDay;
  // The milliseconds of `now` are not carried over: the clock lands on the start of the given
  // second, on the same date.
  MoveClockTo(midnight + ((hour * 60LL + minute) * 60 + second) * 1000, now);
  return true;
}

// An impossible date or time is ignored and leaves the clock as it was.
void ClockStartAt(int year, int month, int day, int hour, int minute, int second) {
  if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second)) return;
  ClockState& clock = Pc().clock;
  const int64_t target =
      DaysFromCivil(year, month, day) * kMsPerDay + ((hour * 60LL + minute) * 60 + second) * 1000;
  // Unlike the setters above, this releases a frozen clock, and it replaces the offset outright,
  // so earlier changes to it do not count.
  clock.frozen.store(0, std::memory_order_release);
  clock.offset_ms.store(target - HostLocalMs(), std::memory_order_release);
}

void RandomSeed(uint32_t seed) {
  g_random.seed(seed);
}

void RandomSeedFromClock() {
  // The cast keeps the low 32 bits of the milliseconds. A frozen clock gives the same seed, and so
  // the same sequence, each time.
  RandomSeed(static_cast<uint32_t>(PcNowMs()));
}

double RandomUniform() {
  // 53 random bits, the precision of a double, from two 32-bit draws.
  const uint64_t high = g_random() >> 5;  // 27 bits
  const uint64_t low = g_random() >> 6;   // 26 bits
  // The joined integer stays below 2^53 and is scaled by 2^-53, so the result can be 0 but never
  // reaches 1.
  return static_cast<double>(high << 26 | low) * (1.0 / 9007199254740992.0);
}

void SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
