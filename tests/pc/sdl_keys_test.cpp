#include "pc/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/pc_memory.h"

namespace pc {
namespace {

using platform::kShiftAlt;
using platform::kShiftCapsLock;
using platform::kShiftCtrl;
using platform::kShiftInsert;
using platform::kShiftLeft;
using platform::kShiftNumLock;
using platform::kShiftRight;
using platform::kShiftScrollLock;

constexpr int kNoWord = -1;

// Modifier keys named by their shift-state bits, pressed before the key under test.
HeldModifiers Hold(uint8_t bits) {
  HeldModifiers held;
  held.right_shift = bits & kShiftRight;
  held.left_shift = bits & kShiftLeft;
  held.left_ctrl = bits & kShiftCtrl;
  held.left_alt = bits & kShiftAlt;
  return held;
}

SdlKeyEvent Down(SDL_Scancode scancode, SDL_Keycode keycode = SDLK_UNKNOWN) {
  SdlKeyEvent event;
  event.scancode = scancode;
  event.keycode = keycode;
  return event;
}

SdlKeyEvent Up(SDL_Scancode scancode) {
  SdlKeyEvent event = Down(scancode);
  event.down = false;
  return event;
}

struct WordCase {
  const char* what;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  uint8_t held;   // modifier bits held
  uint8_t locks;  // toggles in the shift-state byte
  int word;       // expected word, or kNoWord
};

std::string Hex(int word) {
  char text[16];
  snprintf(text, sizeof text, "%04X", word);
  return word == kNoWord ? "none" : text;
}

int WordOf(const KeyOutcome& out) {
  return out.word ? *out.word : kNoWord;
}

void ExpectWords(const WordCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const WordCase& c = cases[i];
    HeldModifiers held = Hold(c.held);
    const WindowKeyOutcome out =
        TranslateSdlKey(Down(c.scancode, c.keycode), held, static_cast<uint8_t>(c.locks | c.held));
    EXPECT_EQ(Hex(WordOf(out)), Hex(c.word)) << c.what;
    EXPECT_FALSE(out.toggle_full_screen) << c.what;
  }
}

TEST(SdlKeys, CharacterKeysWithShiftAndCapsLock) {
  const WordCase cases[] = {
      {"a", SDL_SCANCODE_A, SDLK_a, 0, 0, 0x1E61},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, kShiftLeft, 0, 0x1E41},
      {"RShift+a", SDL_SCANCODE_A, SDLK_a, kShiftRight, 0, 0x1E41},
      {"Caps a", SDL_SCANCODE_A, SDLK_a, 0, kShiftCapsLock, 0x1E41},
      {"Caps Shift+a", SDL_SCANCODE_A, SDLK_a, kShiftLeft, kShiftCapsLock, 0x1E61},
      {"m", SDL_SCANCODE_M, SDLK_m, 0, 0, 0x326D},
      {"z", SDL_SCANCODE_Z, SDLK_z, 0, 0, 0x2C7A},
      {"z on a German layout", SDL_SCANCODE_Y, SDLK_z, 0, 0, 0x2C7A},
      {"1", SDL_SCANCODE_1, SDLK_1, 0, 0, 0x0231},
      {"Shift+1", SDL_SCANCODE_1, SDLK_1, kShiftLeft, 0, 0x0221},
      {"Caps 1 stays a digit", SDL_SCANCODE_1, SDLK_1, 0, kShiftCapsLock, 0x0231},
      {"0", SDL_SCANCODE_0, SDLK_0, 0, 0, 0x0B30},
      {"Shift+8", SDL_SCANCODE_8, SDLK_8, kShiftLeft, 0, 0x092A},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0, 0x3920},
      {"-", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 0, 0x0C2D},
      {"Shift+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kShiftLeft, 0, 0x0D2B},
      {"[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, 0, 0x1A5B},
      {"Shift+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, kShiftLeft, 0, 0x1B7D},
      {";", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 0, 0x273B},
      {"Shift+'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, kShiftLeft, 0, 0x2822},
      {"`", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, 0, 0x2960},
      {"\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 0, 0x2B5C},
      {"the 102nd key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, 0, 0x2B5C},
      {",", SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 0, 0x332C},
      {".", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 0, 0x342E},
      {"/", SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 0, 0x352F},
      {"Shift+/", SDL_SCANCODE_SLASH, SDLK_SLASH, kShiftLeft, 0, 0x353F},
  };
  ExpectWords(cases, std::size(cases));
}

TEST(SdlKeys, ControlAndExtendedKeys) {
  const WordCase cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0, 0x1C0D},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0, 0x011B},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, 0, 0x0F09},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0, 0x0E08},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, kShiftLeft, 0, 0x0F00},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, 0, 0x3B00},
      {"F5", SDL_SCANCODE_F5, SDLK_F5, 0, 0, 0x3F00},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, 0, 0x4400},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, 0, 0x8500},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, 0, 0x8600},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, 0, 0x4800},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0, 0x5000},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0, 0x4B00},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0, 0x4D00},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, 0, 0x4700},
      {"End", SDL_SCANCODE_END, SDLK_END, 0, 0, 0x4F00},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 0, 0x4900},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0, 0x5100},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 0, 0x5200},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0, 0x5300},
      {"Grey arrows ignore Num Lock", SDL_SCANCODE_UP, SDLK_UP, 0, kShiftNumLock, 0x4800},
      {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, kShiftCtrl, 0, 0x7500},
      {"Alt+a", SDL_SCANCODE_A, SDLK_a, kShiftAlt, 0, 0x1E00},
      {"Alt+f", SDL_SCANCODE_F, SDLK_f, kShiftAlt, 0, 0x2100},
      {"Alt+z", SDL_SCANCODE_Z, SDLK_z, kShiftAlt, 0, 0x2C00},
      {"Alt+Shift+m", SDL_SCANCODE_M, SDLK_m, kShiftAlt | kShiftLeft, 0, 0x3200},
      {"Alt+/", SDL_SCANCODE_SLASH, SDLK_SLASH, kShiftAlt, 0, 0x3500},
      {"Print Screen is no PC/AT key", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, 0, kNoWord},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 0, kNoWord},
  };
  ExpectWords(cases, std::size(cases));
}

