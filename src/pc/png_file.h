// Writing a frame as a PNG picture (8-bit RGB).
#pragma once

#include <string>

#include "pc/frame.h"

namespace pc {

// False with a message when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame, std::string& error);

}  // namespace pc
