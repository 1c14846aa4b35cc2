#include "launchr/forms/decimal_rounding.h"

namespace launchr {
namespace {

// The decimal number at the start of a text, as its digits: leading blanks skipped, an optional
// sign, digits, an optional point and more digits. No digits read as 0.
struct DecimalText {
  bool negative{false};
  std::string integer_digits;
  std::string fraction_digits;
};

DecimalText LeadingDecimal(std::string_view text) {
  DecimalText d;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') d.integer_digits += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') d.fraction_digits += text[i++];
  }
  return d;
}

std::string WithoutLeadingZeros(std::string digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// Adds one to a string of decimal digits.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(0, 1, '1');
}

// How the digits dropped by rounding compare with one half of the last digit kept.
int CompareWithHalf(std::string_view dropped) {
  if (dropped.empty() || dropped[0] < '5') {
    return dropped.find_first_not_of('0') == std::string_view::npos ? -2 : -1;
  }
  if (dropped[0] > '5') return 1;
  return dropped.substr(1).find_first_not_of('0') == std::string_view::npos ? 0 : 1;
}

}  // namespace

std::string ScaledInteger(std::string_view r, int decimals) {
  const DecimalText d = LeadingDecimal(r);
  std::string fraction = d.fraction_digits;
  if (static_cast<int>(fraction.size()) < decimals)
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
  std::string digits = d.integer_digits + fraction.substr(0, static_cast<size_t>(decimals));
  const std::string dropped = fraction.substr(static_cast<size_t>(decimals));
  const int half = CompareWithHalf(dropped);
  const bool odd = !digits.empty() && (digits.back() - '0') % 2 != 0;
  if (half > 0 || (half == 0 && odd)) {
    if (digits.empty()) digits = "0";
    IncrementDigits(digits);
  }
  digits = WithoutLeadingZeros(digits);
  if (digits.empty()) return "0";
  return (d.negative ? "-" : "") + digits;
}

std::string RoundedNumberValue(const std::string& value) {
  const DecimalText d = LeadingDecimal(value);
  const std::string dropped = d.fraction_digits.size() > 2 ? d.fraction_digits.substr(2) : "";
  const int half = CompareWithHalf(dropped);
  if (half == -2) return value;  // already a whole number of hundredths

  std::string hundredths = d.fraction_digits.substr(0, 2);
  std::string digits = d.integer_digits + hundredths;
  // Halves go up, towards plus infinity: a negative half keeps its magnitude.
  if (half > 0 || (half == 0 && !d.negative)) {
    if (digits.empty()) digits = "0";
    IncrementDigits(digits);
  }
  digits = WithoutLeadingZeros(digits);
  if (digits.empty()) return "0";
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string integer = WithoutLeadingZeros(digits.substr(0, digits.size() - 2));
  std::string fraction = digits.substr(digits.size() - 2);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = d.negative ? "-" : "";
  text += integer;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace launchr
