/*
 * Feeds made-up SDL key events to TranslateSdlKey and checks what the emulated PC would receive: a
 * keyboard word with the scan code in the high byte and the character in the low byte, the new
 * shift-state byte, and the Ctrl+Break and full-screen flags. Two pieces of state pass through the
 * calls. The HeldModifiers object is updated by the call itself, so a modifier has to go down
 * before the key it modifies, while the shift-state byte is handed in and the new one comes back
 * in the outcome for the caller to pass on. Plain key-to-word pairs are tables run through
 * ExpectWords; tests about sequences, repeats and toggles make their calls directly.
 */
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

// Negative, so it can't equal a 16-bit keyboard word. Zero would not do as the marker, because
// Ctrl+Break produces the word 0x0000.
constexpr int kNoWord = -1;

// Modifier keys named by their shift-state bits, pressed before the key under test.
HeldModifiers Hold(uint8_t bits) {
  // The shift-state byte has one bit for Ctrl and one for Alt whichever side is pressed, so only
  // the left keys are set here. Tests that need the right-hand ones press them or set the field
  // themselves. Lock bits in the argument are ignored.
  HeldModifiers held;
  held.right_shift = bits & kShiftRight;
  held.left_shift = bits & kShiftLeft;
  held.left_ctrl = bits & kShiftCtrl;
  held.left_alt = bits & kShiftAlt;
  return held;
}

// Leaves the down and repeat fields at their defaults, so the event is a first press. The keycode
// may be left out where the scancode alone decides the result, as with modifiers, locks and the
// keypad.
SdlKeyEvent Down(SDL_Scancode scancode, SDL_Keycode keycode = SDLK_UNKNOWN) {
  SdlKeyEvent event;
  event.scancode = scancode;
  event.keycode = keycode;
  return event;
}

// Built from a press so that the two differ in nothing but the down field.
SdlKeyEvent Up(SDL_Scancode scancode) {
  SdlKeyEvent event = Down(scancode);
  event.down = false;
  return event;
}

// Cases are written with designated initialisers, which C++ accepts only in the order of
// declaration, so moving a field here breaks the tables. A case that leaves out held or locks gets
// zero, meaning no modifier and no lock.
struct WordCase {
  const char* what;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  uint8_t held{0};   // modifier bits held
  uint8_t locks{0};  // toggles in the shift-state byte
  int word;          // expected word, or kNoWord
};

// Gives failure messages the same look as the tables: 0x011B prints as "011B", not as 283. For
// kNoWord the formatted digits are dropped and "none" is returned instead.
std::string Hex(int word) {
  char text[16];
  snprintf(text, sizeof text, "%04X", word);
  return word == kNoWord ? "none" : text;
}

// Turns a missing word into kNoWord, which keeps "typed nothing" apart from a word whose value is
// 0.
int WordOf(const KeyOutcome& out) {
  return out.word ? *out.word : kNoWord;
}

// Runs each case as a single first press with its own HeldModifiers, so no case depends on the one
// before. Every case must also leave full screen alone, so Alt+Enter can't be put in these tables.
void ExpectWords(const WordCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const WordCase& c = cases[i];
    HeldModifiers held = Hold(c.held);
    // The shift-state byte carries locks and modifiers together, so both go in, matching what the
    // held object says.
    const WindowKeyOutcome out =
        TranslateSdlKey(Down(c.scancode, c.keycode), held, static_cast<uint8_t>(c.locks | c.held));
    EXPECT_EQ(Hex(WordOf(out)), Hex(c.word)) << c.what;
    EXPECT_FALSE(out.toggle_full_screen) << c.what;
  }
}

