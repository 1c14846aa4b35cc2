/*
 * Expands script keystrokes into key presses and releases, and tests on copied state whether such
 * events would yield a word. ScriptKeyEvents wraps a key in the modifiers it lacks, using
 * ModifierEvents for both ends.
 */
#include "pc/script_keys.h"

#include "platform/core/pc_memory.h"

namespace pc {
namespace {

struct ModifierKey {
  uint8_t bit;
  PcKey key;
};

constexpr ModifierKey kModifierKeys[] = {
    {platform::kShiftRight, PcKey::kRightShift},
    {platform::kShiftLeft, PcKey::kLeftShift},
    {platform::kShiftCtrl, PcKey::kCtrl},
    {platform::kShiftAlt, PcKey::kAlt},
};

}  // namespace

std::vector<PcKeyEvent> ModifierEvents(uint8_t shift_bits, bool down) {
  std::vector<PcKeyEvent> events;
  for (const ModifierKey& m : kModifierKeys) {
    if ((shift_bits & m.bit) != 0) events.push_back(PcKeyEvent{m.key, down});
  }
  return events;
}

std::vector<PcKeyEvent> ScriptKeyEvents(const ScriptKey& key, const HeldModifiers& held) {
  // A named key goes on even with nothing held; only a plain character is left to the caller.
  if (!key.named && held.Bits() == 0) return {};
  PcKey pc_key = key.key;
  uint8_t modifiers = key.modifiers;
  if (!key.named) {
    // A character typed while shift keys are held: its key, with Shift if it needs it.
    const uint16_t plain = CharacterWord(key.character);
    pc_key = static_cast<PcKey>(plain >> 8);
    if (pc_key == PcKey::kNone) return {};
    const BiosKeyEntry* entry = FindBiosKey(pc_key);
    // The key's unshifted word differs from the wanted one, as for 'A' against 'a', so Shift is
    // added.
    if (entry != nullptr && entry->normal != plain) modifiers |= platform::kShiftLeft;
  }
  // Modifiers already held are left out, or the releases below would end the script's `hold`.
  const uint8_t pressed = static_cast<uint8_t>(modifiers & ~held.Bits());
  std::vector<PcKeyEvent> events = ModifierEvents(pressed, true);
  events.push_back(PcKeyEvent{pc_key, true});
  events.push_back(PcKeyEvent{pc_key, false});
  for (const PcKeyEvent& up : ModifierEvents(pressed, false)) events.push_back(up);
  return events;
}

bool EventsMakeAWord(const std::vector<PcKeyEvent>& events, HeldModifiers held, uint8_t state) {
  bool word = false;
  for (const PcKeyEvent& event : events) {
    const KeyOutcome outcome = TranslatePcKey(event, held, state);
    word = word || outcome.word.has_value();
    // Each event must see the shift state the one before it left.
    state = outcome.shift_state;
  }
  return word;
}

}  // namespace pc
