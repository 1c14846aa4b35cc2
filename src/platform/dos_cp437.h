// Text between host programs (UTF-8) and the PC (code page 437).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-8 to code page 437 as it streams in: an incomplete sequence at the end of `bytes`
// waits in `pending` for the next call. Characters the code page lacks become "?"; bytes that are
// no UTF-8 pass unchanged.
std::string Utf8ToCp437(std::string_view bytes, std::string& pending);

// The UTF-8 form of one code page 437 byte.
std::string Cp437ToUtf8(uint8_t byte);

}  // namespace platform
