/*
 * Turns a key event into the BIOS shift-state byte and a word for the key ring. TypePcKey loads
 * the byte, has TranslatePcKey work out the outcome on a copy of the held modifiers, swaps the new
 * byte in, and only then types the word or passes on the break. Programs may change the byte at
 * the same time, so it is replaced here by compare-and-exchange. The caller keeps one
 * HeldModifiers across events, since it carries the keys still down.
 */
#include "pc/pc_keyboard.h"

#include "pc/host_input.h"
#include "platform/bios/keyboard.h"

namespace pc {
namespace {

constexpr uint8_t kHeldBits =
    platform::kShiftRight | platform::kShiftLeft | platform::kShiftCtrl | platform::kShiftAlt;

// Sets or clears the held flag of a modifier key; false for any other key.
bool TrackModifier(PcKey key, bool down, HeldModifiers& held) {
  switch (key) {
    case PcKey::kLeftShift:
      held.left_shift = down;
      return true;
    case PcKey::kRightShift:
      held.right_shift = down;
      return true;
    case PcKey::kCtrl:
      held.left_ctrl = down;
      return true;
    case PcKey::kRightCtrl:
      held.right_ctrl = down;
      return true;
    case PcKey::kAlt:
      held.left_alt = down;
      return true;
    case PcKey::kRightAlt:
      held.right_alt = down;
      return true;
    default:
      return false;
  }
}

}  // namespace

uint8_t HeldModifiers::Bits() const {
  uint8_t bits = 0;
  if (right_shift) bits |= platform::kShiftRight;
  if (left_shift) bits |= platform::kShiftLeft;
  if (Ctrl()) bits |= platform::kShiftCtrl;
  if (Alt()) bits |= platform::kShiftAlt;
  return bits;
}

KeyOutcome TranslatePcKey(const PcKeyEvent& event, HeldModifiers& held, uint8_t shift_state) {
  KeyOutcome outcome;
  const bool is_modifier = TrackModifier(event.key, event.down, held);
  // Bits 0 to 3 are rebuilt from the held keys and the rest kept: 4Fh with nothing held becomes
  // 40h. This comes before the returns below, so key releases update the byte too.
  outcome.shift_state = static_cast<uint8_t>((shift_state & ~kHeldBits) | held.Bits());
  if (is_modifier || !event.down) return outcome;

  if (held.Ctrl() && (event.key == PcKey::kPause || event.key == PcKey::kScrollLock)) {
    if (!event.repeat) {  // once per press; Scroll Lock stays as it is
      outcome.word = kCtrlBreakWord;
      outcome.ctrl_break = true;
    }
    return outcome;
  }
  if (event.key == PcKey::kNone || event.key == PcKey::kPause) return outcome;

  // The BIOS flips a lock once per press, however long the key is held; Insert likewise.
  const bool toggles = event.key == PcKey::kCapsLock || event.key == PcKey::kNumLock ||
                       event.key == PcKey::kScrollLock || event.key == PcKey::kInsert;
  if (event.repeat && toggles) return outcome;

  const KeyPress press = PressKey(event.key, outcome.shift_state);
  outcome.word = press.word;
  outcome.shift_state = press.shift_state;
  return outcome;
}

bool IsAltEnter(const PcKeyEvent& event, const HeldModifiers& held) {
  return event.down && (event.key == PcKey::kEnter || event.key == PcKey::kPadEnter) && held.Alt();
}

KeyOutcome TypePcKey(platform::PcMemory& pc, const PcKeyEvent& event, HeldModifiers& held) {
  uint8_t state = pc.keyboard.shift_state.load(std::memory_order_acquire);
  HeldModifiers after;
  KeyOutcome outcome;
  // A failed exchange reloads `state`, and the event is translated again from the untouched
  // `held`, so a lock key flips its bit in the latest byte.
  do {
    after = held;
    outcome = TranslatePcKey(event, after, state);
  } while (!pc.keyboard.shift_state.compare_exchange_weak(state, outcome.shift_state));
  held = after;
  // Tested first because a Ctrl+Break outcome carries a word too, which would otherwise be typed
  // like an ordinary key's.
  if (outcome.ctrl_break) {
    platform::KeyboardBreakIn(pc.keyboard);
  } else if (outcome.word) {
    TypeKeyWord(pc, *outcome.word);
  }
  return outcome;
}

bool TypeCharacter(platform::PcMemory& pc, uint8_t character) {
  return TypeKeyWord(pc, CharacterWord(character));
}

void SetHeldModifiers(platform::PcMemory& pc, const HeldModifiers& held) {
  uint8_t state = pc.keyboard.shift_state.load(std::memory_order_acquire);
  uint8_t wanted = 0;
  // Worked out again from the reloaded byte after each failure, so that a lock bit a program
  // changes meanwhile survives.
  do {
    wanted = static_cast<uint8_t>((state & ~kHeldBits) | held.Bits());
  } while (!pc.keyboard.shift_state.compare_exchange_weak(state, wanted));
}

}  // namespace pc
