/*
 * Converts between strings and the blank-padded fields and two-byte integers of the data files.
 * FixedText and TrimBlanks both end in TrimTrailingBlanks, so only the blank character counts as
 * padding; tabs and zero bytes stay in the text.
 */
#include "launchr/base/fixed_text.h"

#include <algorithm>
#include <cstring>

namespace launchr {

std::string TrimTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TrimBlanks(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return TrimTrailingBlanks(text.substr(start));
}

void PutFixedText(char* field, size_t width, std::string_view text) {
  // The count check keeps memcpy from being handed the null pointer an empty view may carry.
  const size_t count = std::min(width, text.size());
  if (count > 0) std::memcpy(field, text.data(), count);
  if (width > count) std::memset(field + count, ' ', width - count);
}

std::string FixedText(const char* field, size_t width) {
  return TrimTrailingBlanks(std::string_view(field, width));
}

std::string RawFixedText(const char* field, size_t width) {
  return std::string(field, width);
}

// An empty text counts as blank.
bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

int16_t GetInt16(const uint8_t* bytes) {
  // The cast through uint16_t keeps the bit pattern: bytes FF FF become 65535, then -1.
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

void PutInt16(uint8_t* bytes, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  bytes[0] = static_cast<uint8_t>(bits & 0xFF);
  bytes[1] = static_cast<uint8_t>(bits >> 8);
}

int LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at every digit keeps the product small: 999999 * 10 + 9 still fits an int.
    value = std::min(kLeadingNumberLimit, value * 10 + (text[i] - '0'));
  }
  return value;
}

}  // namespace launchr