TEST(SdlKeys, CtrlWithEveryLetterGivesCodesOneToTwentySix) {
  const SDL_Scancode first = SDL_SCANCODE_A;
  for (int i = 0; i < 26; ++i) {
    HeldModifiers held = Hold(kShiftCtrl);
    const auto scancode = static_cast<SDL_Scancode>(first + i);
    const KeyOutcome out = TranslateSdlKey(Down(scancode, SDLK_a + i), held, kShiftCtrl);
    ASSERT_TRUE(out.word.has_value()) << char('A' + i);
    EXPECT_EQ(*out.word & 0xFF, i + 1) << "Ctrl+" << char('A' + i);
    // The scan code is the letter's own, as without Ctrl.
    HeldModifiers none;
    const KeyOutcome plain = TranslateSdlKey(Down(scancode, SDLK_a + i), none, 0);
    EXPECT_EQ(*out.word >> 8, *plain.word >> 8) << char('A' + i);
    EXPECT_EQ(*plain.word & 0xFF, 'a' + i);
  }
  // Right Ctrl counts as Ctrl.
  HeldModifiers held;
  TranslateSdlKey(Down(SDL_SCANCODE_RCTRL), held, 0);
  const KeyOutcome out = TranslateSdlKey(Down(SDL_SCANCODE_C, SDLK_c), held, kShiftCtrl);
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x2E03));
}

