// Key translation against the words a PC/AT BIOS delivers through interrupt 16h.
#include "pc/bios_keys.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/pc_memory.h"

namespace {

using pc::PcKey;
using platform::kShiftAlt;
using platform::kShiftCapsLock;
using platform::kShiftCtrl;
using platform::kShiftInsert;
using platform::kShiftLeft;
using platform::kShiftNumLock;
using platform::kShiftRight;

// One key press and what it should put in the keyboard ring. Zero can stand for "nothing
// delivered" because no case expects a real word of 0: even keys without a character, such as F1
// with 3B00, carry a scan code in the high byte.
struct PressCase {
  PcKey key;
  uint8_t shift_state;
  uint16_t word;  // expected, character in the low byte; 0 = nothing delivered
};

// Comparing text instead of numbers makes a failure read as a BIOS word, such as 1E61. Four digits
// and the terminator take 5 of the 8 bytes.
std::string Hex(uint16_t w) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", w);
  return buf;
}

TEST(BiosKeys, PressDeliversTheBiosWord) {
  // The high byte is the key's scan code and the low byte the character: A gives 1E61, 1E for the
  // key and 61 for "a". Shift and Caps Lock each turn that into 1E41 and together cancel out. Ctrl
  // reduces a letter to its control code, so T (54) becomes 14, with or without Shift. Keypad 7
  // shares scan code 47 with Home, and only the low byte tells 4737 from 4700.
  const PressCase cases[] = {
      // Letters with and without Shift and Caps Lock.
      {.key = PcKey::kA, .shift_state = 0, .word = 0x1E61},
      {.key = PcKey::kA, .shift_state = kShiftLeft, .word = 0x1E41},
      {.key = PcKey::kA, .shift_state = kShiftRight, .word = 0x1E41},
      {.key = PcKey::kA, .shift_state = kShiftCapsLock, .word = 0x1E41},
      {.key = PcKey::kA, .shift_state = kShiftCapsLock | kShiftLeft, .word = 0x1E61},
      {.key = PcKey::kZ, .shift_state = 0, .word = 0x2C7A},
      {.key = PcKey::kM, .shift_state = kShiftLeft, .word = 0x324D},
      // Digits and punctuation; Caps Lock leaves them alone.
      {.key = PcKey::k1, .shift_state = 0, .word = 0x0231},
      {.key = PcKey::k1, .shift_state = kShiftLeft, .word = 0x0221},
      {.key = PcKey::k2, .shift_state = kShiftLeft, .word = 0x0340},
      {.key = PcKey::k0, .shift_state = kShiftCapsLock, .word = 0x0B30},
      {.key = PcKey::kSlash, .shift_state = 0, .word = 0x352F},
      {.key = PcKey::kSlash, .shift_state = kShiftLeft, .word = 0x353F},
      {.key = PcKey::kSemicolon, .shift_state = kShiftRight, .word = 0x273A},
      {.key = PcKey::kBackslash, .shift_state = 0, .word = 0x2B5C},
      {.key = PcKey::kSpace, .shift_state = 0, .word = 0x3920},
      // Control keys.
      {.key = PcKey::kEnter, .shift_state = 0, .word = 0x1C0D},
      {.key = PcKey::kEsc, .shift_state = 0, .word = 0x011B},
      {.key = PcKey::kTab, .shift_state = 0, .word = 0x0F09},
      {.key = PcKey::kTab, .shift_state = kShiftLeft, .word = 0x0F00},
      {.key = PcKey::kBackspace, .shift_state = 0, .word = 0x0E08},
      // Function keys.
      {.key = PcKey::kF1, .shift_state = 0, .word = 0x3B00},
      {.key = PcKey::kF10, .shift_state = 0, .word = 0x4400},
      {.key = PcKey::kF11, .shift_state = 0, .word = 0x8500},
      {.key = PcKey::kF12, .shift_state = 0, .word = 0x8600},
      {.key = PcKey::kF1, .shift_state = kShiftLeft, .word = 0x5400},
      {.key = PcKey::kF10, .shift_state = kShiftAlt, .word = 0x7100},
      // Grey cursor keys, whatever Num Lock and Shift say.
      {.key = PcKey::kUp, .shift_state = 0, .word = 0x4800},
      {.key = PcKey::kDown, .shift_state = kShiftNumLock, .word = 0x5000},
      {.key = PcKey::kLeft, .shift_state = kShiftLeft, .word = 0x4B00},
      {.key = PcKey::kRight, .shift_state = 0, .word = 0x4D00},
      {.key = PcKey::kHome, .shift_state = 0, .word = 0x4700},
      {.key = PcKey::kEnd, .shift_state = 0, .word = 0x4F00},
      {.key = PcKey::kPageUp, .shift_state = 0, .word = 0x4900},
      {.key = PcKey::kPageDown, .shift_state = 0, .word = 0x5100},
      {.key = PcKey::kInsert, .shift_state = 0, .word = 0x5200},
      {.key = PcKey::kDelete, .shift_state = kShiftNumLock, .word = 0x5300},
      // Ctrl combinations.
      {.key = PcKey::kA, .shift_state = kShiftCtrl, .word = 0x1E01},
      {.key = PcKey::kD, .shift_state = kShiftCtrl, .word = 0x2004},
      {.key = PcKey::kT, .shift_state = kShiftCtrl, .word = 0x1414},
      {.key = PcKey::kZ, .shift_state = kShiftCtrl | kShiftLeft, .word = 0x2C1A},
      {.key = PcKey::kEnd, .shift_state = kShiftCtrl, .word = 0x7500},
      {.key = PcKey::kPad1, .shift_state = kShiftCtrl, .word = 0x7500},
      {.key = PcKey::k1, .shift_state = kShiftCtrl, .word = 0},
      // Alt combinations: 0 and the letter's scan code; Alt wins over Ctrl.
      {.key = PcKey::kA, .shift_state = kShiftAlt, .word = 0x1E00},
      {.key = PcKey::kM, .shift_state = kShiftAlt | kShiftCapsLock, .word = 0x3200},
      {.key = PcKey::kX, .shift_state = kShiftAlt | kShiftCtrl, .word = 0x2D00},
      {.key = PcKey::kSlash, .shift_state = kShiftAlt, .word = 0x3500},
      // The keypad: digits under Num Lock, cursor keys without; Shift swaps.
      {.key = PcKey::kPad7, .shift_state = kShiftNumLock, .word = 0x4737},
      {.key = PcKey::kPad7, .shift_state = 0, .word = 0x4700},
      {.key = PcKey::kPad7, .shift_state = kShiftLeft, .word = 0x4737},
      {.key = PcKey::kPad7, .shift_state = kShiftNumLock | kShiftLeft, .word = 0x4700},
      {.key = PcKey::kPad5, .shift_state = kShiftNumLock, .word = 0x4C35},
      {.key = PcKey::kPad0, .shift_state = kShiftNumLock, .word = 0x5230},
      {.key = PcKey::kPadPeriod, .shift_state = kShiftNumLock, .word = 0x532E},
      {.key = PcKey::kPadPeriod, .shift_state = 0, .word = 0x5300},
      {.key = PcKey::kPadPlus, .shift_state = 0, .word = 0x4E2B},
      {.key = PcKey::kPadMinus, .shift_state = kShiftNumLock, .word = 0x4A2D},
      {.key = PcKey::kPadStar, .shift_state = 0, .word = 0x372A},
      {.key = PcKey::kPadSlash, .shift_state = 0, .word = 0x352F},
      {.key = PcKey::kPadEnter, .shift_state = 0, .word = 0x1C0D},
      // Modifiers and locks put nothing in the ring.
      {.key = PcKey::kLeftShift, .shift_state = 0, .word = 0},
      {.key = PcKey::kNumLock, .shift_state = 0, .word = 0},
      {.key = PcKey::kCapsLock, .shift_state = 0, .word = 0},
  };
  for (const auto& c : cases) {
    const pc::KeyPress press = pc::PressKey(c.key, c.shift_state);
    // Adds the key and shift state to each failure in this round of the loop, since the checks
    // themselves only show words.
    SCOPED_TRACE("key " + Hex(static_cast<uint8_t>(c.key)) + " state " + Hex(c.shift_state));
    if (c.word == 0) {
      EXPECT_FALSE(press.word.has_value()) << "got " << Hex(press.word.value_or(0));
    } else {
      // Has to be fatal, because the next line reads the optional. A missing word therefore ends
      // the test at this case, while a wrong word is reported and the loop goes on.
      ASSERT_TRUE(press.word.has_value());
      EXPECT_EQ(Hex(*press.word), Hex(c.word));
    }
  }
}

