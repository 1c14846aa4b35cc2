/*
 * Translates between PC keys, the words a BIOS keyboard call returns, characters and key names.
 * One table holds each key's word for the plain, Shift, Ctrl and Alt states, and the lookups here
 * draw on it. PressKey turns a key and the shift state into a word and a new state, while
 * CharacterWord goes the other way, from a character to the word that types it. ParseKeyName peels
 * modifiers off a text such as "Ctrl+X" and leaves the rest to KeyByName, which falls back on
 * CharacterWord. The only state kept is a character map built on first use.
 */
#include "pc/bios_keys.h"

#include <array>
#include <cctype>

#include "platform/core/pc_memory.h"

namespace pc {
namespace {

// Words as an enhanced PC/AT BIOS delivers them; the E0 marker that grey keys carry in the
// character byte is reported as 0, so every grey key reads as "0 and a scan code" like its keypad
// twin. Columns: normal, Shift, Ctrl, Alt.
constexpr BiosKeyEntry kTable[] = {
    {PcKey::kEsc, "Esc", 0x011B, 0x011B, 0x011B, 0x0100},
    {PcKey::k1, "1", 0x0231, 0x0221, 0, 0x7800},
    {PcKey::k2, "2", 0x0332, 0x0340, 0x0300, 0x7900},
    {PcKey::k3, "3", 0x0433, 0x0423, 0, 0x7A00},
    {PcKey::k4, "4", 0x0534, 0x0524, 0, 0x7B00},
    {PcKey::k5, "5", 0x0635, 0x0625, 0, 0x7C00},
    {PcKey::k6, "6", 0x0736, 0x075E, 0x071E, 0x7D00},
    {PcKey::k7, "7", 0x0837, 0x0826, 0, 0x7E00},
    {PcKey::k8, "8", 0x0938, 0x092A, 0, 0x7F00},
    {PcKey::k9, "9", 0x0A39, 0x0A28, 0, 0x8000},
    {PcKey::k0, "0", 0x0B30, 0x0B29, 0, 0x8100},
    {PcKey::kMinus, "-", 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {PcKey::kEquals, "=", 0x0D3D, 0x0D2B, 0, 0x8300},
    {PcKey::kBackspace, "Bksp", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {PcKey::kTab, "Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {PcKey::kQ, "Q", 0x1071, 0x1051, 0x1011, 0x1000, true},
    {PcKey::kW, "W", 0x1177, 0x1157, 0x1117, 0x1100, true},
    {PcKey::kE, "E", 0x1265, 0x1245, 0x1205, 0x1200, true},
    {PcKey::kR, "R", 0x1372, 0x1352, 0x1312, 0x1300, true},
    {PcKey::kT, "T", 0x1474, 0x1454, 0x1414, 0x1400, true},
    {PcKey::kY, "Y", 0x1579, 0x1559, 0x1519, 0x1500, true},
    {PcKey::kU, "U", 0x1675, 0x1655, 0x1615, 0x1600, true},
    {PcKey::kI, "I", 0x1769, 0x1749, 0x1709, 0x1700, true},
    {PcKey::kO, "O", 0x186F, 0x184F, 0x180F, 0x1800, true},
    {PcKey::kP, "P", 0x1970, 0x1950, 0x1910, 0x1900, true},
    {PcKey::kLeftBracket, "[", 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {PcKey::kRightBracket, "]", 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {PcKey::kEnter, "Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {PcKey::kA, "A", 0x1E61, 0x1E41, 0x1E01, 0x1E00, true},
    {PcKey::kS, "S", 0x1F73, 0x1F53, 0x1F13, 0x1F00, true},
    {PcKey::kD, "D", 0x2064, 0x2044, 0x2004, 0x2000, true},
    {PcKey::kF, "F", 0x2166, 0x2146, 0x2106, 0x2100, true},
    {PcKey::kG, "G", 0x2267, 0x2247, 0x2207, 0x2200, true},
    {PcKey::kH, "H", 0x2368, 0x2348, 0x2308, 0x2300, true},
    {PcKey::kJ, "J", 0x246A, 0x244A, 0x240A, 0x2400, true},
    {PcKey::kK, "K", 0x256B, 0x254B, 0x250B, 0x2500, true},
    {PcKey::kL, "L", 0x266C, 0x264C, 0x260C, 0x2600, true},
    {PcKey::kSemicolon, ";", 0x273B, 0x273A, 0, 0x2700},
    {PcKey::kApostrophe, "'", 0x2827, 0x2822, 0, 0x2800},
    {PcKey::kBackquote, "`", 0x2960, 0x297E, 0, 0x2900},
    {PcKey::kBackslash, "\\", 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    {PcKey::kZ, "Z", 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, true},
    {PcKey::kX, "X", 0x2D78, 0x2D58, 0x2D18, 0x2D00, true},
    {PcKey::kC, "C", 0x2E63, 0x2E43, 0x2E03, 0x2E00, true},
    {PcKey::kV, "V", 0x2F76, 0x2F56, 0x2F16, 0x2F00, true},
    {PcKey::kB, "B", 0x3062, 0x3042, 0x3002, 0x3000, true},
    {PcKey::kN, "N", 0x316E, 0x314E, 0x310E, 0x3100, true},
    {PcKey::kM, "M", 0x326D, 0x324D, 0x320D, 0x3200, true},
    {PcKey::kComma, ",", 0x332C, 0x333C, 0, 0x3300},
    {PcKey::kPeriod, ".", 0x342E, 0x343E, 0, 0x3400},
    {PcKey::kSlash, "/", 0x352F, 0x353F, 0, 0x3500},
    {PcKey::kPadStar, "Pad*", 0x372A, 0x372A, 0x9600, 0x3700},
    {PcKey::kSpace, "Space", 0x3920, 0x3920, 0x3920, 0x3920},
    {PcKey::kF1, "F1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {PcKey::kF2, "F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {PcKey::kF3, "F3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {PcKey::kF4, "F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {PcKey::kF5, "F5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {PcKey::kF6, "F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {PcKey::kF7, "F7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {PcKey::kF8, "F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {PcKey::kF9, "F9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {PcKey::kF10, "F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {PcKey::kPad7, "Pad7", 0x4700, 0x4737, 0x7700, 0, false, true},
    {PcKey::kPad8, "Pad8", 0x4800, 0x4838, 0x8D00, 0, false, true},
    {PcKey::kPad9, "Pad9", 0x4900, 0x4939, 0x8400, 0, false, true},
    {PcKey::kPadMinus, "Pad-", 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {PcKey::kPad4, "Pad4", 0x4B00, 0x4B34, 0x7300, 0, false, true},
    {PcKey::kPad5, "Pad5", 0x4C00, 0x4C35, 0x8F00, 0, false, true},
    {PcKey::kPad6, "Pad6", 0x4D00, 0x4D36, 0x7400, 0, false, true},
    {PcKey::kPadPlus, "Pad+", 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {PcKey::kPad1, "Pad1", 0x4F00, 0x4F31, 0x7500, 0, false, true},
    {PcKey::kPad2, "Pad2", 0x5000, 0x5032, 0x9100, 0, false, true},
    {PcKey::kPad3, "Pad3", 0x5100, 0x5133, 0x7600, 0, false, true},
    {PcKey::kPad0, "Pad0", 0x5200, 0x5230, 0x9200, 0, false, true},
    {PcKey::kPadPeriod, "Pad.", 0x5300, 0x532E, 0x9300, 0, false, true},
    {PcKey::kF11, "F11", 0x8500, 0x8700, 0x8900, 0x8B00},
    {PcKey::kF12, "F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    {PcKey::kPadEnter, "PadEnter", 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
    {PcKey::kPadSlash, "Pad/", 0x352F, 0x352F, 0x9500, 0xA400},
    {PcKey::kHome, "Home", 0x4700, 0x4700, 0x7700, 0x9700},
    {PcKey::kUp, "Up", 0x4800, 0x4800, 0x8D00, 0x9800},
    {PcKey::kPageUp, "PgUp", 0x4900, 0x4900, 0x8400, 0x9900},
    {PcKey::kLeft, "Left", 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {PcKey::kRight, "Right", 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {PcKey::kEnd, "End", 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {PcKey::kDown, "Down", 0x5000, 0x5000, 0x9100, 0xA000},
    {PcKey::kPageDown, "PgDn", 0x5100, 0x5100, 0x7600, 0xA100},
    {PcKey::kInsert, "Ins", 0x5200, 0x5200, 0x9200, 0xA200},
    {PcKey::kDelete, "Del", 0x5300, 0x5300, 0x9300, 0xA300},
};

// Keys without a table row: the modifiers and the locks.
struct NamedKey {
  const char* name;
  PcKey key;
};
// The list also gives second spellings for keys that do have a row, such as "Escape" for "Esc".
// KeyByName searches it after the table, so a name present in both would resolve to the table's
// key.
constexpr NamedKey kExtraNames[] = {
    {"LShift", PcKey::kLeftShift},    {"RShift", PcKey::kRightShift},
    {"Shift", PcKey::kLeftShift},     {"Ctrl", PcKey::kCtrl},
    {"RCtrl", PcKey::kRightCtrl},     {"Alt", PcKey::kAlt},
    {"RAlt", PcKey::kRightAlt},       {"CapsLock", PcKey::kCapsLock},
    {"NumLock", PcKey::kNumLock},     {"ScrollLock", PcKey::kScrollLock},
    {"Backspace", PcKey::kBackspace}, {"Escape", PcKey::kEsc},
    {"Insert", PcKey::kInsert},       {"Delete", PcKey::kDelete},
    {"PageUp", PcKey::kPageUp},       {"PageDown", PcKey::kPageDown},
    {"Return", PcKey::kEnter},
};

// Compares without regard to case. The casts matter because tolower is undefined for negative
// values, which a plain char above 127 can be.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Character → word for every printable ASCII character and the four control keys, built once
// from the table: the unshifted column first, so that a character both columns give (Space)
// keeps its plain key, and main-block keys before their keypad twins.
struct CharacterMap {
  // Indexed by character code; 0 means that no key in the table types the character.
  std::array<uint16_t, 128> word{};
  CharacterMap() {
    for (const auto& e : kTable) {
      // The test works on the key's numeric value, which for these keys is their scan code: 0x47
      // to 0x53 is the keypad block. Its digits and signs must not stand in for the main keys that
      // type the same characters.
      if (static_cast<uint8_t>(e.key) >= 0x47 && static_cast<uint8_t>(e.key) <= 0x53) continue;
      if (static_cast<uint8_t>(e.key) & 0x80) continue;
      // The keypad star needs a test of its own, because its scan code, 0x37, lies outside the
      // range above.
      if (e.key == PcKey::kPadStar) continue;
      // Only the plain and Shift words are entered, so most control characters get no key: 0x01
      // stays empty although Ctrl+A produces it.
      for (uint16_t w : {e.normal, e.shift}) {
        const uint8_t ch = static_cast<uint8_t>(w & 0xFF);
        // The first word found for a character stays. Space has 0x3920 in both columns and is
        // stored once, and words with character byte 0, such as Shift+Tab's 0x0F00, are passed
        // over.
        if (ch != 0 && ch < 128 && word[ch] == 0) word[ch] = w;
      }
    }
  }
};

// The map is built on the first call, and the language guarantees that this happens once even if
// several threads arrive together.
const CharacterMap& Characters() {
  static const CharacterMap map;
  return map;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid and nobody frees it. Modifier and
// lock keys have no row and give null, which callers must check.
const BiosKeyEntry* FindBiosKey(PcKey key) {
  for (const auto& e : kTable) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

// Left and right Shift have separate bits, but both Ctrl keys share one, as do both Alt keys, so
// the state alone cannot tell which of them is held. Lock keys give 0, because PressKey toggles
// them instead.
uint8_t ModifierBit(PcKey key) {
  switch (key) {
    case PcKey::kLeftShift:
      return platform::kShiftLeft;
    case PcKey::kRightShift:
      return platform::kShiftRight;
    case PcKey::kCtrl:
    case PcKey::kRightCtrl:
      return platform::kShiftCtrl;
    case PcKey::kAlt:
    case PcKey::kRightAlt:
      return platform::kShiftAlt;
    default:
      return 0;
  }
}

// Works out what one key press does without touching any shared state: the caller gets the new
// shift state and, if the key types something, its word. The lock keys flip their bit and type
// nothing.
KeyPress PressKey(PcKey key, uint8_t shift_state) {
  KeyPress press;
  press.shift_state = shift_state;
  switch (key) {
    case PcKey::kCapsLock:
      press.shift_state ^= platform::kShiftCapsLock;
      return press;
    case PcKey::kNumLock:
      press.shift_state ^= platform::kShiftNumLock;
      return press;
    case PcKey::kScrollLock:
      press.shift_state ^= platform::kShiftScrollLock;
      return press;
    default:
      break;
  }
  const BiosKeyEntry* e = FindBiosKey(key);
  // Modifiers end up here as well: the press carries no word and the state comes back unchanged,
  // so their bits have to be set by way of ModifierBit.
  if (e == nullptr) return press;

  const bool shifted = (shift_state & (platform::kShiftLeft | platform::kShiftRight)) != 0;
  uint16_t word = 0;
  // Alt outranks Ctrl, and Ctrl outranks Shift. With Ctrl+Alt held, Q therefore gives 0x1000, its
  // Alt word.
  if (shift_state & platform::kShiftAlt) {
    word = e->alt;
  } else if (shift_state & platform::kShiftCtrl) {
    word = e->ctrl;
  } else {
    bool use_shift = shifted;
    // A lock reverses Shift instead of adding to it. With Caps Lock on, Q gives 0x1051, and
    // Shift+Q goes back to 0x1071. Num Lock does the same for the keypad: Pad7 gives 0x4737 alone
    // and 0x4700 with Shift.
    if (e->caps_lock_swaps && (shift_state & platform::kShiftCapsLock)) use_shift = !use_shift;
    if (e->num_lock_swaps && (shift_state & platform::kShiftNumLock)) use_shift = !use_shift;
    word = use_shift ? e->shift : e->normal;
  }
  // A zero in the table marks a combination that types nothing, such as Ctrl+1 or Alt+Pad7, so no
  // word is reported.
  if (word == 0) return press;
  // Insert toggles its bit whenever the key acts as Insert (not when the keypad types "0").
  if (word == 0x5200) press.shift_state ^= platform::kShiftInsert;
  press.word = word;
  return press;
}

// Gives "A" as 0x1E41, scan code and character together. A character without a key, which includes
// everything from 128 up, comes back with scan code 0, so 0xE9 gives 0x00E9.
uint16_t CharacterWord(uint8_t character) {
  if (character < 128) {
    const uint16_t w = Characters().word[character];
    if (w != 0) return w;
  }
  return character;
}

// Tries the table's names, then the extra ones, then the single character. "7" therefore means the
// main key, as the keypad's is named "Pad7". An empty or unknown name gives kNone.
PcKey KeyByName(std::string_view name) {
  if (name.empty()) return PcKey::kNone;
  for (const auto& e : kTable) {
    if (SameName(name, e.name)) return e.key;
  }
  for (const auto& n : kExtraNames) {
    if (SameName(name, n.name)) return n.key;
  }
  if (name.size() == 1) {
    // A character names the key that types it ("x", "?", "{").
    const uint8_t ch = static_cast<uint8_t>(name[0]);
    // This finds the key but drops the Shift it may need: "?" maps to 0x353F, whose scan code 0x35
    // is the slash key. A caller who wants the character itself must add Shift.
    const uint16_t w = CharacterWord(ch);
    const uint8_t scan = static_cast<uint8_t>(w >> 8);
    // The cast relies on PcKey values being scan codes for the main keys; renumbering them would
    // break this. Scan code 0 means that no key was found.
    if (scan != 0) return static_cast<PcKey>(scan);
  }
  return PcKey::kNone;
}

// Both results are reset first, but after a failure modifiers may still hold the prefixes already
// peeled. "Ctrl+Alt+Del" yields both bits and the Delete key.
bool ParseKeyName(std::string_view text, PcKey& key, uint8_t& modifiers) {
  modifiers = 0;
  key = PcKey::kNone;
  // Peel modifier prefixes; a lone "+" after them is the key itself ("Shift++" is not used, but
  // "Alt++" would mean Alt and the plus key).
  for (;;) {
    const size_t plus = text.find('+');
    // A plus sign at the very start or end belongs to the key name. This keeps "Pad+" whole, and
    // in "Alt++" it leaves "+", which KeyByName resolves to the equals key without adding Shift.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 >= text.size()) break;
    const std::string_view prefix = text.substr(0, plus);
    uint8_t bit = 0;
    if (SameName(prefix, "Shift"))
      bit = platform::kShiftLeft;
    else if (SameName(prefix, "Ctrl"))
      bit = platform::kShiftCtrl;
    else if (SameName(prefix, "Alt"))
      bit = platform::kShiftAlt;
    else
      break;
    modifiers |= bit;
    // Each round shortens the text by at least two characters, so the loop must end. An unknown
    // prefix stops it instead and stays in the text, so "Foo+X" is looked up whole and fails.
    text.remove_prefix(plus + 1);
  }
  key = KeyByName(text);
  return key != PcKey::kNone;
}

}  // namespace pc
