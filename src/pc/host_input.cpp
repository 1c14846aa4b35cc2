#include "pc/host_input.h"

#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"

namespace pc {

bool TypeKeyWord(platform::PcMemory& pc, uint16_t word) {
  platform::KeyStroke key;
  key.character = static_cast<uint8_t>(word & 0xFF);
  key.scan = static_cast<uint8_t>(word >> 8);
  return platform::KeyboardStoreIn(pc.keyboard, key);
}

KeyOutcome TypeHostKey(platform::PcMemory& pc, const SdlKeyEvent& event, HeldModifiers& held) {
  uint8_t state = pc.keyboard.shift_state.load(std::memory_order_acquire);
  HeldModifiers after;
  KeyOutcome outcome;
  do {
    after = held;
    outcome = TranslateSdlKey(event, after, state);
  } while (!pc.keyboard.shift_state.compare_exchange_weak(state, outcome.shift_state));
  held = after;
  if (outcome.ctrl_break) {
    platform::KeyboardBreakIn(pc.keyboard);
  } else if (outcome.word) {
    TypeKeyWord(pc, *outcome.word);
  }
  return outcome;
}

void SetMouseButtons(platform::PcMemory& pc, uint16_t buttons) {
  if (pc.mouse.buttons.load() == buttons) return;
  platform::MouseSetButtons(pc.mouse, buttons);
  platform::KeyboardWakeWaiters(pc.keyboard);
}

void MovePointerTo(platform::PcMemory& pc, int x, int y) {
  platform::MouseMoveTo(pc.mouse, x, y);
}

}  // namespace pc
