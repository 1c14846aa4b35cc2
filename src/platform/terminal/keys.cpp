// The PC/AT BIOS key words, extended (0 and a scan code) and ordinary, to terminal keys.
#include "platform/terminal/keys.h"

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/core/cp437_glyphs.h"

namespace platform {

namespace {

// One row of the extended-key table. The search matches on scan alone, so a scan code may stand in
// one row only; a second row with the same code would never be reached.
struct ScanKey {
  uint8_t scan;
  VTermKey key;
  VTermModifier modifiers;
};

constexpr VTermModifier kNone = VTERM_MOD_NONE;
constexpr VTermModifier kShift = VTERM_MOD_SHIFT;
constexpr VTermModifier kCtrl = VTERM_MOD_CTRL;
constexpr VTermModifier kAlt = VTERM_MOD_ALT;

// Counts function keys from 1, as their labels do: F(11) is VTERM_KEY_FUNCTION_0 + 11, the F11
// key.
constexpr VTermKey F(int n) {
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION_0 + n);
}

// Extended keys: the scan codes a PC/AT BIOS gives each key alone, with Shift, Ctrl and Alt.
constexpr ScanKey kScanKeys[] = {
    {0x48, VTERM_KEY_UP, kNone},
    {0x50, VTERM_KEY_DOWN, kNone},
    {0x4B, VTERM_KEY_LEFT, kNone},
    {0x4D, VTERM_KEY_RIGHT, kNone},
    {0x47, VTERM_KEY_HOME, kNone},
    {0x4F, VTERM_KEY_END, kNone},
    {0x49, VTERM_KEY_PAGEUP, kNone},
    {0x51, VTERM_KEY_PAGEDOWN, kNone},
    {0x52, VTERM_KEY_INS, kNone},
    {0x53, VTERM_KEY_DEL, kNone},
    {0x8D, VTERM_KEY_UP, kCtrl},
    {0x91, VTERM_KEY_DOWN, kCtrl},
    {0x73, VTERM_KEY_LEFT, kCtrl},
    {0x74, VTERM_KEY_RIGHT, kCtrl},
    {0x77, VTERM_KEY_HOME, kCtrl},
    {0x75, VTERM_KEY_END, kCtrl},
    {0x84, VTERM_KEY_PAGEUP, kCtrl},
    {0x76, VTERM_KEY_PAGEDOWN, kCtrl},
    {0x92, VTERM_KEY_INS, kCtrl},
    {0x93, VTERM_KEY_DEL, kCtrl},
    {0x98, VTERM_KEY_UP, kAlt},
    {0xA0, VTERM_KEY_DOWN, kAlt},
    {0x9B, VTERM_KEY_LEFT, kAlt},
    {0x9D, VTERM_KEY_RIGHT, kAlt},
    {0x97, VTERM_KEY_HOME, kAlt},
    {0x9F, VTERM_KEY_END, kAlt},
    {0x99, VTERM_KEY_PAGEUP, kAlt},
    {0xA1, VTERM_KEY_PAGEDOWN, kAlt},
    {0xA2, VTERM_KEY_INS, kAlt},
    {0xA3, VTERM_KEY_DEL, kAlt},
    {0x0F, VTERM_KEY_TAB, kShift},
    {0x94, VTERM_KEY_TAB, kCtrl},
    {0xA5, VTERM_KEY_TAB, kAlt},
    {0x01, VTERM_KEY_ESCAPE, kAlt},
    {0x0E, VTERM_KEY_BACKSPACE, kAlt},
    {0x1C, VTERM_KEY_ENTER, kAlt},
    {0xA6, VTERM_KEY_KP_ENTER, kAlt},
    {0x85, F(11), kNone},
    {0x86, F(12), kNone},
    {0x87, F(11), kShift},
    {0x88, F(12), kShift},
    {0x89, F(11), kCtrl},
    {0x8A, F(12), kCtrl},
    {0x8B, F(11), kAlt},
    {0x8C, F(12), kAlt},
};

// Alt with a character key: 0 and the key's scan code, the character itself lost.
struct AltCharacter {
  uint8_t scan;
  char character;
};
// Two scan codes may share a character, since the search runs from scan code to character: 0x35
// and 0xA4 both give '/', 0x4A and 0x82 both '-'.
constexpr AltCharacter kAltCharacters[] = {
    {0x10, 'q'}, {0x11, 'w'},  {0x12, 'e'}, {0x13, 'r'},  {0x14, 't'}, {0x15, 'y'}, {0x16, 'u'},
    {0x17, 'i'}, {0x18, 'o'},  {0x19, 'p'}, {0x1A, '['},  {0x1B, ']'}, {0x1E, 'a'}, {0x1F, 's'},
    {0x20, 'd'}, {0x21, 'f'},  {0x22, 'g'}, {0x23, 'h'},  {0x24, 'j'}, {0x25, 'k'}, {0x26, 'l'},
    {0x27, ';'}, {0x28, '\''}, {0x29, '`'}, {0x2B, '\\'}, {0x2C, 'z'}, {0x2D, 'x'}, {0x2E, 'c'},
    {0x2F, 'v'}, {0x30, 'b'},  {0x31, 'n'}, {0x32, 'm'},  {0x33, ','}, {0x34, '.'}, {0x35, '/'},
    {0x37, '*'}, {0x4A, '-'},  {0x4E, '+'}, {0xA4, '/'},  {0x78, '1'}, {0x79, '2'}, {0x7A, '3'},
    {0x7B, '4'}, {0x7C, '5'},  {0x7D, '6'}, {0x7E, '7'},  {0x7F, '8'}, {0x80, '9'}, {0x81, '0'},
    {0x82, '-'}, {0x83, '='},
};

TerminalKeyPress Key(VTermKey key, VTermModifier modifiers = kNone) {
  TerminalKeyPress press;
  press.kind = TerminalKeyPress::Kind::kKey;
  press.key = key;
  press.modifiers = modifiers;
  return press;
}

TerminalKeyPress Character(uint32_t character, VTermModifier modifiers = kNone) {
  TerminalKeyPress press;
  press.kind = TerminalKeyPress::Kind::kCharacter;
  press.character = character;
  press.modifiers = modifiers;
  return press;
}

// Tries the function-key runs first, then the two tables. No scan code is in more than one of
// these, so their order does not affect the result.
TerminalKeyPress ExtendedKey(uint8_t scan) {
  // Function keys F1-F10 alone and with Shift, Ctrl and Alt are four runs of ten scan codes.
  if (scan >= 0x3B && scan <= 0x44) return Key(F(scan - 0x3B + 1));
  // The offset into the run gives the key's number: 0x56 - 0x54 + 1 is 3, so 0x56 is Shift+F3.
  if (scan >= 0x54 && scan <= 0x5D) return Key(F(scan - 0x54 + 1), kShift);
  if (scan >= 0x5E && scan <= 0x67) return Key(F(scan - 0x5E + 1), kCtrl);
  if (scan >= 0x68 && scan <= 0x71) return Key(F(scan - 0x68 + 1), kAlt);
  for (const ScanKey& entry : kScanKeys) {
    if (entry.scan == scan) return Key(entry.key, entry.modifiers);
  }
  for (const AltCharacter& entry : kAltCharacters) {
    if (entry.scan == scan) return Character(static_cast<unsigned char>(entry.character), kAlt);
  }
  // A scan code found nowhere gives a default-constructed press, with neither key nor character
  // filled in.
  return {};
}

}  // namespace

