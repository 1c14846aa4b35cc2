/*
 * Translates SDL key events into PC key events and keeps Alt+Enter for the window.
 * PcKeyEventFromSdl finds the PC key, by position except for letters, and carries over the press
 * and repeat flags. TranslateSdlKey and TypeSdlKey both start from that event and ask WindowTakes
 * first; only a key it declines goes on, to TranslatePcKey or to TypePcKey. The caller owns the
 * held modifiers and passes the same object from event to event.
 */
#include "pc/sdl_keys.h"

namespace pc {
namespace {

// Several host keys may share one PC key, as both Return scancodes do, but a scancode needs just
// one row: the search stops at the first match.
struct ScancodeRow {
  SDL_Scancode scancode;
  PcKey key;
};

// Host key positions (USB usage ids) and the PC/AT keys at the same place.
constexpr ScancodeRow kScancodes[] = {
    {SDL_SCANCODE_A, PcKey::kA},
    {SDL_SCANCODE_B, PcKey::kB},
    {SDL_SCANCODE_C, PcKey::kC},
    {SDL_SCANCODE_D, PcKey::kD},
    {SDL_SCANCODE_E, PcKey::kE},
    {SDL_SCANCODE_F, PcKey::kF},
    {SDL_SCANCODE_G, PcKey::kG},
    {SDL_SCANCODE_H, PcKey::kH},
    {SDL_SCANCODE_I, PcKey::kI},
    {SDL_SCANCODE_J, PcKey::kJ},
    {SDL_SCANCODE_K, PcKey::kK},
    {SDL_SCANCODE_L, PcKey::kL},
    {SDL_SCANCODE_M, PcKey::kM},
    {SDL_SCANCODE_N, PcKey::kN},
    {SDL_SCANCODE_O, PcKey::kO},
    {SDL_SCANCODE_P, PcKey::kP},
    {SDL_SCANCODE_Q, PcKey::kQ},
    {SDL_SCANCODE_R, PcKey::kR},
    {SDL_SCANCODE_S, PcKey::kS},
    {SDL_SCANCODE_T, PcKey::kT},
    {SDL_SCANCODE_U, PcKey::kU},
    {SDL_SCANCODE_V, PcKey::kV},
    {SDL_SCANCODE_W, PcKey::kW},
    {SDL_SCANCODE_X, PcKey::kX},
    {SDL_SCANCODE_Y, PcKey::kY},
    {SDL_SCANCODE_Z, PcKey::kZ},
    {SDL_SCANCODE_1, PcKey::k1},
    {SDL_SCANCODE_2, PcKey::k2},
    {SDL_SCANCODE_3, PcKey::k3},
    {SDL_SCANCODE_4, PcKey::k4},
    {SDL_SCANCODE_5, PcKey::k5},
    {SDL_SCANCODE_6, PcKey::k6},
    {SDL_SCANCODE_7, PcKey::k7},
    {SDL_SCANCODE_8, PcKey::k8},
    {SDL_SCANCODE_9, PcKey::k9},
    {SDL_SCANCODE_0, PcKey::k0},
    {SDL_SCANCODE_RETURN, PcKey::kEnter},
    {SDL_SCANCODE_RETURN2, PcKey::kEnter},
    {SDL_SCANCODE_ESCAPE, PcKey::kEsc},
    {SDL_SCANCODE_BACKSPACE, PcKey::kBackspace},
    {SDL_SCANCODE_TAB, PcKey::kTab},
    {SDL_SCANCODE_SPACE, PcKey::kSpace},
    {SDL_SCANCODE_MINUS, PcKey::kMinus},
    {SDL_SCANCODE_EQUALS, PcKey::kEquals},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::kRightBracket},
    {SDL_SCANCODE_BACKSLASH, PcKey::kBackslash},
    {SDL_SCANCODE_NONUSHASH, PcKey::kBackslash},
    // The extra key of 102-key keyboards types the backslash under a US layout, as here.
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::kBackslash},
    {SDL_SCANCODE_SEMICOLON, PcKey::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::kApostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::kBackquote},
    {SDL_SCANCODE_COMMA, PcKey::kComma},
    {SDL_SCANCODE_PERIOD, PcKey::kPeriod},
    {SDL_SCANCODE_SLASH, PcKey::kSlash},
    {SDL_SCANCODE_CAPSLOCK, PcKey::kCapsLock},
    {SDL_SCANCODE_F1, PcKey::kF1},
    {SDL_SCANCODE_F2, PcKey::kF2},
    {SDL_SCANCODE_F3, PcKey::kF3},
    {SDL_SCANCODE_F4, PcKey::kF4},
    {SDL_SCANCODE_F5, PcKey::kF5},
    {SDL_SCANCODE_F6, PcKey::kF6},
    {SDL_SCANCODE_F7, PcKey::kF7},
    {SDL_SCANCODE_F8, PcKey::kF8},
    {SDL_SCANCODE_F9, PcKey::kF9},
    {SDL_SCANCODE_F10, PcKey::kF10},
    {SDL_SCANCODE_F11, PcKey::kF11},
    {SDL_SCANCODE_F12, PcKey::kF12},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::kScrollLock},
    {SDL_SCANCODE_INSERT, PcKey::kInsert},
    {SDL_SCANCODE_HOME, PcKey::kHome},
    {SDL_SCANCODE_PAGEUP, PcKey::kPageUp},
    {SDL_SCANCODE_DELETE, PcKey::kDelete},
    {SDL_SCANCODE_END, PcKey::kEnd},
    {SDL_SCANCODE_PAGEDOWN, PcKey::kPageDown},
    {SDL_SCANCODE_RIGHT, PcKey::kRight},
    {SDL_SCANCODE_LEFT, PcKey::kLeft},
    {SDL_SCANCODE_DOWN, PcKey::kDown},
    {SDL_SCANCODE_UP, PcKey::kUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::kNumLock},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::kPadSlash},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::kPadStar},
    {SDL_SCANCODE_KP_MINUS, PcKey::kPadMinus},
    {SDL_SCANCODE_KP_PLUS, PcKey::kPadPlus},
    {SDL_SCANCODE_KP_ENTER, PcKey::kPadEnter},
    {SDL_SCANCODE_KP_1, PcKey::kPad1},
    {SDL_SCANCODE_KP_2, PcKey::kPad2},
    {SDL_SCANCODE_KP_3, PcKey::kPad3},
    {SDL_SCANCODE_KP_4, PcKey::kPad4},
    {SDL_SCANCODE_KP_5, PcKey::kPad5},
    {SDL_SCANCODE_KP_6, PcKey::kPad6},
    {SDL_SCANCODE_KP_7, PcKey::kPad7},
    {SDL_SCANCODE_KP_8, PcKey::kPad8},
    {SDL_SCANCODE_KP_9, PcKey::kPad9},
    {SDL_SCANCODE_KP_0, PcKey::kPad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::kPadPeriod},
    {SDL_SCANCODE_LCTRL, PcKey::kCtrl},
    {SDL_SCANCODE_LSHIFT, PcKey::kLeftShift},
    {SDL_SCANCODE_LALT, PcKey::kAlt},
    {SDL_SCANCODE_RCTRL, PcKey::kRightCtrl},
    {SDL_SCANCODE_RSHIFT, PcKey::kRightShift},
    {SDL_SCANCODE_RALT, PcKey::kRightAlt},
};