TEST(SdlKeys, KeypadFollowsNumLockAndShift) {
  const WordCase cases[] = {
      {"Pad7 Num", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, kShiftNumLock, 0x4737},
      {"Pad7", SDL_SCANCODE_KP_7, SDLK_HOME, 0, 0, 0x4700},
      {"Pad8 Num", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, kShiftNumLock, 0x4838},
      {"Pad8", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 0, 0x4800},
      {"Pad5 Num", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, kShiftNumLock, 0x4C35},
      {"Pad0 Num", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, kShiftNumLock, 0x5230},
      {"Pad0 is Ins", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 0, 0x5200},
      {"Pad. Num", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, kShiftNumLock, 0x532E},
      {"Pad. is Del", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 0, 0x5300},
      {"Shift+Pad1 Num is End", SDL_SCANCODE_KP_1, SDLK_KP_1, kShiftLeft, kShiftNumLock, 0x4F00},
      {"Shift+Pad1 is 1", SDL_SCANCODE_KP_1, SDLK_KP_1, kShiftLeft, 0, 0x4F31},
      {"Pad+", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, kShiftNumLock, 0x4E2B},
      {"Pad-", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 0, 0x4A2D},
      {"Pad*", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, 0, 0x372A},
      {"Pad/", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 0, 0x352F},
      {"PadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0, 0x1C0D},
      // A layout never turns a keypad key into a letter.
      {"Pad4 with an odd keycode", SDL_SCANCODE_KP_4, SDLK_q, 0, kShiftNumLock, 0x4B34},
  };
  ExpectWords(cases, std::size(cases));
}

TEST(SdlKeys, HeldModifiersSetBitsZeroToThreeAndKeepTheToggles) {
  HeldModifiers held;
  uint8_t state = kShiftNumLock | kShiftInsert;
  const struct {
    SdlKeyEvent event;
    uint8_t expected;
  } steps[] = {
      {Down(SDL_SCANCODE_LSHIFT), kShiftNumLock | kShiftInsert | kShiftLeft},
      {Down(SDL_SCANCODE_RSHIFT), kShiftNumLock | kShiftInsert | kShiftLeft | kShiftRight},
      {Up(SDL_SCANCODE_LSHIFT), kShiftNumLock | kShiftInsert | kShiftRight},
      {Down(SDL_SCANCODE_LCTRL), kShiftNumLock | kShiftInsert | kShiftRight | kShiftCtrl},
      {Down(SDL_SCANCODE_RCTRL), kShiftNumLock | kShiftInsert | kShiftRight | kShiftCtrl},
      {Up(SDL_SCANCODE_LCTRL), kShiftNumLock | kShiftInsert | kShiftRight | kShiftCtrl},
      {Down(SDL_SCANCODE_LALT),
       kShiftNumLock | kShiftInsert | kShiftRight | kShiftCtrl | kShiftAlt},
      {Up(SDL_SCANCODE_RCTRL), kShiftNumLock | kShiftInsert | kShiftRight | kShiftAlt},
      {Up(SDL_SCANCODE_RSHIFT), kShiftNumLock | kShiftInsert | kShiftAlt},
      {Down(SDL_SCANCODE_RALT), kShiftNumLock | kShiftInsert | kShiftAlt},
      {Up(SDL_SCANCODE_LALT), kShiftNumLock | kShiftInsert | kShiftAlt},
      {Up(SDL_SCANCODE_RALT), kShiftNumLock | kShiftInsert},
      {Up(SDL_SCANCODE_A), kShiftNumLock | kShiftInsert},
  };
  int step = 0;
  for (const auto& s : steps) {
    const KeyOutcome out = TranslateSdlKey(s.event, held, state);
    EXPECT_FALSE(out.word.has_value()) << "step " << step;
    EXPECT_EQ(int{out.shift_state}, int{s.expected}) << "step " << step;
    state = out.shift_state;
    ++step;
  }
  // Stale modifier bits in the byte are replaced by what is really held.
  HeldModifiers none;
  EXPECT_EQ(int{TranslateSdlKey(Up(SDL_SCANCODE_B), none, 0xFF).shift_state}, 0xF0);
}

TEST(SdlKeys, LocksAndInsertToggleOncePerPress) {
  const struct {
    SDL_Scancode scancode;
    uint8_t bit;
    int word;
  } keys[] = {{SDL_SCANCODE_CAPSLOCK, kShiftCapsLock, kNoWord},
              {SDL_SCANCODE_NUMLOCKCLEAR, kShiftNumLock, kNoWord},
              {SDL_SCANCODE_SCROLLLOCK, kShiftScrollLock, kNoWord},
              {SDL_SCANCODE_INSERT, kShiftInsert, 0x5200}};
  for (const auto& k : keys) {
    HeldModifiers held;
    uint8_t state = kShiftNumLock;
    const uint8_t start = state;
    KeyOutcome out = TranslateSdlKey(Down(k.scancode), held, state);
    EXPECT_EQ(int{out.shift_state}, int{static_cast<uint8_t>(start ^ k.bit)}) << int{k.bit};
    EXPECT_EQ(Hex(WordOf(out)), Hex(k.word));
    // Held down: the repeats change nothing and type nothing.
    SdlKeyEvent repeat = Down(k.scancode);
    repeat.repeat = true;
    out = TranslateSdlKey(repeat, held, out.shift_state);
    EXPECT_EQ(int{out.shift_state}, int{static_cast<uint8_t>(start ^ k.bit)}) << int{k.bit};
    EXPECT_FALSE(out.word.has_value());
    out = TranslateSdlKey(Up(k.scancode), held, out.shift_state);
    out = TranslateSdlKey(Down(k.scancode), held, out.shift_state);
    EXPECT_EQ(int{out.shift_state}, int{start}) << "second press turns it back, bit " << int{k.bit};
  }
  // The keypad's Ins (Num Lock off) toggles Insert too; typing "0" with Num Lock on does not.
  HeldModifiers held;
  EXPECT_EQ(int{TranslateSdlKey(Down(SDL_SCANCODE_KP_0), held, 0).shift_state}, kShiftInsert);
  EXPECT_EQ(int{TranslateSdlKey(Down(SDL_SCANCODE_KP_0), held, kShiftNumLock).shift_state},
            kShiftNumLock);
}

TEST(SdlKeys, NumLockSetByAProgramIsWhereTheKeyStartsFrom) {
  HeldModifiers held;
  // A program switched Num Lock on; the byte says so, and the keypad types digits at once.
  KeyOutcome out = TranslateSdlKey(Down(SDL_SCANCODE_KP_3), held, kShiftNumLock);
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x5133));
  // Pressing Num Lock switches it off from there, not from any state the host keeps.
  out = TranslateSdlKey(Down(SDL_SCANCODE_NUMLOCKCLEAR), held, kShiftNumLock);
  EXPECT_EQ(int{out.shift_state}, 0);
  out = TranslateSdlKey(Down(SDL_SCANCODE_KP_3), held, out.shift_state);
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x5100));
}

