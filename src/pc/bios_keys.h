// The PC/AT keyboard as the BIOS sees it: every key by its scan code, and the 16-bit word (scan
// code in the high byte, character in the low byte) that interrupt 16h delivers for it under the
// shift-state byte. Both backends translate through this table: the window from host key events,
// the headless PC from script key names and typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bios/scan_codes.h"

namespace pc {

// A physical key. Main-block and keypad keys carry their set-1 make code; the grey keys of the
// enhanced keyboard (sent with an E0 prefix) carry 0x80 | their make code.
enum class PcKey : uint8_t {
  kNone = 0x00,
  kEsc = platform::kScanEsc,
  k1 = 0x02,
  k2 = 0x03,
  k3 = 0x04,
  k4 = 0x05,
  k5 = 0x06,
  k6 = 0x07,
  k7 = 0x08,
  k8 = 0x09,
  k9 = 0x0A,
  k0 = 0x0B,
  kMinus = 0x0C,
  kEquals = 0x0D,
  kBackspace = platform::kScanBackspace,
  kTab = platform::kScanTab,
  kQ = platform::kScanFirstAltLetter,
  kW = 0x11,
  kE = 0x12,
  kR = 0x13,
  kT = 0x14,
  kY = 0x15,
  kU = 0x16,
  kI = 0x17,
  kO = 0x18,
  kP = 0x19,
  kLeftBracket = 0x1A,
  kRightBracket = 0x1B,
  kEnter = platform::kScanEnter,
  kCtrl = 0x1D,
  kA = 0x1E,
  kS = 0x1F,
  kD = 0x20,
  kF = 0x21,
  kG = 0x22,
  kH = 0x23,
  kJ = 0x24,
  kK = 0x25,
  kL = 0x26,
  kSemicolon = 0x27,
  kApostrophe = 0x28,
  kBackquote = 0x29,
  kLeftShift = 0x2A,
  kBackslash = 0x2B,
  kZ = 0x2C,
  kX = 0x2D,
  kC = 0x2E,
  kV = 0x2F,
  kB = 0x30,
  kN = 0x31,
  kM = 0x32,
  kComma = 0x33,
  kPeriod = 0x34,
  kSlash = platform::kScanSlash,
  kRightShift = 0x36,
  kPadStar = 0x37,
  kAlt = 0x38,
  kSpace = 0x39,
  kCapsLock = 0x3A,
  kF1 = platform::kScanF1,
  kF2 = platform::kScanF2,
  kF3 = platform::kScanF3,
  kF4 = platform::kScanF4,
  kF5 = platform::kScanF5,
  kF6 = platform::kScanF6,
  kF7 = platform::kScanF7,
  kF8 = platform::kScanF8,
  kF9 = platform::kScanF9,
  kF10 = platform::kScanF10,
  kNumLock = 0x45,
  kScrollLock = 0x46,
  kPad7 = 0x47,
  kPad8 = 0x48,
  kPad9 = 0x49,
  kPadMinus = 0x4A,
  kPad4 = 0x4B,
  kPad5 = 0x4C,
  kPad6 = 0x4D,
  kPadPlus = 0x4E,
  kPad1 = 0x4F,
  kPad2 = 0x50,
  kPad3 = 0x51,
  kPad0 = 0x52,
  kPadPeriod = 0x53,
  kF11 = 0x57,
  kF12 = 0x58,
  // Grey keys.
  kPadEnter = 0x9C,
  kRightCtrl = 0x9D,
  kPadSlash = 0xB5,
  kRightAlt = 0xB8,
  kHome = 0x80 | platform::kScanHome,
  kUp = 0x80 | platform::kScanUp,
  kPageUp = 0x80 | platform::kScanPgUp,
  kLeft = 0x80 | platform::kScanLeft,
  kRight = 0x80 | platform::kScanRight,
  kEnd = 0x80 | platform::kScanEnd,
  kDown = 0x80 | platform::kScanDown,
  kPageDown = 0x80 | platform::kScanPgDn,
  kInsert = 0x80 | platform::kScanInsert,
  kDelete = 0x80 | platform::kScanDel,
  // Pause (E1 1D 45 on the enhanced keyboard) delivers no word; with Ctrl it is Ctrl+Break.
  kPause = 0xC5,
};

// The word the BIOS stores for Ctrl+Break (after throwing away the keys waiting).
inline constexpr uint16_t kCtrlBreakWord = 0x0000;

// One key's row of the BIOS table. A word of 0 means the BIOS delivers nothing for that
// combination. `normal`/`shift` swap under Caps Lock for letters and under Num Lock for the
// keypad's digit keys.
struct BiosKeyEntry {
  PcKey key{PcKey::kNone};
  const char* name{""};  // script name ("Enter", "F1", "A", "Pad7", ...)
  uint16_t normal{0};
  uint16_t shift{0};
  uint16_t ctrl{0};
  uint16_t alt{0};
  bool caps_lock_swaps{false};
  bool num_lock_swaps{false};
};

// The table row of a key, nullptr for a key without one (modifiers and lock keys have none).
const BiosKeyEntry* FindBiosKey(PcKey key);

// What pressing a key does: the word it puts in the ring (if any) and the shift state after it
// (Caps Lock, Num Lock, Scroll Lock and Insert toggle on their own press).
struct KeyPress {
  std::optional<uint16_t> word;
  uint8_t shift_state{0};
};

// Presses `key` with `shift_state` (the BIOS byte, including the modifiers held now). Alt is
// looked at first, then Ctrl, then Shift and the locks, as the BIOS does.
KeyPress PressKey(PcKey key, uint8_t shift_state);

// The shift-state bit a modifier key holds down (kShiftLeft for kLeftShift, ...), 0 for others.
uint8_t ModifierBit(PcKey key);

// The word for a typed character, as the key that types it on a US keyboard delivers it (scan code
// of that key, Shift as needed). Characters no key types directly (code page 437 above 127, or
// control codes other than Enter, Tab, Backspace and Esc) come with scan code 0, as Alt with the
// keypad digits enters them.
uint16_t CharacterWord(uint8_t character);

// A key by its script name, without regard to case: a table name ("Enter", "Esc", "Bksp", "F12",
// "PgUp", "Ins", "Pad5", ...) or a single character naming the key that types it ("x", "/").
// Lock and modifier keys have names too ("NumLock", "LShift"). kNone when unknown.
PcKey KeyByName(std::string_view name);

// A key name as written in a script between braces: an optional chain of "Shift+", "Ctrl+",
// "Alt+" before a key name ("Shift+Tab", "Ctrl+X", "Alt+/", "Ctrl+End"). Returns the key and the
// modifier bits it names; false when the name is unknown.
bool ParseKeyName(std::string_view text, PcKey& key, uint8_t& modifiers);

}  // namespace pc
