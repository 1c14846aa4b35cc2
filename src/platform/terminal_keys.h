// BIOS keystrokes as the keys of the host terminal the PC's console emulates.
#pragma once

#include <vterm_keycodes.h>

#include <cstdint>

#include "platform/bios_keyboard.h"

namespace platform {

// One key for the terminal: a named key (arrows, editing keys, function keys, Enter, Tab,
// Backspace, Esc) or a character, with the modifiers it was typed with. The terminal turns it
// into the bytes its type defines, in the modes the program has set (cursor keys in application
// mode send ESC O A, say).
struct TerminalKeyPress {
  enum class Kind : uint8_t { kNone, kKey, kCharacter };
  Kind kind{Kind::kNone};
  VTermKey key{VTERM_KEY_NONE};  // kKey
  uint32_t character{0};         // kCharacter: a Unicode code point (control codes included)
  VTermModifier modifiers{VTERM_MOD_NONE};
};

// What a keystroke from the BIOS ring is for the terminal. Ctrl+letter arrives as its control
// code and passes as that byte (Ctrl+C is the interrupt character); Alt+letter arrives as 0 and
// the letter's scan code and goes as the letter with Alt (ESC and the letter); Backspace is DEL,
// Ctrl+Backspace BS. Keys a terminal has no sequence for (the keypad's 5) are kNone.
TerminalKeyPress TerminalKeyOf(KeyStroke stroke);

}  // namespace platform