// PressKey returns the new shift state along with the word. A lock key flips its own bit and keeps
// the others: Caps Lock pressed with left Shift held gives both bits. Insert does two things,
// flipping its bit here and delivering 5200 in the test above. A plain letter has to return the
// state as it came, locks included.
TEST(BiosKeys, LocksAndInsertToggleTheShiftState) {
  struct Case {
    PcKey key;
    uint8_t before;
    uint8_t after;
  };
  const Case cases[] = {
      {.key = PcKey::kNumLock, .before = kShiftNumLock, .after = 0},
      {.key = PcKey::kNumLock, .before = 0, .after = kShiftNumLock},
      {.key = PcKey::kCapsLock, .before = kShiftLeft, .after = kShiftLeft | kShiftCapsLock},
      {.key = PcKey::kScrollLock, .before = 0, .after = platform::kShiftScrollLock},
      {.key = PcKey::kInsert, .before = 0, .after = kShiftInsert},
      {.key = PcKey::kInsert, .before = kShiftInsert, .after = 0},
      // The keypad's Ins toggles only while it acts as Ins, not when it types "0".
      {.key = PcKey::kPad0, .before = 0, .after = kShiftInsert},
      {.key = PcKey::kPad0, .before = kShiftNumLock, .after = kShiftNumLock},
      {.key = PcKey::kA,
       .before = kShiftNumLock | kShiftCapsLock,
       .after = kShiftNumLock | kShiftCapsLock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + Hex(static_cast<uint8_t>(c.key)) + " state " + Hex(c.before));
    // The state is passed in and handed back, not stored by PressKey, so a caller has to keep the
    // result for the next press.
    EXPECT_EQ(Hex(pc::PressKey(c.key, c.before).shift_state), Hex(c.after));
  }
}

