// Host keys as the PC's keyboard: SDL key events become PC key events for the keyboard's one way
// in (pc_keyboard.h).
//
// Keys are taken by their position (SDL scancode), as a PC/AT with a US layout reads them, except
// the letters, which follow the host layout (SDL keycode), so that a letter types the letter
// printed on it. The translation is a pure function of the event, the modifiers held and the
// shift-state byte, so it is tested without SDL events.
//
// Alt+Enter (either Enter key, either Alt) is the host's: it toggles full screen and never reaches
// the PC. LAUNCHR gives it no meaning.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

#include "pc/pc_keyboard.h"
#include "platform/core/pc_memory.h"

namespace pc {

// The PC key at a host key's position; kNone for keys a PC/AT does not have.
PcKey PcKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode);

struct SdlKeyEvent {
  SDL_Scancode scancode{SDL_SCANCODE_UNKNOWN};
  SDL_Keycode keycode{SDLK_UNKNOWN};
  bool down{true};
  bool repeat{false};  // an auto-repeated press while the key is held
};

// The PC key event a host key event is.
PcKeyEvent PcKeyEventFromSdl(const SdlKeyEvent& event);

// The modifiers SDL reports held (after the window gains focus, when key-up events were missed).
HeldModifiers HeldFromSdl(SDL_Keymod modifiers);

struct WindowKeyOutcome : KeyOutcome {
  bool toggle_full_screen{false};
};

// One host key event as the window takes it: Alt+Enter for itself, every other key for the PC
// (TranslatePcKey, whose `held` and `shift_state` these are).
WindowKeyOutcome TranslateSdlKey(const SdlKeyEvent& event, HeldModifiers& held,
                                 uint8_t shift_state);
// The same, typed into the PC (TypePcKey).
WindowKeyOutcome TypeSdlKey(platform::PcMemory& pc, const SdlKeyEvent& event, HeldModifiers& held);

}  // namespace pc
