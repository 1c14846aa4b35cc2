// The PC/AT keyboard's one way in: a key pressed or let go, with the modifier keys held, becomes
// the shift-state byte and the word the BIOS puts in its ring. The window, the remote viewers and
// the headless script each translate their own events to PcKeyEvent and call TypePcKey (or, for
// a character that names no key of its own, TypeCharacter).
//
// Ctrl+Break is Ctrl with Pause, as on the enhanced keyboard, or with Scroll Lock, where the PC/AT
// keyboard had Break (the BIOS takes both): it makes the word 0000h, and no other key does.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/bios_keys.h"
#include "platform/core/pc_memory.h"

namespace pc {

struct PcKeyEvent {
  PcKey key{PcKey::kNone};
  bool down{true};
  bool repeat{false};  // an auto-repeated press while the key is held
};

// The modifier keys held now, each side on its own: the BIOS byte has one Ctrl and one Alt bit,
// set while either key is down.
struct HeldModifiers {
  bool left_shift{false};
  bool right_shift{false};
  bool left_ctrl{false};
  bool right_ctrl{false};
  bool left_alt{false};
  bool right_alt{false};
  uint8_t Bits() const;  // bits 0 to 3 of the shift-state byte
  bool Ctrl() const { return left_ctrl || right_ctrl; }
  bool Alt() const { return left_alt || right_alt; }
};

struct KeyOutcome {
  std::optional<uint16_t> word;  // the word for the ring: scan code high, character low
  uint8_t shift_state{0};        // the new shift-state byte
  bool ctrl_break{false};  // the word is Ctrl+Break's: the keys waiting go, as the BIOS has it
};

// One key event. `shift_state` is the byte as it stands in the PC now (a program may have set Num
// Lock): its toggles are kept or flipped, its bits 0 to 3 replaced by what `held` holds after the
// event. `held` is updated. A lock key or Insert held down toggles once, not on every repeat.
KeyOutcome TranslatePcKey(const PcKeyEvent& event, HeldModifiers& held, uint8_t shift_state);

// Whether the event is Enter (either one) pressed with Alt held, which a front end may keep for
// its host (the window's full screen).
bool IsAltEnter(const PcKeyEvent& event, const HeldModifiers& held);

// A key event typed into the PC: the shift-state byte updated and the word stored. A program may
// change the byte (Num Lock) at the same moment: the event is translated against the byte as it
// stands and the result stored only if it still stands so. A word the full ring has no room for
// is lost, as on a real keyboard.
KeyOutcome TypePcKey(platform::PcMemory& pc, const PcKeyEvent& event, HeldModifiers& held);

// A character typed as the US-keyboard key that types it delivers it (CharacterWord), whatever
// the modifiers held; false when the ring is full and the key is lost.
bool TypeCharacter(platform::PcMemory& pc, uint8_t character);

// Puts the shift-state byte's modifier bits to what `held` holds (the host's modifiers after a
// change of focus, when key-up events were missed).
void SetHeldModifiers(platform::PcMemory& pc, const HeldModifiers& held);

}  // namespace pc