// Goes the other way from PressKey: from a character to the word its key would give. Shifted
// characters carry the scan code of the key they sit on, so "!" has 02 like "1".
TEST(BiosKeys, TypedCharactersComeWithTheirKeysScanCode) {
  struct Case {
    uint8_t character;
    uint16_t word;
  };
  // Where two keys could give the same character, the main block wins over the keypad: "*" is 092A
  // from the 8 key, not the keypad's 372A, and "-" is 0C2D, not 4A2D. Codes 8, 9, 13 and 27
  // likewise belong to Backspace, Tab, Enter and Esc, not to Ctrl with a letter.
  const Case cases[] = {
      {'a', 0x1E61},
      {'A', 0x1E41},
      {'z', 0x2C7A},
      {'0', 0x0B30},
      {'9', 0x0A39},
      {'!', 0x0221},
      {'@', 0x0340},
      {' ', 0x3920},
      {'\\', 0x2B5C},
      {':', 0x273A},
      {'.', 0x342E},
      {'/', 0x352F},
      {'*', 0x092A},
      {'+', 0x0D2B},
      {'-', 0x0C2D},
      {'{', 0x1A7B},
      {'~', 0x297E},
      {'"', 0x2822},
      {13, 0x1C0D},
      {27, 0x011B},
      {9, 0x0F09},
      {8, 0x0E08},
      // Nothing types these directly: scan code 0, as entered with Alt and the keypad.
      {0x81, 0x0081},
      {0xB0, 0x00B0},
      {0xFF, 0x00FF},
      {0x7F, 0x007F},
  };
  for (const auto& c : cases) {
    // Without the conversion to int the stream would print the byte as a raw character, unreadable
    // for control codes.
    EXPECT_EQ(Hex(pc::CharacterWord(c.character)), Hex(c.word)) << "character " << int(c.character);
  }
}

