// Opening the main screen and drawing everything on it but the banners and the menu panel: the
// background, the notice in the lower right corner, the column of function-key buttons, and the
// calendar page and clock through one clock tick.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "launchr/base/key_names.h"

namespace launchr {

inline constexpr std::string_view kTopBanner = "TITLE1.VGA";
inline constexpr std::string_view kBottomBanner = "TITLE2.VGA";

// The two-line notice at rows 24 and 25 from column 65, 16 characters each: which workstation
// this is, and the calculator key that the key bar does not show.
inline constexpr size_t kNoticeWidth = 16;
std::string NoticeLine1();  // "Workstation " + NodeNumber
inline constexpr std::string_view kNoticeLine2 = "Ctrl+C: Calc    ";
static_assert(kNoticeLine2.size() == kNoticeWidth);

// The key bar: buttons at column kKeyBarColumn whose captions are 16 characters, their rows and the
// scan codes of the keys they stand for. A click up to kKeyBarLastColumn (the button's frame
// included) on a button's row presses its key.
inline constexpr int kKeyBarColumn = 2;
inline constexpr int kKeyBarLastColumn = kKeyBarColumn + 16;
struct KeyBarButton {
  int row{0};
  std::string_view caption;
  uint8_t scan{0};
};
inline constexpr std::array<KeyBarButton, 6> kKeyBar{{
    {9, "    F1-HELP     ", kScanF1},
    {12, " F2-MAINTENANCE ", kScanF2},
    {15, "    F3-SETUP    ", kScanF3},
    {18, " F4-COLOR SETUP ", kScanF4},
    {21, "  F8-DOS SHELL  ", kScanF8},
    {24, "    F10-EXIT    ", kScanF10},
}};

// Tests for the mouse driver and resets it, switches to graphics mode with the program palette,
// draws the banners from the current directory and puts the pointer in the bottom left corner of
// the text rows 1-25, shown.
void OpenMainScreen();

// Everything between the banners but the menu panel, then one clock tick.
void DrawMainScreen();

}  // namespace launchr