// Checks both bytes of the word. The a key gives 0x1E61, scan code 0x1E with 'a'; Shift or Caps
// Lock alone changes only the low byte, to 0x41, and the two together cancel out. Caps Lock leaves
// digits as they are.
TEST(SdlKeys, CharacterKeysWithShiftAndCapsLock) {
  // The German z sits at SDL's Y position but has keycode z, and must give the word of the PC's
  // own Z key, 0x2C7A: for letters the layout wins over the position. The 102nd key goes the other
  // way, giving the backslash word although its keycode is '<'.
  const WordCase cases[] = {
      {.what = "a", .scancode = SDL_SCANCODE_A, .keycode = SDLK_a, .word = 0x1E61},
      {.what = "Shift+a",
       .scancode = SDL_SCANCODE_A,
       .keycode = SDLK_a,
       .held = kShiftLeft,
       .word = 0x1E41},
      {.what = "RShift+a",
       .scancode = SDL_SCANCODE_A,
       .keycode = SDLK_a,
       .held = kShiftRight,
       .word = 0x1E41},
      {.what = "Caps a",
       .scancode = SDL_SCANCODE_A,
       .keycode = SDLK_a,
       .locks = kShiftCapsLock,
       .word = 0x1E41},
      {.what = "Caps Shift+a",
       .scancode = SDL_SCANCODE_A,
       .keycode = SDLK_a,
       .held = kShiftLeft,
       .locks = kShiftCapsLock,
       .word = 0x1E61},
      {.what = "m", .scancode = SDL_SCANCODE_M, .keycode = SDLK_m, .word = 0x326D},
      {.what = "z", .scancode = SDL_SCANCODE_Z, .keycode = SDLK_z, .word = 0x2C7A},
      {.what = "z on a German layout",
       .scancode = SDL_SCANCODE_Y,
       .keycode = SDLK_z,
       .word = 0x2C7A},
      {.what = "1", .scancode = SDL_SCANCODE_1, .keycode = SDLK_1, .word = 0x0231},
      {.what = "Shift+1",
       .scancode = SDL_SCANCODE_1,
       .keycode = SDLK_1,
       .held = kShiftLeft,
       .word = 0x0221},
      {.what = "Caps 1 stays a digit",
       .scancode = SDL_SCANCODE_1,
       .keycode = SDLK_1,
       .locks = kShiftCapsLock,
       .word = 0x0231},
      {.what = "0", .scancode = SDL_SCANCODE_0, .keycode = SDLK_0, .word = 0x0B30},
      {.what = "Shift+8",
       .scancode = SDL_SCANCODE_8,
       .keycode = SDLK_8,
       .held = kShiftLeft,
       .word = 0x092A},
      {.what = "space", .scancode = SDL_SCANCODE_SPACE, .keycode = SDLK_SPACE, .word = 0x3920},
      {.what = "-", .scancode = SDL_SCANCODE_MINUS, .keycode = SDLK_MINUS, .word = 0x0C2D},
      {.what = "Shift+=",
       .scancode = SDL_SCANCODE_EQUALS,
       .keycode = SDLK_EQUALS,
       .held = kShiftLeft,
       .word = 0x0D2B},
      {.what = "[",
       .scancode = SDL_SCANCODE_LEFTBRACKET,
       .keycode = SDLK_LEFTBRACKET,
       .word = 0x1A5B},
      {.what = "Shift+]",
       .scancode = SDL_SCANCODE_RIGHTBRACKET,
       .keycode = SDLK_RIGHTBRACKET,
       .held = kShiftLeft,
       .word = 0x1B7D},
      {.what = ";", .scancode = SDL_SCANCODE_SEMICOLON, .keycode = SDLK_SEMICOLON, .word = 0x273B},
      {.what = "Shift+'",
       .scancode = SDL_SCANCODE_APOSTROPHE,
       .keycode = SDLK_QUOTE,
       .held = kShiftLeft,
       .word = 0x2822},
      {.what = "`", .scancode = SDL_SCANCODE_GRAVE, .keycode = SDLK_BACKQUOTE, .word = 0x2960},
      {.what = "\\", .scancode = SDL_SCANCODE_BACKSLASH, .keycode = SDLK_BACKSLASH, .word = 0x2B5C},
      {.what = "the 102nd key",
       .scancode = SDL_SCANCODE_NONUSBACKSLASH,
       .keycode = SDLK_LESS,
       .word = 0x2B5C},
      {.what = ",", .scancode = SDL_SCANCODE_COMMA, .keycode = SDLK_COMMA, .word = 0x332C},
      {.what = ".", .scancode = SDL_SCANCODE_PERIOD, .keycode = SDLK_PERIOD, .word = 0x342E},
      {.what = "/", .scancode = SDL_SCANCODE_SLASH, .keycode = SDLK_SLASH, .word = 0x352F},
      {.what = "Shift+/",
       .scancode = SDL_SCANCODE_SLASH,
       .keycode = SDLK_SLASH,
       .held = kShiftLeft,
       .word = 0x353F},
  };
  ExpectWords(cases, std::size(cases));
}

