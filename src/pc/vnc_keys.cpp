/*
 * Translates X keysyms in two independent ways: to a PC key pressed or released, or to the code
 * page 437 character they type. The key path tries the two contiguous ranges first, then a table,
 * then printable ASCII. Both lookups keep no state, so the caller tracks held modifiers and
 * decides which of the two to use.
 */
#include "pc/vnc_keys.h"

#include <string>

#include "pc/cp437.h"

namespace pc {
namespace {

struct KeysymRow {
  uint32_t keysym;
  PcKey key;
};

// Keysyms of keys that type no character (X11's keysymdef values).
constexpr KeysymRow kFunctionKeys[] = {
    {0xFF08, PcKey::kBackspace},  {0xFF09, PcKey::kTab},
    {0xFE20, PcKey::kTab},  // ISO_Left_Tab: Shift+Tab on most viewers
    {0xFF0D, PcKey::kEnter},      {0xFF1B, PcKey::kEsc},
    {0xFF14, PcKey::kScrollLock}, {0xFF50, PcKey::kHome},
    {0xFF13, PcKey::kPause},      {0xFF6B, PcKey::kPause},  // Pause, Break (Ctrl+Pause)
    {0xFF51, PcKey::kLeft},       {0xFF52, PcKey::kUp},
    {0xFF53, PcKey::kRight},      {0xFF54, PcKey::kDown},
    {0xFF55, PcKey::kPageUp},     {0xFF56, PcKey::kPageDown},
    {0xFF57, PcKey::kEnd},        {0xFF63, PcKey::kInsert},
    {0xFFFF, PcKey::kDelete},     {0xFF7F, PcKey::kNumLock},
    {0xFF8D, PcKey::kPadEnter},   {0xFFAA, PcKey::kPadStar},
    {0xFFAB, PcKey::kPadPlus},    {0xFFAD, PcKey::kPadMinus},
    {0xFFAE, PcKey::kPadPeriod},  {0xFFAF, PcKey::kPadSlash},
    {0xFF95, PcKey::kPad7},       // KP_Home
    {0xFF96, PcKey::kPad4},       // KP_Left
    {0xFF97, PcKey::kPad8},       // KP_Up
    {0xFF98, PcKey::kPad6},       // KP_Right
    {0xFF99, PcKey::kPad2},       // KP_Down
    {0xFF9A, PcKey::kPad9},       // KP_Page_Up
    {0xFF9B, PcKey::kPad3},       // KP_Page_Down
    {0xFF9C, PcKey::kPad1},       // KP_End
    {0xFF9D, PcKey::kPad5},       // KP_Begin
    {0xFF9E, PcKey::kPad0},       // KP_Insert
    {0xFF9F, PcKey::kPadPeriod},  // KP_Delete
    {0xFFE1, PcKey::kLeftShift},  {0xFFE2, PcKey::kRightShift},
    {0xFFE3, PcKey::kCtrl},       {0xFFE4, PcKey::kRightCtrl},
    {0xFFE5, PcKey::kCapsLock},   {0xFFE7, PcKey::kAlt},  // Meta_L
    {0xFFE8, PcKey::kRightAlt},                           // Meta_R
    {0xFFE9, PcKey::kAlt},        {0xFFEA, PcKey::kRightAlt},
    {0xFE03, PcKey::kRightAlt},  // ISO_Level3_Shift (AltGr)
};

// Indexed by distance from the F1 keysym, so the order must follow the keysyms.
constexpr PcKey kFunctionKeyRow[12] = {PcKey::kF1, PcKey::kF2,  PcKey::kF3,  PcKey::kF4,
                                       PcKey::kF5, PcKey::kF6,  PcKey::kF7,  PcKey::kF8,
                                       PcKey::kF9, PcKey::kF10, PcKey::kF11, PcKey::kF12};
// Indexed by the digit itself; the keypad's navigation keysyms, such as KP_Home, reach the same
// keys through the table above.
constexpr PcKey kPadDigits[10] = {PcKey::kPad0, PcKey::kPad1, PcKey::kPad2, PcKey::kPad3,
                                  PcKey::kPad4, PcKey::kPad5, PcKey::kPad6, PcKey::kPad7,
                                  PcKey::kPad8, PcKey::kPad9};

}  // namespace

std::optional<PcKeyEvent> PcKeyFromKeysym(uint32_t keysym, bool down) {
  PcKeyEvent event;
  event.down = down;
  if (keysym >= 0xFFBE && keysym <= 0xFFC9) {  // F1..F12
    // For example 0xFFC0 - 0xFFBE = 2, which is F3; the range test keeps the index within 0 to 11.
    event.key = kFunctionKeyRow[keysym - 0xFFBE];
    return event;
  }
  if (keysym >= 0xFFB0 && keysym <= 0xFFB9) {  // KP_0..KP_9
    event.key = kPadDigits[keysym - 0xFFB0];
    return event;
  }
  // A linear search in which the first match wins, so a keysym listed twice would use its earlier
  // row.
  for (const KeysymRow& row : kFunctionKeys) {
    if (row.keysym == keysym) {
      event.key = row.key;
      return event;
    }
  }
  // A printable character as the US-keyboard key that types it (either case of a letter).
  if (keysym >= 0x20 && keysym <= 0x7E) {
    // The key is the upper byte of the character's word; the lower byte is dropped, as an event
    // carries a key and not a character.
    event.key = static_cast<PcKey>(CharacterWord(static_cast<uint8_t>(keysym)) >> 8);
    if (event.key == PcKey::kNone) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

std::optional<uint8_t> CharacterFromKeysym(uint32_t keysym) {
  if (keysym >= 0x20 && keysym <= 0x7E) return static_cast<uint8_t>(keysym);
  // Latin-1 keysyms are their Unicode code points.
  if (keysym >= 0xA0 && keysym <= 0xFF) {
    const char32_t code = keysym;
    std::string utf8;
    // Two-byte UTF-8, enough for this whole range: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
    // 0xA9.
    utf8 += static_cast<char>(0xC0 | (code >> 6));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
    const std::string cp = Utf8ToCp437(utf8);
    // A question mark here counts as no equivalent. The real one, 0x3F, has already returned from
    // the ASCII branch, so it is not lost.
    if (cp.size() == 1 && cp[0] != '?') return static_cast<uint8_t>(cp[0]);
  }
  return std::nullopt;
}

}  // namespace pc
