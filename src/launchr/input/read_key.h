// The input hub: every key a screen reads comes through ReadKey, which also records keyboard
// macros and plays them back.
//
// Key strings: empty = no key; one byte = an ordinary key; the two bytes 0 and a scan code = an
// extended key.
//
// Macro file "MACRO_" + letter + ".KEY" in the current directory, exactly the bytes of
// MacroBuffer, no header or terminator:
//   offset 0  1  the macro letter, "A" to "Z"
//          1  n  the recorded key strings in the order typed (one byte per ordinary key, two
//                bytes 0 and the scan code per extended key)
// Recording stops appending once MacroBuffer holds 1000 bytes, so a recorded file is at most
// 1001 bytes long.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace launchr {

// 0 idle; -1 recording; n >= 1 playing, n being the position (from 1) of the last byte of
// MacroBuffer handed out.
extern int16_t MacroState;
// The macro's letter followed by its key strings.
extern std::string MacroBuffer;

inline constexpr size_t kMacroRecordLimit = 1000;

// One key, or the empty string; never waits, except at the letter prompt after Alt + slash.
std::string ReadKey();

// -1 when bit `bit` (0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll Lock, 5 Num Lock,
// 6 Caps Lock, 7 Insert) of the keyboard shift state is set, else 0.
int TestKeyFlag(int bit);
// The bit TestKeyFlag takes for one of the shift-state flags (platform::kShiftInsert gives 7).
constexpr int KeyFlagBit(uint8_t flag) {
  return std::countr_zero(flag);
}

// The macro letter an Alt + letter key selects, or 0 for any other key.
char MacroLetter(const std::string& key);
std::string MacroFileName(char letter);

// Idle, with no macro in memory, as at start-up.
void ResetInputHub();

}  // namespace launchr