TerminalKeyPress TerminalKeyOf(KeyStroke stroke) {
  const uint8_t c = stroke.character;
  // This has to come before the extended test, which would also accept a zero character and then
  // find no key for scan code 0.
  if (c == 0 && stroke.scan == 0) return Character(0x03);  // Ctrl+Break interrupts as Ctrl+C does
  // 0xE0 is both a prefix for extended keys and a CP437 letter, and the scan code tells them
  // apart: 0xE0 with 0x48 is the Up key, while 0xE0 with 0 goes on to the glyph table.
  if (c == 0 || (c == 0xE0 && stroke.scan != 0)) return ExtendedKey(stroke.scan);
  // Only the character decides here, so a Ctrl+letter with the same code, such as Ctrl+M (13) or
  // Ctrl+I (9), is sent as the named key.
  switch (c) {
    case 13:
      return Key(VTERM_KEY_ENTER);
    case 9:
      return Key(VTERM_KEY_TAB);
    case 8:
      return Key(VTERM_KEY_BACKSPACE);
    case 27:
      return Key(VTERM_KEY_ESCAPE);
    case 0x7F:
      // Plain Backspace already goes out as 0x7F, the erase character the console sets, so 0x08
      // keeps the two distinct.
      return Character(0x08);  // Ctrl+Backspace
    default:
      break;
  }
  if (c < 0x20) return Character(c);  // Ctrl+letter and the other control codes, as they are
  return Character(c < 0x80 ? c : kCp437Glyphs[c]);
}

// Converting to CP437 first makes each character one byte, so one byte can become one keystroke.
// Whatever the conversion leaves in `pending` is dropped on return.
std::vector<KeyStroke> KeyStrokesOfTerminalInput(std::string_view input) {
  std::vector<KeyStroke> keys;
  std::string pending;
  const std::string text = Utf8ToCp437(input, pending);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    // An ESC at the very end, or before any other byte, is not skipped and becomes an Esc key
    // below.
    if (c == 0x1B && i + 1 < text.size() && (text[i + 1] == '[' || text[i + 1] == 'O')) {
      // A key sequence: CSI parameters up to the final byte, or SS3 and one byte.
      size_t end = i + 2;
      // For ESC [ 1 ; 5 A, `end` starts on '1', passes the bytes below 0x40 and stops on 'A', so
      // all six bytes are skipped. For ESC O P it is already on 'P'.
      if (text[i + 1] == '[') {
        while (end < text.size() &&
               (static_cast<uint8_t>(text[end]) < 0x40 || static_cast<uint8_t>(text[end]) > 0x7E)) {
          ++end;
        }
      }
      // A sequence cut off by the end of the input leaves `end` at text.size(); `i` is then held
      // on the last byte and the loop ends.
      i = std::min(end, text.size() - 1);
      continue;
    }
    switch (c) {
      // Line feed counts as Enter too, because a terminal's input side commonly turns the carriage
      // return of Enter into one.
      case '\n':
      case '\r':
        keys.push_back(KeyStroke{13, 0x1C});
        break;
      case '\t':
        keys.push_back(KeyStroke{9, 0x0F});
        break;
      case 0x7F:
      case 0x08:
        keys.push_back(KeyStroke{8, 0x0E});
        break;
      case 0x1B:
        keys.push_back(KeyStroke{27, 0x01});
        break;
      default:
        // The key that made the character is not known, so the scan code is 0. A returned 0xE0 is
        // therefore still read as a letter by TerminalKeyOf.
        keys.push_back(KeyStroke{c, 0});
        break;
    }
  }
  return keys;
}

}  // namespace platform
