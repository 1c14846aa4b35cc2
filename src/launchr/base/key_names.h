// The keys as LAUNCHR reads them. A key string is what ReadKey hands out: empty for no key, one
// byte for an ordinary key (its character from the BIOS word), or the two bytes 0 and the scan
// code for an extended key (arrows, function keys, Alt + letter, Shift-Tab, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
inline constexpr uint8_t kScanShiftTab = 15;
inline constexpr uint8_t kScanAltSlash = 53;
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF2 = 60;
inline constexpr uint8_t kScanF3 = 61;
inline constexpr uint8_t kScanF4 = 62;
inline constexpr uint8_t kScanF5 = 63;
inline constexpr uint8_t kScanF6 = 64;
inline constexpr uint8_t kScanF7 = 65;
inline constexpr uint8_t kScanF8 = 66;
inline constexpr uint8_t kScanF9 = 67;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDel = 83;
inline constexpr uint8_t kScanCtrlEnd = 117;
inline constexpr uint8_t kScanCtrlHome = 119;

// Alt + letter: scan codes 16 to 50 carry the letters of those keys ('\0' where there is none).
inline constexpr uint8_t kScanFirstAltLetter = 16;
inline constexpr std::string_view kAltLetters{"QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM", 35};

inline std::string CharacterKey(char c) {
  return std::string(1, c);
}
inline std::string ExtendedKey(uint8_t scan) {
  return std::string{kExtendedKey, static_cast<char>(scan)};
}
inline bool IsCharacterKey(std::string_view key, char c) {
  return key.size() == 1 && key[0] == c;
}
inline bool IsExtendedKey(std::string_view key, uint8_t scan) {
  return key.size() == 2 && key[0] == kExtendedKey && static_cast<uint8_t>(key[1]) == scan;
}

}  // namespace launchr
