// Fixed-width text fields and 16-bit integers as LAUNCHR's data files store them: text padded with
// blanks and never terminated, integers signed little-endian, flags set by a capital "X".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launchr {

// The text without its trailing blanks.
std::string TrimTrailingBlanks(std::string_view text);
// The text without leading and trailing blanks.
std::string TrimBlanks(std::string_view text);

// Stores text in a field of `width` bytes: cut to the width, padded with blanks.
void PutFixedText(char* field, size_t width, std::string_view text);
// The field's text with trailing blanks removed.
std::string FixedText(const char* field, size_t width);
// The same for a record's field, whose width is its size.
template <size_t N>
void PutFixedText(char (&field)[N], std::string_view text) {
  PutFixedText(field, N, text);
}
template <size_t N>
std::string FixedText(const char (&field)[N]) {
  return FixedText(field, N);
}
// The field's text as stored, all `width` bytes.
std::string RawFixedText(const char* field, size_t width);
bool IsBlankText(std::string_view text);

// A flag field's byte when set, and when not (any byte other than kFlagSet reads as not set).
inline constexpr char kFlagSet = 'X';
inline constexpr char kFlagClear = ' ';

inline bool FlagSet(char flag) {
  return flag == kFlagSet;
}

int16_t GetInt16(const uint8_t* bytes);
void PutInt16(uint8_t* bytes, int16_t value);

// Value of the number at the start of a text: leading blanks are skipped, then decimal digits are
// taken up to the first other character; no digits give 0. A value too large for the caller's
// purpose saturates at kLeadingNumberLimit instead of wrapping.
inline constexpr int kLeadingNumberLimit = 999999;
int LeadingNumber(std::string_view text);

}  // namespace launchr