// Keys without a character have a low byte of 0, so a program must tell them apart by the high
// byte: Up is 0x4800 and Down 0x5000. Alt takes the character away but keeps the scan code,
// turning a's 0x1E61 into 0x1E00, and adding Shift doesn't bring it back.
TEST(SdlKeys, ControlAndExtendedKeys) {
  // Ctrl+End has a code of its own, 0x7500, not End's 0x4F00 with a modifier. Shift+Tab likewise
  // loses its character, going from 0x0F09 to 0x0F00.
  const WordCase cases[] = {
      {.what = "Enter", .scancode = SDL_SCANCODE_RETURN, .keycode = SDLK_RETURN, .word = 0x1C0D},
      {.what = "Esc", .scancode = SDL_SCANCODE_ESCAPE, .keycode = SDLK_ESCAPE, .word = 0x011B},
      {.what = "Tab", .scancode = SDL_SCANCODE_TAB, .keycode = SDLK_TAB, .word = 0x0F09},
      {.what = "Backspace",
       .scancode = SDL_SCANCODE_BACKSPACE,
       .keycode = SDLK_BACKSPACE,
       .word = 0x0E08},
      {.what = "Shift+Tab",
       .scancode = SDL_SCANCODE_TAB,
       .keycode = SDLK_TAB,
       .held = kShiftLeft,
       .word = 0x0F00},
      {.what = "F1", .scancode = SDL_SCANCODE_F1, .keycode = SDLK_F1, .word = 0x3B00},
      {.what = "F5", .scancode = SDL_SCANCODE_F5, .keycode = SDLK_F5, .word = 0x3F00},
      {.what = "F10", .scancode = SDL_SCANCODE_F10, .keycode = SDLK_F10, .word = 0x4400},
      {.what = "F11", .scancode = SDL_SCANCODE_F11, .keycode = SDLK_F11, .word = 0x8500},
      {.what = "F12", .scancode = SDL_SCANCODE_F12, .keycode = SDLK_F12, .word = 0x8600},
      {.what = "Up", .scancode = SDL_SCANCODE_UP, .keycode = SDLK_UP, .word = 0x4800},
      {.what = "Down", .scancode = SDL_SCANCODE_DOWN, .keycode = SDLK_DOWN, .word = 0x5000},
      {.what = "Left", .scancode = SDL_SCANCODE_LEFT, .keycode = SDLK_LEFT, .word = 0x4B00},
      {.what = "Right", .scancode = SDL_SCANCODE_RIGHT, .keycode = SDLK_RIGHT, .word = 0x4D00},
      {.what = "Home", .scancode = SDL_SCANCODE_HOME, .keycode = SDLK_HOME, .word = 0x4700},
      {.what = "End", .scancode = SDL_SCANCODE_END, .keycode = SDLK_END, .word = 0x4F00},
      {.what = "PgUp", .scancode = SDL_SCANCODE_PAGEUP, .keycode = SDLK_PAGEUP, .word = 0x4900},
      {.what = "PgDn", .scancode = SDL_SCANCODE_PAGEDOWN, .keycode = SDLK_PAGEDOWN, .word = 0x5100},
      {.what = "Ins", .scancode = SDL_SCANCODE_INSERT, .keycode = SDLK_INSERT, .word = 0x5200},
      {.what = "Del", .scancode = SDL_SCANCODE_DELETE, .keycode = SDLK_DELETE, .word = 0x5300},
      {.what = "Grey arrows ignore Num Lock",
       .scancode = SDL_SCANCODE_UP,
       .keycode = SDLK_UP,
       .locks = kShiftNumLock,
       .word = 0x4800},
      {.what = "Ctrl+End",
       .scancode = SDL_SCANCODE_END,
       .keycode = SDLK_END,
       .held = kShiftCtrl,
       .word = 0x7500},
      {.what = "Alt+a",
       .scancode = SDL_SCANCODE_A,
       .keycode = SDLK_a,
       .held = kShiftAlt,
       .word = 0x1E00},
      {.what = "Alt+f",
       .scancode = SDL_SCANCODE_F,
       .keycode = SDLK_f,
       .held = kShiftAlt,
       .word = 0x2100},
      {.what = "Alt+z",
       .scancode = SDL_SCANCODE_Z,
       .keycode = SDLK_z,
       .held = kShiftAlt,
       .word = 0x2C00},
      {.what = "Alt+Shift+m",
       .scancode = SDL_SCANCODE_M,
       .keycode = SDLK_m,
       .held = kShiftAlt | kShiftLeft,
       .word = 0x3200},
      {.what = "Alt+/",
       .scancode = SDL_SCANCODE_SLASH,
       .keycode = SDLK_SLASH,
       .held = kShiftAlt,
       .word = 0x3500},
      {.what = "Print Screen is no PC/AT key",
       .scancode = SDL_SCANCODE_PRINTSCREEN,
       .keycode = SDLK_PRINTSCREEN,
       .word = kNoWord},
      {.what = "Shift alone",
       .scancode = SDL_SCANCODE_LSHIFT,
       .keycode = SDLK_LSHIFT,
       .word = kNoWord},
  };
  ExpectWords(cases, std::size(cases));
}

