// Scan codes as the BIOS hands them over in the high byte of a key word (interrupt 16h): a key's
// make code, and the codes the BIOS gives some combinations of their own (Shift+Tab keeps Tab's,
// Ctrl+End and Ctrl+Home have codes of theirs). The grey keys of the enhanced keyboard deliver the
// codes of their keypad twins.
#pragma once

#include <cstdint>

namespace platform {
inline namespace scan_codes {

inline constexpr uint8_t kScanEsc = 0x01;
inline constexpr uint8_t kScanBackspace = 0x0E;
inline constexpr uint8_t kScanTab = 0x0F;
inline constexpr uint8_t kScanShiftTab = kScanTab;
inline constexpr uint8_t kScanEnter = 0x1C;
inline constexpr uint8_t kScanSlash = 0x35;
inline constexpr uint8_t kScanAltSlash = kScanSlash;
inline constexpr uint8_t kScanF1 = 0x3B;
inline constexpr uint8_t kScanF2 = 0x3C;
inline constexpr uint8_t kScanF3 = 0x3D;
inline constexpr uint8_t kScanF4 = 0x3E;
inline constexpr uint8_t kScanF5 = 0x3F;
inline constexpr uint8_t kScanF6 = 0x40;
inline constexpr uint8_t kScanF7 = 0x41;
inline constexpr uint8_t kScanF8 = 0x42;
inline constexpr uint8_t kScanF9 = 0x43;
inline constexpr uint8_t kScanF10 = 0x44;
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanPgUp = 0x49;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanPgDn = 0x51;
inline constexpr uint8_t kScanInsert = 0x52;
inline constexpr uint8_t kScanDel = 0x53;
inline constexpr uint8_t kScanCtrlEnd = 0x75;
inline constexpr uint8_t kScanCtrlHome = 0x77;

// Alt + letter: scan codes 16 to 50 carry the letters of those keys (Q W E ... M).
inline constexpr uint8_t kScanFirstAltLetter = 0x10;

}  // namespace scan_codes
}  // namespace platform