// Indexed by the letter's distance from 'a', so the order must stay alphabetical: SDLK_c - SDLK_a
// is 2 and gives kC.
constexpr PcKey kLetterKeys[26] = {
    PcKey::kA, PcKey::kB, PcKey::kC, PcKey::kD, PcKey::kE, PcKey::kF, PcKey::kG,
    PcKey::kH, PcKey::kI, PcKey::kJ, PcKey::kK, PcKey::kL, PcKey::kM, PcKey::kN,
    PcKey::kO, PcKey::kP, PcKey::kQ, PcKey::kR, PcKey::kS, PcKey::kT, PcKey::kU,
    PcKey::kV, PcKey::kW, PcKey::kX, PcKey::kY, PcKey::kZ,
};

// Relies on SDL numbering the keypad block without gaps, from Num Lock through the digits to the
// period.
bool IsKeypad(SDL_Scancode scancode) {
  return scancode >= SDL_SCANCODE_NUMLOCKCLEAR && scancode <= SDL_SCANCODE_KP_PERIOD;
}

// Alt+Enter is the window's: full screen, once per press, and nothing for the PC.
bool WindowTakes(const PcKeyEvent& key, const HeldModifiers& held, WindowKeyOutcome& outcome) {
  if (!IsAltEnter(key, held)) return false;
  // A repeat is still taken from the PC but doesn't toggle, or holding the keys down would flip
  // the window back and forth.
  outcome.toggle_full_screen = !key.repeat;
  return true;
}

}  // namespace

