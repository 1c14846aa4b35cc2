/*
 * Passes host keys and mouse changes to the BIOS layer's state in PcMemory.
 */
#include "pc/host_input.h"

#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"

namespace pc {

bool TypeKeyWord(platform::PcMemory& pc, uint16_t word) {
  platform::KeyStroke key;
  // For example, 0x1C0D splits into character 0x0D and scan 0x1C.
  key.character = static_cast<uint8_t>(word & 0xFF);
  key.scan = static_cast<uint8_t>(word >> 8);
  return platform::KeyboardStoreIn(pc.keyboard, key);
}

void SetMouseButtons(platform::PcMemory& pc, uint16_t buttons) {
  if (pc.mouse.buttons.load() == buttons) return;
  platform::MouseSetButtons(pc.mouse, buttons);
  // Woken only after the buttons are set, so the program finds the new state.
  platform::KeyboardWakeWaiters(pc.keyboard);
}

void MovePointerTo(platform::PcMemory& pc, int x, int y) {
  platform::MouseMoveTo(pc.mouse, x, y);
}

}  // namespace pc
