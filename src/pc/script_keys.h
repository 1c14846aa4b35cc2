// The script's keys as the PC's keyboard: a key of `type` and the modifiers of `hold` and
// `release` become key events for the keyboard's one way in (pc_keyboard.h).
#pragma once

#include <cstdint>
#include <vector>

#include "pc/pc_keyboard.h"
#include "pc/script.h"

namespace pc {

// The modifier keys shift-state bits name (kShiftLeft is the left Shift key, kShiftCtrl and
// kShiftAlt the left Ctrl and Alt), pressed (`down`) or let go.
std::vector<PcKeyEvent> ModifierEvents(uint8_t shift_bits, bool down);

// The key events one typed key makes while `held` is held: the modifiers it names (Shift for a
// character that needs it) pressed where not held already, the key pressed and let go, and those
// modifiers let go again. Empty for a character to type as it is (TypeCharacter): one typed with
// nothing held, or one no key types.
std::vector<PcKeyEvent> ScriptKeyEvents(const ScriptKey& key, const HeldModifiers& held);

// Whether the events put a word in the ring (translated against a copy of `held` and `state`).
bool EventsMakeAWord(const std::vector<PcKeyEvent>& events, HeldModifiers held, uint8_t state);

}  // namespace pc
