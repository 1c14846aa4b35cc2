// The screen saver's colour schemes: red and green from 15 to 31 December, blue, red and white from
// 1 to 7 July, and one of seven schemes drawn at random on other days.
#pragma once

#include <array>
#include <cstdint>

namespace launchr {

inline constexpr int kSaverRandomSchemes = 7;
// Scheme numbers beyond the random ones, for the two seasons.
inline constexpr int kSaverDecemberScheme = 8;
inline constexpr int kSaverJulyScheme = 9;

// The colours the saver's lines take in turn: positions 1 to length, as palette attributes.
struct SaverColourTable {
  std::array<uint8_t, 15> colours{};
  int length{0};  // 14 or 15
};

// kSaverDecemberScheme from 15 to 31 December, kSaverJulyScheme from 1 to 7 July (both ends
// included), 0 on any other day (a random scheme is due).
int SaverSchemeForDate(int month, int day);
// Scheme 1 to 7 for a random r in [0, 1): floor(r * 7) + 1, kept in range whatever r is.
int SaverRandomScheme(double r);
// The table of scheme 1 to 9; any other number gives scheme 1.
SaverColourTable SaverColours(int scheme);

}  // namespace launchr
