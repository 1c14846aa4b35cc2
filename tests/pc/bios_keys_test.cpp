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

struct PressCase {
  PcKey key;
  uint8_t shift_state;
  uint16_t word;  // expected, character in the low byte; 0 = nothing delivered
};

std::string Hex(uint16_t w) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", w);
  return buf;
}

TEST(BiosKeys, PressDeliversTheBiosWord) {
  const PressCase cases[] = {
      // Letters with and without Shift and Caps Lock.
      {PcKey::kA, 0, 0x1E61},
      {PcKey::kA, kShiftLeft, 0x1E41},
      {PcKey::kA, kShiftRight, 0x1E41},
      {PcKey::kA, kShiftCapsLock, 0x1E41},
      {PcKey::kA, kShiftCapsLock | kShiftLeft, 0x1E61},
      {PcKey::kZ, 0, 0x2C7A},
      {PcKey::kM, kShiftLeft, 0x324D},
      // Digits and punctuation; Caps Lock leaves them alone.
      {PcKey::k1, 0, 0x0231},
      {PcKey::k1, kShiftLeft, 0x0221},
      {PcKey::k2, kShiftLeft, 0x0340},
      {PcKey::k0, kShiftCapsLock, 0x0B30},
      {PcKey::kSlash, 0, 0x352F},
      {PcKey::kSlash, kShiftLeft, 0x353F},
      {PcKey::kSemicolon, kShiftRight, 0x273A},
      {PcKey::kBackslash, 0, 0x2B5C},
      {PcKey::kSpace, 0, 0x3920},
      // Control keys.
      {PcKey::kEnter, 0, 0x1C0D},
      {PcKey::kEsc, 0, 0x011B},
      {PcKey::kTab, 0, 0x0F09},
      {PcKey::kTab, kShiftLeft, 0x0F00},
      {PcKey::kBackspace, 0, 0x0E08},
      // Function keys.
      {PcKey::kF1, 0, 0x3B00},
      {PcKey::kF10, 0, 0x4400},
      {PcKey::kF11, 0, 0x8500},
      {PcKey::kF12, 0, 0x8600},
      {PcKey::kF1, kShiftLeft, 0x5400},
      {PcKey::kF10, kShiftAlt, 0x7100},
      // Grey cursor keys, whatever Num Lock and Shift say.
      {PcKey::kUp, 0, 0x4800},
      {PcKey::kDown, kShiftNumLock, 0x5000},
      {PcKey::kLeft, kShiftLeft, 0x4B00},
      {PcKey::kRight, 0, 0x4D00},
      {PcKey::kHome, 0, 0x4700},
      {PcKey::kEnd, 0, 0x4F00},
      {PcKey::kPageUp, 0, 0x4900},
      {PcKey::kPageDown, 0, 0x5100},
      {PcKey::kInsert, 0, 0x5200},
      {PcKey::kDelete, kShiftNumLock, 0x5300},
      // Ctrl combinations.
      {PcKey::kA, kShiftCtrl, 0x1E01},
      {PcKey::kD, kShiftCtrl, 0x2004},
      {PcKey::kT, kShiftCtrl, 0x1414},
      {PcKey::kZ, kShiftCtrl | kShiftLeft, 0x2C1A},
      {PcKey::kEnd, kShiftCtrl, 0x7500},
      {PcKey::kPad1, kShiftCtrl, 0x7500},
      {PcKey::k1, kShiftCtrl, 0},
      // Alt combinations: 0 and the letter's scan code; Alt wins over Ctrl.
      {PcKey::kA, kShiftAlt, 0x1E00},
      {PcKey::kM, kShiftAlt | kShiftCapsLock, 0x3200},
      {PcKey::kX, kShiftAlt | kShiftCtrl, 0x2D00},
      {PcKey::kSlash, kShiftAlt, 0x3500},
      // The keypad: digits under Num Lock, cursor keys without; Shift swaps.
      {PcKey::kPad7, kShiftNumLock, 0x4737},
      {PcKey::kPad7, 0, 0x4700},
      {PcKey::kPad7, kShiftLeft, 0x4737},
      {PcKey::kPad7, kShiftNumLock | kShiftLeft, 0x4700},
      {PcKey::kPad5, kShiftNumLock, 0x4C35},
      {PcKey::kPad0, kShiftNumLock, 0x5230},
      {PcKey::kPadPeriod, kShiftNumLock, 0x532E},
      {PcKey::kPadPeriod, 0, 0x5300},
      {PcKey::kPadPlus, 0, 0x4E2B},
      {PcKey::kPadMinus, kShiftNumLock, 0x4A2D},
      {PcKey::kPadStar, 0, 0x372A},
      {PcKey::kPadSlash, 0, 0x352F},
      {PcKey::kPadEnter, 0, 0x1C0D},
      // Modifiers and locks put nothing in the ring.
      {PcKey::kLeftShift, 0, 0},
      {PcKey::kNumLock, 0, 0},
      {PcKey::kCapsLock, 0, 0},
  };
  for (const auto& c : cases) {
    const pc::KeyPress press = pc::PressKey(c.key, c.shift_state);
    SCOPED_TRACE("key " + Hex(static_cast<uint8_t>(c.key)) + " state " + Hex(c.shift_state));
    if (c.word == 0) {
      EXPECT_FALSE(press.word.has_value()) << "got " << Hex(press.word.value_or(0));
    } else {
      ASSERT_TRUE(press.word.has_value());
      EXPECT_EQ(Hex(*press.word), Hex(c.word));
    }
  }
}

