// BIOS keyboard services over the PC's key ring.
//
// The ring and its two indices sit behind the keyboard spin lock, because the PC stores typed keys
// while a program takes them out. Indices read from shared memory are reduced into the ring before
// use, so a garbled block can never index past it.
#include "platform/bios_keyboard.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/pc.h"
#include "platform/spin_lock.h"

namespace platform {
namespace {

// A program that polls and finds nothing several times in a row is idle: from then on each empty
// poll naps, so an idle program costs next to no processor time, while a burst of keys, which
// resets the count, is taken at full speed. The nap waits on the ring's lock word, and storing a
// key wakes it, so a key typed during a nap is taken at once; the nap's length only bounds how
// late the program's other polls (mouse, clock) come round; a key stored in the instant between
// the empty look and the start of the nap waits out that one nap. Naps lengthen once the program
// has been idle for a while.
constexpr int kBusyEmptyPolls = 8;
constexpr int kShortNapPolls = 100;
constexpr long kShortNapNs = 1'000'000;
constexpr long kLongNapNs = 4'000'000;

thread_local int t_empty_polls = 0;

uint32_t* FutexWord(std::atomic<uint32_t>& word) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return reinterpret_cast<uint32_t*>(&word);
}

// Sleeps up to `ns`, or until a key is stored. The futex is not process-private: the ring lives in
// memory shared with the PC.
void Nap(KeyboardState& keyboard, long ns) {
  timespec timeout{0, ns};
  syscall(SYS_futex, FutexWord(keyboard.lock), FUTEX_WAIT, 0u, &timeout, nullptr, 0);
}

void WakeNappers(KeyboardState& keyboard) {
  syscall(SYS_futex, FutexWord(keyboard.lock), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

int Slot(uint8_t index) {
  return index % kKeyRingSlots;
}

KeyStroke FromWord(uint16_t word) {
  KeyStroke key;
  key.character = static_cast<uint8_t>(word & 0xFF);
  key.scan = static_cast<uint8_t>(word >> 8);
  return key;
}

void NoteEmptyPoll(KeyboardState& keyboard) {
  if (t_empty_polls < kShortNapPolls) ++t_empty_polls;
  if (t_empty_polls <= kBusyEmptyPolls) return;
  Nap(keyboard, t_empty_polls < kShortNapPolls ? kShortNapNs : kLongNapNs);
}

// Takes (or only looks at) the key at the head of the ring.
bool TakeHead(KeyStroke& key, bool remove) {
  KeyboardState& keyboard = Pc().keyboard;
  bool found = false;
  {
    SpinLockGuard guard(keyboard.lock);
    const int head = Slot(keyboard.head);
    if (head != Slot(keyboard.tail)) {
      key = FromWord(keyboard.ring[head]);
      if (remove) keyboard.head = static_cast<uint8_t>((head + 1) % kKeyRingSlots);
      found = true;
    }
  }
  if (found) {
    t_empty_polls = 0;
  } else {
    NoteEmptyPoll(keyboard);
  }
  return found;
}

}  // namespace

bool KeyboardRead(KeyStroke& key) {
  return TakeHead(key, true);
}

bool KeyboardPeek(KeyStroke& key) {
  return TakeHead(key, false);
}

bool KeyboardStore(KeyStroke key) {
  KeyboardState& keyboard = Pc().keyboard;
  {
    SpinLockGuard guard(keyboard.lock);
    const int tail = Slot(keyboard.tail);
    const int next = (tail + 1) % kKeyRingSlots;
    if (next == Slot(keyboard.head)) return false;  // 15 keys waiting: the ring is full
    keyboard.ring[tail] = static_cast<uint16_t>(key.scan << 8 | key.character);
    keyboard.tail = static_cast<uint8_t>(next);
  }
  WakeNappers(keyboard);
  return true;
}

void KeyboardDiscard() {
  KeyboardState& keyboard = Pc().keyboard;
  SpinLockGuard guard(keyboard.lock);
  keyboard.head = static_cast<uint8_t>(Slot(keyboard.tail));
  keyboard.tail = keyboard.head;
}

int KeyboardWaiting() {
  KeyboardState& keyboard = Pc().keyboard;
  SpinLockGuard guard(keyboard.lock);
  return (Slot(keyboard.tail) - Slot(keyboard.head) + kKeyRingSlots) % kKeyRingSlots;
}

uint8_t KeyboardShiftState() {
  return Pc().keyboard.shift_state.load(std::memory_order_acquire);
}

void KeyboardSetNumLock(bool on) {
  std::atomic<uint8_t>& state = Pc().keyboard.shift_state;
  if (on) {
    state.fetch_or(kShiftNumLock, std::memory_order_acq_rel);
  } else {
    state.fetch_and(static_cast<uint8_t>(~kShiftNumLock), std::memory_order_acq_rel);
  }
}

}  // namespace platform
