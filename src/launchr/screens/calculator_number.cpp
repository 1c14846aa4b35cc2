/*
 * Does the calculator's arithmetic and converts between display text and fixed-point integers.
 * Intermediate values are 128 bits wide, so they cannot overflow before they are rounded;
 * ApplyCalculatorOperator then passes its value to FitResult, which checks the range and, through
 * FormatFixed, the display width. A false return leaves the output untouched.
 */
#include "launchr/screens/calculator_number.h"

#include <limits>

namespace launchr {
namespace {

// Products of two fixed-point numbers need 128 bits before they are scaled back.
__extension__ using Wide = __int128;

constexpr Wide kLowest = std::numeric_limits<int64_t>::min();
constexpr Wide kHighest = std::numeric_limits<int64_t>::max();

Wide Magnitude(Wide v) {
  return v < 0 ? -v : v;
}

// n / d rounded to the nearest integer, halves going to the even one; d is not 0.
Wide RoundedQuotient(Wide n, Wide d) {
  // Division truncates toward zero, so q may have to move one step away from it. An exact half
  // moves only an odd q: 25 / 10 stays 2, 35 / 10 becomes 4.
  Wide q = n / d;
  const Wide twice_remainder = Magnitude(n % d) * 2;
  const Wide divisor = Magnitude(d);
  const bool negative = (n < 0) != (d < 0);
  if (twice_remainder > divisor || (twice_remainder == divisor && q % 2 != 0))
    q += negative ? -1 : 1;
  return q;
}

// The exact result in ten-thousandths made into a number the calculator can hold and show.
bool FitResult(Wide exact, int64_t& result) {
  Wide unit = 1;
  // Drops one more decimal per pass until the text fits. 1234567890123.4567 has 18 characters;
  // with three decimals dropped it is 1234567890123.5, which has 15. Each pass rounds the exact
  // value afresh, so rounding errors do not build up.
  for (int dropped = 0; dropped <= kFixedDecimals; ++dropped, unit *= 10) {
    const Wide v = RoundedQuotient(exact, unit) * unit;
    if (v < kLowest || v > kHighest) continue;
    if (FormatFixed(static_cast<int64_t>(v)).size() <= kDisplayWidth) {
      result = static_cast<int64_t>(v);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FormatFixed(int64_t value) {
  // Widened before the sign is dropped, because the lowest int64_t has no positive counterpart in
  // 64 bits.
  const Wide v = value;
  Wide whole = Magnitude(v) / kFixedScale;
  Wide fraction = Magnitude(v) % kFixedScale;
  std::string integer;
  while (whole > 0) {
    integer.insert(0, 1, static_cast<char>('0' + static_cast<int>(whole % 10)));
    whole /= 10;
  }
  std::string decimals;
  for (int i = 0; i < kFixedDecimals; ++i) {
    decimals.insert(0, 1, static_cast<char>('0' + static_cast<int>(fraction % 10)));
    fraction /= 10;
  }
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (integer.empty() && decimals.empty()) return "0";
  std::string text = value < 0 ? "-" : "";
  text += integer;
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

bool ParseFixed(std::string_view text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  text = text.substr(i, end - i);

  bool negative = false;
  size_t p = 0;
  if (p < text.size() && text[p] == '-') {
    negative = true;
    ++p;
  }
  Wide whole = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    whole = whole * 10 + (text[p] - '0');
    // Checked at each digit so that a long run of digits cannot overflow even the 128-bit value.
    if (whole > kHighest) return false;
  }
  Wide fraction = 0;
  int decimals = 0;
  if (p < text.size() && text[p] == '.') {
    for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
      if (++decimals > kFixedDecimals) return false;
      fraction = fraction * 10 + (text[p] - '0');
    }
  }
  if (p != text.size()) return false;
  // Pads to ten-thousandths: ".5" leaves the loop above as 5 and becomes 5000 here.
  for (; decimals < kFixedDecimals; ++decimals) fraction *= 10;
  Wide v = whole * kFixedScale + fraction;
  if (negative) v = -v;
  if (v < kLowest || v > kHighest) return false;
  value = static_cast<int64_t>(v);
  return true;
}

bool ApplyCalculatorOperator(char op, int64_t a, int64_t b, int64_t& result) {
  Wide exact = 0;
  switch (op) {
    case '+':
      exact = Wide{a} + b;
      break;
    case '-':
      exact = Wide{a} - b;
      break;
    case '*':
      exact = RoundedQuotient(Wide{a} * b, kFixedScale);
      break;
    case '/':
      if (b == 0) {
        result = a;
        return true;
      }
      // Scaling a first keeps the quotient in ten-thousandths: 1 / 3 is 100000000 / 30000, rounded
      // to 3333.
      exact = RoundedQuotient(Wide{a} * kFixedScale, b);
      break;
    case '=':
      exact = b;
      break;
    default:
      result = a;
      return true;
  }
  return FitResult(exact, result);
}

}  // namespace launchr