TEST(BiosKeys, LocksAndInsertToggleTheShiftState) {
  struct Case {
    PcKey key;
    uint8_t before;
    uint8_t after;
  };
  const Case cases[] = {
      {PcKey::kNumLock, kShiftNumLock, 0},
      {PcKey::kNumLock, 0, kShiftNumLock},
      {PcKey::kCapsLock, kShiftLeft, kShiftLeft | kShiftCapsLock},
      {PcKey::kScrollLock, 0, platform::kShiftScrollLock},
      {PcKey::kInsert, 0, kShiftInsert},
      {PcKey::kInsert, kShiftInsert, 0},
      // The keypad's Ins toggles only while it acts as Ins, not when it types "0".
      {PcKey::kPad0, 0, kShiftInsert},
      {PcKey::kPad0, kShiftNumLock, kShiftNumLock},
      {PcKey::kA, kShiftNumLock | kShiftCapsLock, kShiftNumLock | kShiftCapsLock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + Hex(static_cast<uint8_t>(c.key)) + " state " + Hex(c.before));
    EXPECT_EQ(Hex(pc::PressKey(c.key, c.before).shift_state), Hex(c.after));
  }
}

TEST(BiosKeys, TypedCharactersComeWithTheirKeysScanCode) {
  struct Case {
    uint8_t character;
    uint16_t word;
  };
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
    EXPECT_EQ(Hex(pc::CharacterWord(c.character)), Hex(c.word)) << "character " << int(c.character);
  }
}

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
    uint8_t modifiers = 0xFF;
    ASSERT_TRUE(pc::ParseKeyName(c.name, key, modifiers)) << c.name;
    const pc::KeyPress press = pc::PressKey(key, modifiers | kShiftNumLock);
    ASSERT_TRUE(press.word.has_value()) << c.name;
    EXPECT_EQ(Hex(*press.word), Hex(c.word)) << c.name;
  }
}

TEST(BiosKeys, UnknownKeyNamesAreRefused) {
  for (const char* name : {"", "Foo", "Ctrl+", "Ctrl+Foo", "Hyper+A", "F13", "Enterx", "Pad"}) {
    PcKey key = PcKey::kA;
    uint8_t modifiers = 0;
    EXPECT_FALSE(pc::ParseKeyName(name, key, modifiers)) << '"' << name << '"';
  }
}

}  // namespace
