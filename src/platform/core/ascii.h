// ASCII case as DOS and the BIOS see it: only 'a' to 'z' have an upper case; every other byte
// (code page 437 above 127 included) stays as it is, whatever the host's locale says.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

}  // namespace platform
