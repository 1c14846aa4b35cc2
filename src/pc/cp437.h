// Code page 437 and UTF-8: the PC's text is bytes of code page 437, scripts and dumps are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// Each byte as the character the PC shows for it (0x01 a smiling face, 0xB3 a box line, ...);
// NUL becomes a blank.
std::string Cp437ToUtf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes; characters the code page lacks become '?'. Bytes that are no
// valid UTF-8 are taken as they stand, so a script written in code page 437 works too.
std::string Utf8ToCp437(std::string_view text);

}  // namespace pc