// Left and right keys are tested with their own masks, since HeldModifiers tracks them apart. Lock
// states such as Caps Lock are not carried over.
HeldModifiers HeldFromSdl(SDL_Keymod modifiers) {
  HeldModifiers held;
  held.left_shift = (modifiers & KMOD_LSHIFT) != 0;
  held.right_shift = (modifiers & KMOD_RSHIFT) != 0;
  held.left_ctrl = (modifiers & KMOD_LCTRL) != 0;
  held.right_ctrl = (modifiers & KMOD_RCTRL) != 0;
  held.left_alt = (modifiers & KMOD_LALT) != 0;
  held.right_alt = (modifiers & KMOD_RALT) != 0;
  return held;
}

// The position gives a first answer, which a letter keycode then overrides. A key in neither group
// gives kNone.
PcKey PcKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode) {
  PcKey key = PcKey::kNone;
  for (const auto& row : kScancodes) {
    if (row.scancode == scancode) {
      key = row.key;
      break;
    }
  }
  // A letter key types the letter the host layout puts on it (Z and Y swap on a German keyboard).
  // The keypad keeps its keys whatever a layout says.
  if (keycode >= SDLK_a && keycode <= SDLK_z && !IsKeypad(scancode)) {
    // On a German keyboard the key at the US Y position reports SDLK_z: the table says kY, but
    // index 25 here returns kZ. The key at the semicolon position reports no letter from a to z
    // there, so it stays kSemicolon.
    return kLetterKeys[keycode - SDLK_a];
  }
  return key;
}

PcKeyEvent PcKeyEventFromSdl(const SdlKeyEvent& event) {
  PcKeyEvent key;
  // Pause has no row in kScancodes, so PcKeyFromSdl alone would give kNone for it.
  key.key = event.scancode == SDL_SCANCODE_PAUSE ? PcKey::kPause
                                                 : PcKeyFromSdl(event.scancode, event.keycode);
  key.down = event.down;
  key.repeat = event.repeat;
  return key;
}

// Works on the shift state passed in and touches no PC memory, unlike TypeSdlKey.
WindowKeyOutcome TranslateSdlKey(const SdlKeyEvent& event, HeldModifiers& held,
                                 uint8_t shift_state) {
  const PcKeyEvent key = PcKeyEventFromSdl(event);
  WindowKeyOutcome outcome;
  // Set beforehand so that a key the window takes reports the shift state unchanged instead of a
  // default value.
  outcome.shift_state = shift_state;
  if (WindowTakes(key, held, outcome)) return outcome;
  // Assigns only the KeyOutcome part; toggle_full_screen keeps its false.
  static_cast<KeyOutcome&>(outcome) = TranslatePcKey(key, held, shift_state);
  return outcome;
}

WindowKeyOutcome TypeSdlKey(platform::PcMemory& pc, const SdlKeyEvent& event, HeldModifiers& held) {
  const PcKeyEvent key = PcKeyEventFromSdl(event);
  WindowKeyOutcome outcome;
  // This reading is what the caller gets back if the window takes the key; otherwise the outcome
  // of TypePcKey replaces it.
  outcome.shift_state = pc.keyboard.shift_state.load();
  // Has to come before TypePcKey, or the Enter of Alt+Enter would reach the PC as well. When the
  // window takes the key, `held` is left as it was.
  if (WindowTakes(key, held, outcome)) return outcome;
  static_cast<KeyOutcome&>(outcome) = TypePcKey(pc, key, held);
  return outcome;
}

}  // namespace pc
