// The PC's log: lines a program leaves for whoever runs the PC, such as why a printer port
// failed. lnrpc copies each line to its standard error and to its log file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/pc_memory.h"

namespace platform {

// Adds a line (cut to fit; line breaks become blanks) and wakes the PC's presenters, which
// sleep until the presentation changes.
void PcLog(std::string_view line);

// The lines written after the first `seen` of them, oldest first, and the count written now; lines
// the ring has already overwritten are lost (at most kLogLines come back).
std::vector<std::string> PcLogLinesSince(PcMemory& pc, uint32_t seen, uint32_t& written);

}  // namespace platform
