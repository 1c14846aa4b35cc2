// BIOS keystrokes as the keys of the host terminal the PC's console emulates.
#pragma once

#include <vterm_keycodes.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bios/keyboard.h"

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
// code and passes as that byte (Ctrl+C is the interrupt character, and Ctrl+Break, the word 0000h,
// goes as Ctrl+C too); Alt+letter arrives as 0 and the letter's scan code and goes as the letter
// with Alt (ESC and the letter); Backspace is DEL, Ctrl+Backspace BS. Keys a terminal has no
// sequence for (the keypad's 5) are kNone.
TerminalKeyPress TerminalKeyOf(KeyStroke stroke);

// Input a program left unread on its terminal (UTF-8, after the terminal's line editing), as the
// keystrokes that type it: characters in code page 437, a line end as Enter, Tab, DEL and BS as
// Backspace, other control codes as they are, ESC alone as Esc. The terminal's key sequences
// (ESC [ ... and ESC O x) are dropped: they are no keys the PC's programs could take.
std::vector<KeyStroke> KeyStrokesOfTerminalInput(std::string_view input);

}  // namespace platform