// The low byte must be the letter's place in the alphabet, so Ctrl+C gives 3, while the high byte
// stays the letter's own scan code.
TEST(SdlKeys, CtrlWithEveryLetterGivesCodesOneToTwentySix) {
  const SDL_Scancode first = SDL_SCANCODE_A;
  for (int i = 0; i < 26; ++i) {
    HeldModifiers held = Hold(kShiftCtrl);
    // Counting up from A works because SDL numbers the scancodes of A to Z in a row, and its
    // letter keycodes are the ASCII values.
    const auto scancode = static_cast<SDL_Scancode>(first + i);
    const KeyOutcome out = TranslateSdlKey(Down(scancode, SDLK_a + i), held, kShiftCtrl);
    // An ASSERT, because the lines below dereference the word and an empty optional must not get
    // that far.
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
  // Called for its effect on held; the outcome is not needed. It marks the right Ctrl as down,
  // which Hold can't do.
  TranslateSdlKey(Down(SDL_SCANCODE_RCTRL), held, 0);
  const KeyOutcome out = TranslateSdlKey(Down(SDL_SCANCODE_C, SDLK_c), held, kShiftCtrl);
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x2E03));
}

// Num Lock and Shift work against each other: exactly one of them gives the digit, and both or
// neither give the cursor key. Pad1 is 0x4F31 with Shift alone, but 0x4F00 with Shift and Num
// Lock. The scan code is the same either way; only the low byte changes.
TEST(SdlKeys, KeypadFollowsNumLockAndShift) {
  // Pad7 arrives once with the keycode for Home and Pad4 once with that of q, and the words still
  // follow the scancode. Pad/ and PadEnter give the same words as the slash and Enter of the main
  // block.
  const WordCase cases[] = {
      {.what = "Pad7 Num",
       .scancode = SDL_SCANCODE_KP_7,
       .keycode = SDLK_KP_7,
       .locks = kShiftNumLock,
       .word = 0x4737},
      {.what = "Pad7", .scancode = SDL_SCANCODE_KP_7, .keycode = SDLK_HOME, .word = 0x4700},
      {.what = "Pad8 Num",
       .scancode = SDL_SCANCODE_KP_8,
       .keycode = SDLK_KP_8,
       .locks = kShiftNumLock,
       .word = 0x4838},
      {.what = "Pad8", .scancode = SDL_SCANCODE_KP_8, .keycode = SDLK_KP_8, .word = 0x4800},
      {.what = "Pad5 Num",
       .scancode = SDL_SCANCODE_KP_5,
       .keycode = SDLK_KP_5,
       .locks = kShiftNumLock,
       .word = 0x4C35},
      {.what = "Pad0 Num",
       .scancode = SDL_SCANCODE_KP_0,
       .keycode = SDLK_KP_0,
       .locks = kShiftNumLock,
       .word = 0x5230},
      {.what = "Pad0 is Ins", .scancode = SDL_SCANCODE_KP_0, .keycode = SDLK_KP_0, .word = 0x5200},
      {.what = "Pad. Num",
       .scancode = SDL_SCANCODE_KP_PERIOD,
       .keycode = SDLK_KP_PERIOD,
       .locks = kShiftNumLock,
       .word = 0x532E},
      {.what = "Pad. is Del",
       .scancode = SDL_SCANCODE_KP_PERIOD,
       .keycode = SDLK_KP_PERIOD,
       .word = 0x5300},
      {.what = "Shift+Pad1 Num is End",
       .scancode = SDL_SCANCODE_KP_1,
       .keycode = SDLK_KP_1,
       .held = kShiftLeft,
       .locks = kShiftNumLock,
       .word = 0x4F00},
      {.what = "Shift+Pad1 is 1",
       .scancode = SDL_SCANCODE_KP_1,
       .keycode = SDLK_KP_1,
       .held = kShiftLeft,
       .word = 0x4F31},
      {.what = "Pad+",
       .scancode = SDL_SCANCODE_KP_PLUS,
       .keycode = SDLK_KP_PLUS,
       .locks = kShiftNumLock,
       .word = 0x4E2B},
      {.what = "Pad-", .scancode = SDL_SCANCODE_KP_MINUS, .keycode = SDLK_KP_MINUS, .word = 0x4A2D},
      {.what = "Pad*",
       .scancode = SDL_SCANCODE_KP_MULTIPLY,
       .keycode = SDLK_KP_MULTIPLY,
       .word = 0x372A},
      {.what = "Pad/",
       .scancode = SDL_SCANCODE_KP_DIVIDE,
       .keycode = SDLK_KP_DIVIDE,
       .word = 0x352F},
      {.what = "PadEnter",
       .scancode = SDL_SCANCODE_KP_ENTER,
       .keycode = SDLK_KP_ENTER,
       .word = 0x1C0D},
      // A layout never turns a keypad key into a letter.
      {.what = "Pad4 with an odd keycode",
       .scancode = SDL_SCANCODE_KP_4,
       .keycode = SDLK_q,
       .locks = kShiftNumLock,
       .word = 0x4B34},
  };
  ExpectWords(cases, std::size(cases));
}