// Runs a name through both steps a script key takes: ParseKeyName splits it into a key and
// modifiers, and PressKey turns those into the word. Case does not matter in names, as "ctrl+c"
// and "enter" show, and a single character such as "x" names its own key.
TEST(BiosKeys, ScriptKeyNamesResolveToTheirWords) {
  struct Case {
    const char* name;
    uint16_t word;  // with Num Lock on, as after boot
  };
  const Case cases[] = {
      {"Enter", 0x1C0D},  {"Esc", 0x011B},      {"Tab", 0x0F09},    {"Bksp", 0x0E08},
      {"F1", 0x3B00},     {"F5", 0x3F00},       {"F10", 0x4400},    {"F11", 0x8500},
      {"F12", 0x8600},    {"Up", 0x4800},       {"Down", 0x5000},   {"Left", 0x4B00},
      {"Right", 0x4D00},  {"Home", 0x4700},     {"End", 0x4F00},    {"PgUp", 0x4900},
      {"PgDn", 0x5100},   {"Ins", 0x5200},      {"Del", 0x5300},    {"Shift+Tab", 0x0F00},
      {"Ctrl+A", 0x1E01}, {"Ctrl+Z", 0x2C1A},   {"ctrl+c", 0x2E03}, {"Alt+X", 0x2D00},
      {"Alt+M", 0x3200},  {"Ctrl+End", 0x7500}, {"Alt+/", 0x3500},  {"enter", 0x1C0D},
      {"Pad5", 0x4C35},   {"Shift+F1", 0x5400}, {"Space", 0x3920},  {"x", 0x2D78},
  };
  for (const auto& c : cases) {
    PcKey key = PcKey::kNone;
    // Starts with all bits set so that a parser which leaves the modifiers unwritten is caught:
    // with a leftover Alt bit, "x" would give 2D00 instead of 2D78.
    uint8_t modifiers = 0xFF;
    ASSERT_TRUE(pc::ParseKeyName(c.name, key, modifiers)) << c.name;
    // Num Lock is added here because ParseKeyName reports only the modifiers in the name. "Pad5"
    // needs it to type its digit, 4C35, while the grey cursor keys give the same words with or
    // without it.
    const pc::KeyPress press = pc::PressKey(key, modifiers | kShiftNumLock);
    ASSERT_TRUE(press.word.has_value()) << c.name;
    EXPECT_EQ(Hex(*press.word), Hex(c.word)) << c.name;
  }
}

// Names have to match as a whole: "Enterx" runs past a known name and "Pad" stops short of one. A
// modifier needs a known key after it, and an unknown modifier spoils a good key. Only the refusal
// is checked, not what the two outputs hold afterwards.
TEST(BiosKeys, UnknownKeyNamesAreRefused) {
  for (const char* name : {"", "Foo", "Ctrl+", "Ctrl+Foo", "Hyper+A", "F13", "Enterx", "Pad"}) {
    PcKey key = PcKey::kA;
    uint8_t modifiers = 0;
    EXPECT_FALSE(pc::ParseKeyName(name, key, modifiers)) << '"' << name << '"';
  }
}

}  // namespace
