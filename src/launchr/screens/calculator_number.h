// Numbers of the calculator: fixed point with four decimal places, held as 64-bit signed counts of
// ten-thousandths (range -922337203685477.5808 to 922337203685477.5807).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launchr {

inline constexpr int64_t kFixedScale = 10000;
inline constexpr int kFixedDecimals = 4;
// Characters of the calculator's display; every number it holds must be shown whole there.
inline constexpr size_t kDisplayWidth = 15;

// The short decimal form: "-" for a negative value, the integer digits without leading zeros
// (none at all between -1 and 1, as in ".5"), and the point with the fraction digits, without
// trailing zeros, only when there is a fraction. Zero is "0".
std::string FormatFixed(int64_t value);

// The value of a display text: blanks ignored, an optional "-", digits, and an optional point
// followed by at most four digits; a text of blanks (or a lone point) is 0. False for any other
// text and for a value outside the range.
bool ParseFixed(std::string_view text, int64_t& value);

// Applies the operator "+", "-", "*", "/" or "=" (the result is b) to a and b. Products and
// quotients are rounded to four decimals, halves going to the even digit. A result with more
// decimals than the display has room for is rounded (the same way) to as many as fit. False,
// result unchanged, when the result lies outside the range or does not fit the display even as
// a whole number. Division by zero gives a.
bool ApplyCalculatorOperator(char op, int64_t a, int64_t b, int64_t& result);

}  // namespace launchr
