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

// Appends the UTF-8 form of a Unicode code point to `out`; a value beyond U+10FFFF, which UTF-8
// cannot hold, goes as U+FFFD, the replacement character. The one encoder of the platform and the
// PC.
void AppendUtf8(std::string& out, uint32_t code_point);

}  // namespace platform