// Several keys can share one bit, so a Ctrl or Alt bit must stay set until both the left and the
// right key are up. The left and right Shift keys have separate bits.
TEST(SdlKeys, HeldModifiersSetBitsZeroToThreeAndKeepTheToggles) {
  HeldModifiers held;
  // Starts with two toggles on, so each step also shows that modifier changes leave them alone.
  uint8_t state = kShiftNumLock | kShiftInsert;
  // The steps form one sequence and can't be reordered: each expected value depends on the keys
  // still down from the steps before. Releasing the left Ctrl, for example, keeps kShiftCtrl
  // because the right one went down a step earlier.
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
    // Passes the new byte on to the next step, as a caller has to, so a wrong bit would carry
    // forward.
    state = out.shift_state;
    ++step;
  }
  // Stale modifier bits in the byte are replaced by what is really held.
  HeldModifiers none;
  // With nothing held, 0xFF becomes 0xF0: the low four bits are rebuilt from the held keys and the
  // high four, the toggles, pass through.
  EXPECT_EQ(int{TranslateSdlKey(Up(SDL_SCANCODE_B), none, 0xFF).shift_state}, 0xF0);
}

// Insert is the one key here that both toggles a bit and types a word; the three locks only change
// the byte.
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
    // Num Lock begins on, so its case checks switching off first and then on again, while the
    // other keys go the opposite way.
    uint8_t state = kShiftNumLock;
    const uint8_t start = state;
    KeyOutcome out = TranslateSdlKey(Down(k.scancode), held, state);
    // The XOR flips the key's own bit and requires all the others to stay put. Wrapping the values
    // in int makes gtest print numbers, not characters.
    EXPECT_EQ(int{out.shift_state}, int{static_cast<uint8_t>(start ^ k.bit)}) << int{k.bit};
    EXPECT_EQ(Hex(WordOf(out)), Hex(k.word));
    // Held down: the repeats change nothing and type nothing.
    SdlKeyEvent repeat = Down(k.scancode);
    repeat.repeat = true;
    out = TranslateSdlKey(repeat, held, out.shift_state);
    EXPECT_EQ(int{out.shift_state}, int{static_cast<uint8_t>(start ^ k.bit)}) << int{k.bit};
    EXPECT_FALSE(out.word.has_value());
    // The release comes between the two presses as it would on a keyboard, and its outcome carries
    // the toggled byte through to the second press.
    out = TranslateSdlKey(Up(k.scancode), held, out.shift_state);
    out = TranslateSdlKey(Down(k.scancode), held, out.shift_state);
    EXPECT_EQ(int{out.shift_state}, int{start}) << "second press turns it back, bit " << int{k.bit};
  }
  // The keypad's Ins (Num Lock off) toggles Insert too; typing "0" with Num Lock on does not.
  HeldModifiers held;
  // The same key, told apart only by the byte passed in: with Num Lock off it is Ins and sets the
  // bit, with Num Lock on it is a digit and the byte comes back unchanged.
  EXPECT_EQ(int{TranslateSdlKey(Down(SDL_SCANCODE_KP_0), held, 0).shift_state}, kShiftInsert);
  EXPECT_EQ(int{TranslateSdlKey(Down(SDL_SCANCODE_KP_0), held, kShiftNumLock).shift_state},
            kShiftNumLock);
}

