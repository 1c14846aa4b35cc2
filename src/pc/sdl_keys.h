// Host keys as the PC's keyboard: SDL key events become the words a PC/AT BIOS puts in its ring
// and the changes of its shift-state byte.
//
// Keys are taken by their position (SDL scancode), as a PC/AT with a US layout reads them, except
// the letters, which follow the host layout (SDL keycode), so that a letter types the letter
// printed on it. The translation is a pure function of the event, the modifiers held and the
// shift-state byte, so it is tested without SDL events.
//
// Alt+Enter (either Enter key, either Alt) is the host's: it toggles full screen and never reaches
// the PC. LAUNCHR gives it no meaning.
//
// Ctrl+Break is Ctrl with Pause, as on the enhanced keyboard, or with Scroll Lock, where the PC/AT
// keyboard had Break (the BIOS takes both): it makes the word 0000h, and no other key does.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "pc/bios_keys.h"

namespace pc {

// The PC key at a host key's position; kNone for keys a PC/AT does not have.
PcKey PcKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode);

struct SdlKeyEvent {
  SDL_Scancode scancode{SDL_SCANCODE_UNKNOWN};
  SDL_Keycode keycode{SDLK_UNKNOWN};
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
};

// The modifiers SDL reports held (after the window gains focus, when key-up events were missed).
HeldModifiers HeldFromSdl(SDL_Keymod modifiers);

struct KeyOutcome {
  std::optional<uint16_t> word;  // the word for the ring: scan code high, character low
  uint8_t shift_state{0};        // the new shift-state byte
  bool toggle_full_screen{false};
  bool ctrl_break{false};  // the word is Ctrl+Break's: the keys waiting go, as the BIOS has it
};

// One key event. `shift_state` is the byte as it stands in the PC now (a program may have set Num
// Lock): its toggles are kept or flipped, its bits 0 to 3 replaced by what `held` holds after the
// event. `held` is updated.
KeyOutcome TranslateSdlKey(const SdlKeyEvent& event, HeldModifiers& held, uint8_t shift_state);

}  // namespace pc
