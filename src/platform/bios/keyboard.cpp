// BIOS keyboard services over the PC's key ring.
//
// The ring and its two indices sit behind the keyboard spin lock, because the PC stores typed keys
// while a program takes them out. Indices read from shared memory are reduced into the ring before
// use, so a garbled block can never index past it.
#include "platform/bios/keyboard.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/core/pc.h"
#include "platform/core/spin_lock.h"

namespace platform {
namespace {

// A program that polls and finds nothing several times in a row is idle: from then on each empty
// poll naps, so an idle program costs next to no processor time, while a burst of keys, which
// resets the count, is taken at full speed. The nap waits on the ring's store count from the value
// seen before the ring was found empty, and storing a key wakes it, so a key typed at any moment is
// taken at once; the nap's length only bounds how late the program's other polls (mouse, clock)
// come round. Naps lengthen once the program has been idle for a while, and again once the picture
// has also stood still for a few naps: a program that animates the screen between its polls (a
// screen saver) keeps its pace, while one that only waits (a menu whose clock changes the picture
// once a second) wakes seldom; mouse buttons wake it at once.
constexpr int kBusyEmptyPolls = 8;
constexpr int kShortNapPolls = 100;
constexpr int kStillNaps = 3;
constexpr long kShortNapNs = 1'000'000;
constexpr long kLongNapNs = 4'000'000;
constexpr long kStillNapNs = 20'000'000;

thread_local int t_empty_polls = 0;
thread_local int t_still_naps = 0;
thread_local uint32_t t_generation = 0;

uint32_t* FutexWord(std::atomic<uint32_t>& word) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return reinterpret_cast<uint32_t*>(&word);
}

// Sleeps up to `ns`, or until a key is stored after the count `seen`. The futex is not
// process-private: the ring lives in memory shared with the PC.
void Nap(KeyboardState& keyboard, uint32_t seen, long ns) {
  timespec timeout{0, ns};
  syscall(SYS_futex, FutexWord(keyboard.stored), FUTEX_WAIT, seen, &timeout, nullptr, 0);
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

// A program waiting for a key found none: counted, and told to whoever waits for that.
void NoteEmptyLook(KeyboardState& keyboard) {
  keyboard.empty_looks.fetch_add(1, std::memory_order_seq_cst);
  if (keyboard.look_watchers.load(std::memory_order_seq_cst) != 0) {
    syscall(SYS_futex, FutexWord(keyboard.empty_looks), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
  }
}

void NoteEmptyPoll(KeyboardState& keyboard, uint32_t seen) {
  NoteEmptyLook(keyboard);
  if (t_empty_polls < kShortNapPolls) ++t_empty_polls;
  if (t_empty_polls <= kBusyEmptyPolls) return;
  const uint32_t generation = Pc().video.generation.load(std::memory_order_acquire);
  if (generation != t_generation) {
    t_generation = generation;
    t_still_naps = 0;
  } else if (t_still_naps < kStillNaps) {
    ++t_still_naps;
  }
  long ns = kShortNapNs;
  if (t_empty_polls >= kShortNapPolls) ns = t_still_naps >= kStillNaps ? kStillNapNs : kLongNapNs;
  Nap(keyboard, seen, ns);
}

// Takes (or only looks at) the key at the head of the ring; `idle` counts an empty look as a
// program idling on the keyboard.
bool TakeHead(KeyStroke& key, bool remove, bool idle) {
  KeyboardState& keyboard = Pc().keyboard;
  const uint32_t seen = keyboard.stored.load(std::memory_order_acquire);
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
  } else if (idle) {
    NoteEmptyPoll(keyboard, seen);
  }
  return found;
}

}  // namespace

bool KeyboardRead(KeyStroke& key) {
  return TakeHead(key, true, true);
}

bool KeyboardPeek(KeyStroke& key) {
  return TakeHead(key, false, true);
}

bool KeyboardReadNow(KeyStroke& key) {
  return TakeHead(key, true, false);
}

bool KeyboardPeekNow(KeyStroke& key) {
  return TakeHead(key, false, false);
}

bool KeyboardStore(KeyStroke key) {
  return KeyboardStoreIn(Pc().keyboard, key);
}

bool KeyboardStoreIn(KeyboardState& keyboard, KeyStroke key) {
  {
    SpinLockGuard guard(keyboard.lock);
    const int tail = Slot(keyboard.tail);
    const int next = (tail + 1) % kKeyRingSlots;
    if (next == Slot(keyboard.head)) return false;  // 15 keys waiting: the ring is full
    keyboard.ring[tail] = static_cast<uint16_t>(key.scan << 8 | key.character);
    keyboard.tail = static_cast<uint8_t>(next);
  }
  KeyboardNoteStored(keyboard);
  return true;
}

bool KeyboardFullIn(KeyboardState& keyboard) {
  SpinLockGuard guard(keyboard.lock);
  return (Slot(keyboard.tail) + 1) % kKeyRingSlots == Slot(keyboard.head);
}

void KeyboardBreakIn(KeyboardState& keyboard) {
  {
    SpinLockGuard guard(keyboard.lock);
    const int head = Slot(keyboard.tail);
    keyboard.ring[head] = 0x0000;
    keyboard.head = static_cast<uint8_t>(head);
    keyboard.tail = static_cast<uint8_t>((head + 1) % kKeyRingSlots);
  }
  KeyboardNoteStored(keyboard);
}

int KeyboardPutBack(const KeyStroke* keys, int count) {
  KeyboardState& keyboard = Pc().keyboard;
  int put = 0;
  {
    SpinLockGuard guard(keyboard.lock);
    put = std::clamp(count, 0, kKeyRingCapacity);
    // The ring keeps the oldest keys, as a full one refuses the newest: keys typed later that no
    // longer fit behind those put back are dropped from its end.
    int waiting = (Slot(keyboard.tail) - Slot(keyboard.head) + kKeyRingSlots) % kKeyRingSlots;
    for (; waiting > kKeyRingCapacity - put; --waiting) {
      keyboard.tail =
          static_cast<uint8_t>((Slot(keyboard.tail) + kKeyRingSlots - 1) % kKeyRingSlots);
    }
    // The last key first, each one slot before the head.
    for (int i = put - 1; i >= 0; --i) {
      const int head = (Slot(keyboard.head) + kKeyRingSlots - 1) % kKeyRingSlots;
      keyboard.ring[head] = static_cast<uint16_t>(keys[i].scan << 8 | keys[i].character);
      keyboard.head = static_cast<uint8_t>(head);
    }
  }
  if (put > 0) KeyboardNoteStored(keyboard);
  return put;
}

void KeyboardDiscard() {
  KeyboardState& keyboard = Pc().keyboard;
  SpinLockGuard guard(keyboard.lock);
  keyboard.head = static_cast<uint8_t>(Slot(keyboard.tail));
  keyboard.tail = keyboard.head;
}

int KeyboardWaiting() {
  return KeyboardWaitingIn(Pc().keyboard);
}

int KeyboardWaitingIn(KeyboardState& keyboard) {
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

bool KeyboardWaitForKey(int timeout_ms) {
  KeyboardState& keyboard = Pc().keyboard;
  const uint32_t seen = keyboard.stored.load(std::memory_order_acquire);
  if (KeyboardWaiting() > 0) return true;
  // Counted asleep before the look is told, so that whoever the look wakes sees the sleep.
  keyboard.key_sleepers.fetch_add(1, std::memory_order_seq_cst);
  NoteEmptyLook(keyboard);
  timeout_ms = timeout_ms < 0 ? 0 : timeout_ms;
  timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1'000'000};
  syscall(SYS_futex, FutexWord(keyboard.stored), FUTEX_WAIT, seen, &timeout, nullptr, 0);
  keyboard.key_sleepers.fetch_sub(1, std::memory_order_seq_cst);
  return KeyboardWaiting() > 0;
}

void KeyboardWakeWaiters(KeyboardState& keyboard) {
  syscall(SYS_futex, FutexWord(keyboard.stored), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

void KeyboardNoteStored(KeyboardState& keyboard) {
  keyboard.stored.fetch_add(1, std::memory_order_acq_rel);
  syscall(SYS_futex, FutexWord(keyboard.stored), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

KeyStoreWatcher::KeyStoreWatcher() : CountWatcher(Pc().keyboard.stored) {}

}  // namespace platform