TEST(SdlKeys, NumLockSetByAProgramIsWhereTheKeyStartsFrom) {
  HeldModifiers held;
  // A program switched Num Lock on; the byte says so, and the keypad types digits at once.
  KeyOutcome out = TranslateSdlKey(Down(SDL_SCANCODE_KP_3), held, kShiftNumLock);
  // 0x5133 is the digit '3' on scan code 0x51. After Num Lock goes off, the same key gives 0x5100,
  // which is PgDn.
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x5133));
  // Pressing Num Lock switches it off from there, not from any state the host keeps.
  out = TranslateSdlKey(Down(SDL_SCANCODE_NUMLOCKCLEAR), held, kShiftNumLock);
  EXPECT_EQ(int{out.shift_state}, 0);
  out = TranslateSdlKey(Down(SDL_SCANCODE_KP_3), held, out.shift_state);
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x5100));
}

// Tries both Enter keys with both Alt keys. The combination belongs to the window, so it sets the
// flag and must leave the word empty, or the running program would see a stray key.
TEST(SdlKeys, AltEnterTogglesFullScreenAndNeverReachesThePc) {
  for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
    for (SDL_Scancode alt : {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
      HeldModifiers held;
      TranslateSdlKey(Down(alt), held, 0);
      // Kept as a WindowKeyOutcome because toggle_full_screen is read from it; the tests that
      // store a plain KeyOutcome look only at the PC's side.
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
  // Ctrl turns Enter's carriage return into a line feed: 0x1C0A where the plain key gives 0x1C0D.
  EXPECT_EQ(Hex(WordOf(out)), Hex(0x1C0A));
}

// Extra modifiers don't get in the way: adding Alt or Shift to Ctrl still gives the break.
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
    // Num Lock is on beforehand, so the check on the byte below would notice a lost toggle as well
    // as Scroll Lock's bit being set by mistake.
    const uint8_t state = static_cast<uint8_t>(kShiftNumLock | c.held);
    KeyOutcome out = TranslateSdlKey(Down(c.scancode), held, state);
    // A word of 0 must really be there. Hex gives "0000" for it and "none" for an absent word, so
    // the two can't be confused.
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
  // Set directly because Hold maps the Ctrl bit to the left key only.
  right.right_ctrl = true;
  EXPECT_TRUE(TranslateSdlKey(Down(SDL_SCANCODE_PAUSE), right, kShiftCtrl).ctrl_break);
  // Pause alone types nothing.
  HeldModifiers none;
  const KeyOutcome pause = TranslateSdlKey(Down(SDL_SCANCODE_PAUSE), none, 0);
  EXPECT_FALSE(pause.word.has_value());
  EXPECT_FALSE(pause.ctrl_break);
}

// Walks through every scancode number with two keycodes, nine modifier mixes and four lock mixes,
// 72 calls each, to show that the word 0 and the ctrl_break flag appear together and only for the
// break keys.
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
    // The second keycode runs through the letters as the scancode rises: scancode 30 gets 30 % 26
    // = 4, the letter e. This covers layouts that put letters on unexpected keys.
    const SDL_Keycode keycodes[] = {SDLK_UNKNOWN, SDLK_a + scancode % 26};
    for (SDL_Keycode keycode : keycodes) {
      for (uint8_t h : helds) {
        for (uint8_t lock : locks) {
          // Made anew for every call, because the scancodes include the modifier keys themselves,
          // and pressing one would change held for the calls after it.
          HeldModifiers held = Hold(h);
          const auto code = static_cast<SDL_Scancode>(scancode);
          const WindowKeyOutcome out =
              TranslateSdlKey(Down(code, keycode), held, static_cast<uint8_t>(h | lock));
          // No word, or one other than 0, is the ordinary outcome, and the flag must then be off.
          // Only words of 0 go on to the checks below.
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
  // Guards against the loop passing without having met a break at all. If each of the four mixes
  // with Ctrl breaks on both keys, the count is 4 x 4 locks x 2 keycodes x 2 keys = 64.
  EXPECT_GT(breaks, 0);
}

// HeldFromSdl rebuilds the held keys from SDL's modifier mask, with left and right merging into
// one bit for Ctrl and Alt. KMOD_CAPS adds nothing to Bits, which covers held modifiers and not
// locks. The casts are needed because combining SDL_Keymod values with | gives an int.
TEST(SdlKeys, ModifiersReportedByTheHostAfterFocus) {
  const HeldModifiers held = HeldFromSdl(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
  EXPECT_EQ(int{held.Bits()}, kShiftLeft | kShiftCtrl);
  EXPECT_EQ(int{HeldFromSdl(static_cast<SDL_Keymod>(KMOD_RSHIFT | KMOD_LALT | KMOD_CAPS)).Bits()},
            kShiftRight | kShiftAlt);
  EXPECT_EQ(int{HeldFromSdl(KMOD_NONE).Bits()}, 0);
}

}  // namespace
}  // namespace pc
