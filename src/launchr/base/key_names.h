// The keys as LAUNCHR reads them. A key string is what ReadKey hands out: empty for no key, one
// byte for an ordinary key (its character from the BIOS word), or the two bytes 0 and the scan
// code for an extended key (arrows, function keys, Alt + letter, Shift-Tab, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bios/scan_codes.h"
#include "platform/core/ascii.h"

namespace launchr {

// The first byte of an extended key string.
inline constexpr char kExtendedKey = '\0';

// Characters of ordinary keys.
inline constexpr char kCtrlC = 3;
inline constexpr char kCtrlD = 4;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kCtrlO = 15;
inline constexpr char kCtrlP = 16;
inline constexpr char kCtrlT = 20;
inline constexpr char kCtrlY = 25;
inline constexpr char kEsc = 27;

// Scan codes of extended keys.
using namespace platform::scan_codes;

// Alt + letter: from kScanFirstAltLetter the scan codes carry the letters of those keys ('\0'
// where there is none).
inline constexpr std::string_view kAltLetters{"QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM", 35};

inline std::string CharacterKey(char c) {
  return std::string(1, c);
}
inline std::string ExtendedKey(uint8_t scan) {
  return std::string{kExtendedKey, static_cast<char>(scan)};
}
// Upper case for an ordinary key; an extended key's scan code is left as it is.
inline std::string UpperKey(std::string key) {
  if (key.size() == 1) key[0] = platform::AsciiUpper(key[0]);
  return key;
}
inline bool IsCharacterKey(std::string_view key, char c) {
  return key.size() == 1 && key[0] == c;
}
inline bool IsExtendedKey(std::string_view key, uint8_t scan) {
  return key.size() == 2 && key[0] == kExtendedKey && static_cast<uint8_t>(key[1]) == scan;
}

}  // namespace launchr
