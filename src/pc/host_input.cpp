#include "pc/host_input.h"

#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"

namespace pc {

bool TypeKeyWord(platform::PcMemory& pc, uint16_t word) {
  platform::KeyStroke key;
  key.character = static_cast<uint8_t>(word & 0xFF);
  key.scan = static_cast<uint8_t>(word >> 8);
  return platform::KeyboardStoreIn(pc.keyboard, key);
}

void MovePointerTo(platform::PcMemory& pc, int x, int y) {
  platform::MouseMoveTo(pc.mouse, x, y);
}

}  // namespace pc
