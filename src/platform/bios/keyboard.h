// BIOS keyboard services (interrupt 16h) over the PC's key ring.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/count_watcher.h"
#include "platform/core/pc_memory.h"

namespace platform {

struct KeyStroke {
  uint8_t character{0};  // 0 for an extended key
  uint8_t scan{0};
};

// Ctrl+C, or Ctrl+Break (the word 0000h): the keys with which a user asks DOS to stop a command.
inline bool IsBreakKey(const KeyStroke& key) {
  return key.character == 3 || (key.character == 0 && key.scan == 0);
}

// Takes the next key without waiting; false when none is waiting. After finding nothing it may
// yield the processor briefly, so that a program polling in a loop does not burn a core. Finding
// nothing counts as the program waiting for a key (KeyboardState::empty_looks).
bool KeyboardRead(KeyStroke& key);
bool KeyboardPeek(KeyStroke& key);
// The same, never yielding: for checks made between two pieces of work (Ctrl+C between batch
// lines, keys handed on to a child), which are not a program idling on the keyboard.
bool KeyboardReadNow(KeyStroke& key);
bool KeyboardPeekNow(KeyStroke& key);
// Function 05h: stores a keystroke at the end of the ring; false (refused) when the ring is full.
bool KeyboardStore(KeyStroke key);
// The same for the ring of a given block: the PC's own presenters type into the block they show,
// which need not be the one this process works on.
bool KeyboardStoreIn(KeyboardState& keyboard, KeyStroke key);
// Whether the ring of `keyboard` has no room for another key.
bool KeyboardFullIn(KeyboardState& keyboard);
// Number of keys in the ring of `keyboard`.
int KeyboardWaitingIn(KeyboardState& keyboard);
// Ctrl+Break as the BIOS takes it into the ring of `keyboard`: the keys waiting are thrown away and
// the word 0000h stored in their place, which a program reading keys takes as Ctrl+Break.
void KeyboardBreakIn(KeyboardState& keyboard);
// Puts keys back at the head of the ring, in order, ahead of those waiting: keys a program was
// given but never took, for whatever reads the keyboard next. The ring keeps the oldest 15 keys,
// so waiting keys that no longer fit are dropped from its end; returns how many were put back.
int KeyboardPutBack(const KeyStroke* keys, int count);
void KeyboardDiscard();        // throws away every waiting key
int KeyboardWaiting();         // number of keys in the ring
uint8_t KeyboardShiftState();  // function 02h
void KeyboardSetNumLock(bool on);

// Sleeps until a key is stored in the ring, or the PC wakes the programs waiting on it, at most
// `timeout_ms`; true when a key is waiting. For a program that has nothing to do but wait for a
// key. Finding none counts as a look at the empty ring, as for KeyboardRead.
bool KeyboardWaitForKey(int timeout_ms);

// Tells whoever waits on the ring of `keyboard` that a key has just been stored in it.
void KeyboardNoteStored(KeyboardState& keyboard);
// Wakes whoever waits on the ring without storing a key: a mouse button changed, or the PC is
// switching off; they look at what they wait for again.
void KeyboardWakeWaiters(KeyboardState& keyboard);

// A descriptor that becomes readable when a key is stored in the PC's ring after the object was
// made, for a poll set.
class KeyStoreWatcher : public CountWatcher {
 public:
  KeyStoreWatcher();
};

}  // namespace platform
