/*
 * Turns a viewer's keysym into either a code page 437 character or a key event at a US-keyboard
 * position. VncServer::OnKey asks for the character first and types it directly when neither Ctrl
 * nor the left Alt is held; otherwise, or when there is no character, it asks for the key event
 * and passes that on with the modifiers held. Both lookups depend only on their arguments and
 * constant data, so they need no lock and no order of calls.
 */
#include "pc/vnc_keys.h"

#include "pc/cp437.h"

namespace pc {
namespace {

// Several keysyms may share a scancode, as Tab and ISO_Left_Tab do, but each keysym needs a single
// row: the search stops at the first match.
struct KeysymRow {
  uint32_t keysym;
  SDL_Scancode scancode;
};

// Keysyms of keys that type no character (X11's keysymdef values).
constexpr KeysymRow kFunctionKeys[] = {
    {0xFF08, SDL_SCANCODE_BACKSPACE},  {0xFF09, SDL_SCANCODE_TAB},
    {0xFE20, SDL_SCANCODE_TAB},  // ISO_Left_Tab: Shift+Tab on most viewers
    {0xFF0D, SDL_SCANCODE_RETURN},     {0xFF1B, SDL_SCANCODE_ESCAPE},
    {0xFF14, SDL_SCANCODE_SCROLLLOCK}, {0xFF50, SDL_SCANCODE_HOME},
    {0xFF13, SDL_SCANCODE_PAUSE},      {0xFF6B, SDL_SCANCODE_PAUSE},  // Pause, Break (Ctrl+Pause)
    {0xFF51, SDL_SCANCODE_LEFT},       {0xFF52, SDL_SCANCODE_UP},
    {0xFF53, SDL_SCANCODE_RIGHT},      {0xFF54, SDL_SCANCODE_DOWN},
    {0xFF55, SDL_SCANCODE_PAGEUP},     {0xFF56, SDL_SCANCODE_PAGEDOWN},
    {0xFF57, SDL_SCANCODE_END},        {0xFF63, SDL_SCANCODE_INSERT},
    {0xFFFF, SDL_SCANCODE_DELETE},     {0xFF7F, SDL_SCANCODE_NUMLOCKCLEAR},
    {0xFF8D, SDL_SCANCODE_KP_ENTER},   {0xFFAA, SDL_SCANCODE_KP_MULTIPLY},
    {0xFFAB, SDL_SCANCODE_KP_PLUS},    {0xFFAD, SDL_SCANCODE_KP_MINUS},
    {0xFFAE, SDL_SCANCODE_KP_PERIOD},  {0xFFAF, SDL_SCANCODE_KP_DIVIDE},
    {0xFF95, SDL_SCANCODE_KP_7},       // KP_Home
    {0xFF96, SDL_SCANCODE_KP_4},       // KP_Left
    {0xFF97, SDL_SCANCODE_KP_8},       // KP_Up
    {0xFF98, SDL_SCANCODE_KP_6},       // KP_Right
    {0xFF99, SDL_SCANCODE_KP_2},       // KP_Down
    {0xFF9A, SDL_SCANCODE_KP_9},       // KP_Page_Up
    {0xFF9B, SDL_SCANCODE_KP_3},       // KP_Page_Down
    {0xFF9C, SDL_SCANCODE_KP_1},       // KP_End
    {0xFF9D, SDL_SCANCODE_KP_5},       // KP_Begin
    {0xFF9E, SDL_SCANCODE_KP_0},       // KP_Insert
    {0xFF9F, SDL_SCANCODE_KP_PERIOD},  // KP_Delete
    {0xFFE1, SDL_SCANCODE_LSHIFT},     {0xFFE2, SDL_SCANCODE_RSHIFT},
    {0xFFE3, SDL_SCANCODE_LCTRL},      {0xFFE4, SDL_SCANCODE_RCTRL},
    {0xFFE5, SDL_SCANCODE_CAPSLOCK},   {0xFFE7, SDL_SCANCODE_LALT},  // Meta_L
    {0xFFE8, SDL_SCANCODE_RALT},                                     // Meta_R
    {0xFFE9, SDL_SCANCODE_LALT},       {0xFFEA, SDL_SCANCODE_RALT},
    {0xFE03, SDL_SCANCODE_RALT},  // ISO_Level3_Shift (AltGr)
};

// Printable ASCII as the US-keyboard key that types it.
SDL_Scancode ScancodeOfCharacter(uint8_t c) {
  // SDL numbers the letter scancodes in alphabetical order, so 'c' is SDL_SCANCODE_A + 2.
  if (c >= 'a' && c <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
  // SDL puts 0 after 9, not before 1, so '0' cannot join this range and is handled in the switch.
  if (c >= '1' && c <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
  // Both characters of a key give the same scancode. The Shift state is not returned: Shift comes
  // as a keysym of its own.
  switch (c) {
    case '0':
    case ')':
      return SDL_SCANCODE_0;
    case '!':
      return SDL_SCANCODE_1;
    case '@':
      return SDL_SCANCODE_2;
    case '#':
      return SDL_SCANCODE_3;
    case '$':
      return SDL_SCANCODE_4;
    case '%':
      return SDL_SCANCODE_5;
    case '^':
      return SDL_SCANCODE_6;
    case '&':
      return SDL_SCANCODE_7;
    case '*':
      return SDL_SCANCODE_8;
    case '(':
      return SDL_SCANCODE_9;
    case ' ':
      return SDL_SCANCODE_SPACE;
    case '-':
    case '_':
      return SDL_SCANCODE_MINUS;
    case '=':
    case '+':
      return SDL_SCANCODE_EQUALS;
    case '[':
    case '{':
      return SDL_SCANCODE_LEFTBRACKET;
    case ']':
    case '}':
      return SDL_SCANCODE_RIGHTBRACKET;
    case '\\':
    case '|':
      return SDL_SCANCODE_BACKSLASH;
    case ';':
    case ':':
      return SDL_SCANCODE_SEMICOLON;
    case '\'':
    case '"':
      return SDL_SCANCODE_APOSTROPHE;
    case '`':
    case '~':
      return SDL_SCANCODE_GRAVE;
    case ',':
    case '<':
      return SDL_SCANCODE_COMMA;
    case '.':
    case '>':
      return SDL_SCANCODE_PERIOD;
    case '/':
    case '?':
      return SDL_SCANCODE_SLASH;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

std::optional<SdlKeyEvent> SdlKeyFromKeysym(uint32_t keysym, bool down) {
  SdlKeyEvent event;
  event.down = down;
  if (keysym >= 0xFFBE && keysym <= 0xFFC9) {  // F1..F12
    // 0xFFC0 gives F1 + 2, which is F3. The range must end at F12, because SDL's F13 does not
    // follow it directly.
    event.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (keysym - 0xFFBE));
    return event;
  }
  if (keysym >= 0xFFB0 && keysym <= 0xFFB9) {  // KP_0..KP_9
    // SDL orders the keypad 1 to 9, then 0, so zero is picked out first; 0xFFB5 gives KP_1 + 4,
    // which is KP_5.
    event.scancode = keysym == 0xFFB0
                         ? SDL_SCANCODE_KP_0
                         : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (keysym - 0xFFB1));
    return event;
  }
  for (const KeysymRow& row : kFunctionKeys) {
    if (row.keysym == keysym) {
      event.scancode = row.scancode;
      return event;
    }
  }
  // Characters get here from OnKey when a command modifier is held: Ctrl with keysym 0x63 becomes
  // the C key.
  if (keysym >= 0x20 && keysym <= 0x7E) {
    const uint8_t c = static_cast<uint8_t>(keysym);
    event.scancode = ScancodeOfCharacter(c);
    if (c >= 'a' && c <= 'z') event.keycode = static_cast<SDL_Keycode>(c);
    // SDL's letter keycodes are the lowercase ones, so 'Q' becomes 'q'. Other keys keep
    // SDLK_UNKNOWN and go by scancode alone.
    if (c >= 'A' && c <= 'Z') event.keycode = static_cast<SDL_Keycode>(c - 'A' + 'a');
    if (event.scancode == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

std::optional<uint8_t> CharacterFromKeysym(uint32_t keysym) {
  // Code page 437 agrees with ASCII in this range, so the value needs no conversion.
  if (keysym >= 0x20 && keysym <= 0x7E) return static_cast<uint8_t>(keysym);
  // Latin-1 keysyms are their Unicode code points.
  if (keysym >= 0xA0 && keysym <= 0xFF) {
    const char32_t code = keysym;
    std::string utf8;
    // Two UTF-8 bytes are enough for A0h to FFh: E9h (é) becomes C3h A9h, which is 82h in code
    // page 437.
    utf8 += static_cast<char>(0xC0 | (code >> 6));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
    const std::string cp = Utf8ToCp437(utf8);
    // A '?' here counts as no match; a typed question mark has already returned above.
    if (cp.size() == 1 && cp[0] != '?') return static_cast<uint8_t>(cp[0]);
  }
  // Arrows, modifiers and keypad keys end here, which sends OnKey on to SdlKeyFromKeysym.
  return std::nullopt;
}

}  // namespace pc
