/*
 * Lets presenters sleep on several counters at once by futex. A presenter takes the counts with
 * PcChangesNow, looks at the PC, and passes them to WaitForPcChange, which sleeps only while the
 * watched counters still hold those values. WakePcLoop ends such a wait by raising a counter of
 * its own.
 */
#include "pc/pc_wake.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace pc {
namespace {

std::atomic<uint32_t> g_wakes{0};
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
static_assert(std::atomic<uint32_t>::is_always_lock_free);

uint32_t* Word(std::atomic<uint32_t>& word) {
  return reinterpret_cast<uint32_t*>(&word);
}

}  // namespace

void WakePcLoop() {
  // The count goes up before the wake, so a thread just about to sleep finds it changed and does
  // not miss the call.
  g_wakes.fetch_add(1, std::memory_order_seq_cst);
  syscall(SYS_futex, Word(g_wakes), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

uint32_t PcLoopWakes() {
  return g_wakes.load(std::memory_order_seq_cst);
}

std::atomic<uint32_t>& PcLoopWakeWord() {
  return g_wakes;
}

PcChanges PcChangesNow(const platform::PcMemory& pc, uint32_t wakes) {
  PcChanges now;
  now.generation = pc.video.generation.load(std::memory_order_seq_cst);
  now.tones = pc.speaker.tone_count.load(std::memory_order_seq_cst);
  // Taken from the caller rather than read here, so a wake since the caller's own reading still
  // ends the wait.
  now.wakes = wakes;
  now.empty_looks = pc.keyboard.empty_looks.load(std::memory_order_seq_cst);
  return now;
}

void WaitForPcChange(platform::PcMemory& pc, const PcChanges& seen, int timeout_ms, PcWatch watch) {
  if (timeout_ms == 0) return;
  platform::VideoState& video = pc.video;
  platform::KeyboardState& keyboard = pc.keyboard;
  // From now on writers wake this thread; a change made before is seen by the kernel's compare.
  video.watchers.fetch_add(1, std::memory_order_seq_cst);
  if (watch.empty_looks) keyboard.look_watchers.fetch_add(1, std::memory_order_seq_cst);
  futex_waitv words[4] = {};
  unsigned count = 0;
  auto add = [&](std::atomic<uint32_t>& word, uint32_t value, uint32_t flags) {
    words[count].val = value;
    words[count].uaddr = reinterpret_cast<uintptr_t>(&word);
    words[count].flags = FUTEX_32 | flags;
    ++count;
  };
  add(pc.speaker.tone_count, seen.tones, 0);
  // Private to match FUTEX_WAKE_PRIVATE in WakePcLoop; the words in PcMemory go without the flag,
  // which lets wakes from other processes reach them.
  add(g_wakes, seen.wakes, FUTEX_PRIVATE_FLAG);
  if (watch.picture) add(video.generation, seen.generation, 0);
  if (watch.empty_looks) add(keyboard.empty_looks, seen.empty_looks, 0);
  timespec until{};
  if (timeout_ms > 0) {
    // The vectored wait takes an absolute deadline: 1500 ms from 10.7 s gives 11 s and
    // 1,200,000,000 ns, carried to 12.2 s.
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += timeout_ms / 1000;
    until.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1'000'000;
    if (until.tv_nsec >= 1'000'000'000) {
      until.tv_sec += 1;
      until.tv_nsec -= 1'000'000'000;
    }
  }
  const long result =
      syscall(SYS_futex_waitv, words, count, 0, timeout_ms > 0 ? &until : nullptr, CLOCK_MONOTONIC);
  if (result < 0 && errno == ENOSYS) {
    // A kernel without the vectored wait: the picture alone, for a short while at most.
    timespec tick{0, 5'000'000};
    // This timeout is relative, and a wait without limit also ends after 5 ms here, so callers
    // must expect a return with nothing changed.
    if (timeout_ms > 0 && timeout_ms < 5) tick.tv_nsec = timeout_ms * 1'000'000L;
    if (watch.picture) {
      syscall(SYS_futex, Word(video.generation), FUTEX_WAIT, seen.generation, &tick, nullptr, 0);
    } else {
      nanosleep(&tick, nullptr);
    }
  }
  if (watch.empty_looks) keyboard.look_watchers.fetch_sub(1, std::memory_order_seq_cst);
  video.watchers.fetch_sub(1, std::memory_order_seq_cst);
}

}  // namespace pc
