// BIOS keyboard services over the PC's key ring.
//
// The ring and its two indices sit behind the keyboard spin lock, because the PC stores typed keys
// while a program takes them out. Indices read from shared memory are reduced into the ring before
// use, so a garbled block can never index past it.
#include "platform/bios_keyboard.h"

#include <chrono>
#include <thread>

#include "platform/pc.h"
#include "platform/spin_lock.h"

namespace platform {
namespace {

// A program that polls and finds nothing this many times in a row is idle: from then on each
// empty poll sleeps briefly, so an idle program costs next to no processor time while a burst of
// keys, which resets the count, is taken at full speed.
constexpr int kBusyEmptyPolls = 8;
constexpr auto kIdleNap = std::chrono::milliseconds(1);

thread_local int t_empty_polls = 0;

int Slot(uint8_t index) {
  return index % kKeyRingSlots;
}

KeyStroke FromWord(uint16_t word) {
  KeyStroke key;
  key.character = static_cast<uint8_t>(word & 0xFF);
  key.scan = static_cast<uint8_t>(word >> 8);
  return key;
}

void NoteEmptyPoll() {
  if (t_empty_polls < kBusyEmptyPolls) {
    ++t_empty_polls;
  } else {
    std::this_thread::sleep_for(kIdleNap);
  }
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
    NoteEmptyPoll();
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
  SpinLockGuard guard(keyboard.lock);
  const int tail = Slot(keyboard.tail);
  const int next = (tail + 1) % kKeyRingSlots;
  if (next == Slot(keyboard.head)) return false;  // 15 keys waiting: the ring is full
  keyboard.ring[tail] = static_cast<uint16_t>(key.scan << 8 | key.character);
  keyboard.tail = static_cast<uint8_t>(next);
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
