// Decimal numbers in field values, worked on their digits so that no binary fraction shifts a
// half. A value is read as its leading number: blanks skipped, an optional sign, digits, an
// optional point and more digits; no digits read as 0.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

// The number r times 10^decimals, rounded to the nearest integer with halves going to the even
// one, in plain decimal ("-" before a negative one, "0" for zero).
std::string ScaledInteger(std::string_view r, int decimals);

// A number field's value with at most two decimals: a value with more is rounded to two, halves
// going up, and written in the shortest plain form (".25", "3", "-1.23"); others stay as typed.
std::string RoundedNumberValue(const std::string& value);

}  // namespace launchr