TEST(SdlKeys, AltEnterTogglesFullScreenAndNeverReachesThePc) {
  for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
    for (SDL_Scancode alt : {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
      HeldModifiers held;
      TranslateSdlKey(Down(alt), held, 0);
      WindowKeyOutcome out = TranslateSdlKey(Down(enter), held, kShiftAlt);
      EXPECT_TRUE(out.toggle_full_screen);
      EXPECT_FALSE(out.word.has_value());
      SdlKeyEvent repeat = Down(enter);
      repeat.repeat = true;
      out = TranslateSdlKey(repeat, held, kShiftAlt);
      EXPECT_FALSE(out.toggle_full_screen) << "held Alt+Enter toggles once";
      EXPECT_FALSE(out.word.has_value());
    }
  }
  // Ctrl+Enter and a plain Enter are the PC's.
  HeldModifiers held = Hold(kShiftCtrl);
  const WindowKeyOutcome out = TranslateSdlKey(Down(SDL_SCANCODE_RETURN), held, kShiftCtrl);
  EXPECT_FALSE(out.toggle_full_screen);
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x1C0A));
}

TEST(SdlKeys, CtrlPauseAndCtrlScrollLockAreCtrlBreak) {
  const struct {
    const char* what;
    SDL_Scancode scancode;
    uint8_t held;
  } cases[] = {
      {"Ctrl+Pause", SDL_SCANCODE_PAUSE, kShiftCtrl},
      {"Ctrl+Scroll Lock", SDL_SCANCODE_SCROLLLOCK, kShiftCtrl},
      {"Ctrl+Alt+Pause", SDL_SCANCODE_PAUSE, kShiftCtrl | kShiftAlt},
      {"Shift+Ctrl+Pause", SDL_SCANCODE_PAUSE, kShiftCtrl | kShiftLeft},
  };
  for (const auto& c : cases) {
    HeldModifiers held = Hold(c.held);
    const uint8_t state = static_cast<uint8_t>(kShiftNumLock | c.held);
    KeyOutcome out = TranslateSdlKey(Down(c.scancode), held, state);
    EXPECT_EQ(Hex(WordOf(out)), Hex(0x0000)) << c.what;
    EXPECT_TRUE(out.ctrl_break) << c.what;
    EXPECT_EQ(int{out.shift_state}, int{state}) << c.what << ": no lock toggles";
    SdlKeyEvent repeat = Down(c.scancode);
    repeat.repeat = true;
    out = TranslateSdlKey(repeat, held, state);
    EXPECT_FALSE(out.word.has_value()) << c.what << ": once per press";
  }
  // The right Ctrl key is Ctrl too.
  HeldModifiers right;
  right.right_ctrl = true;
  EXPECT_TRUE(TranslateSdlKey(Down(SDL_SCANCODE_PAUSE), right, kShiftCtrl).ctrl_break);
  // Pause alone types nothing.
  HeldModifiers none;
  const KeyOutcome pause = TranslateSdlKey(Down(SDL_SCANCODE_PAUSE), none, 0);
  EXPECT_FALSE(pause.word.has_value());
  EXPECT_FALSE(pause.ctrl_break);
}

TEST(SdlKeys, NoOtherKeyMakesTheCtrlBreakWord) {
  // Every host key, with the letter keycodes too, under every mix of modifiers and locks.
  const uint8_t helds[] = {0,
                           kShiftLeft,
                           kShiftRight,
                           kShiftCtrl,
                           kShiftAlt,
                           kShiftLeft | kShiftCtrl,
                           kShiftCtrl | kShiftAlt,
                           kShiftLeft | kShiftAlt,
                           kShiftLeft | kShiftCtrl | kShiftAlt};
  const uint8_t locks[] = {0, kShiftCapsLock, kShiftNumLock, kShiftCapsLock | kShiftNumLock};
  int breaks = 0;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const SDL_Keycode keycodes[] = {SDLK_UNKNOWN, SDLK_a + scancode % 26};
    for (SDL_Keycode keycode : keycodes) {
      for (uint8_t h : helds) {
        for (uint8_t lock : locks) {
          HeldModifiers held = Hold(h);
          const auto code = static_cast<SDL_Scancode>(scancode);
          const WindowKeyOutcome out =
              TranslateSdlKey(Down(code, keycode), held, static_cast<uint8_t>(h | lock));
          if (!out.word || *out.word != 0) {
            EXPECT_FALSE(out.ctrl_break) << "scancode " << scancode;
            continue;
          }
          const bool is_break = (h & kShiftCtrl) != 0 &&
                                (code == SDL_SCANCODE_PAUSE || code == SDL_SCANCODE_SCROLLLOCK);
          EXPECT_TRUE(is_break) << "scancode " << scancode << " keycode " << keycode << " held "
                                << int{h} << " locks " << int{lock};
          EXPECT_TRUE(out.ctrl_break) << "scancode " << scancode;
          ++breaks;
        }
      }
    }
  }
  EXPECT_GT(breaks, 0);
}

TEST(SdlKeys, ModifiersReportedByTheHostAfterFocus) {
  const HeldModifiers held = HeldFromSdl(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
  EXPECT_EQ(int{held.Bits()}, kShiftLeft | kShiftCtrl);
  EXPECT_EQ(int{HeldFromSdl(static_cast<SDL_Keymod>(KMOD_RSHIFT | KMOD_LALT | KMOD_CAPS)).Bits()},
            kShiftRight | kShiftAlt);
  EXPECT_EQ(int{HeldFromSdl(KMOD_NONE).Bits()}, 0);
}

}  // namespace
}  // namespace pc
