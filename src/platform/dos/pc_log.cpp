// The PC's log: a ring of lines in the shared block under its spin lock. A new line wakes the PC
// as a change of the picture's presentation does, so lnrpc copies it out on its next turn.
#include "platform/dos/pc_log.h"

#include <algorithm>
#include <cstring>

#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/core/spin_lock.h"

namespace platform {

void PcLog(std::string_view line) {
  LogState& log = Pc().log;
  {
    const SpinLockGuard guard(log.lock);
    const uint32_t count = log.written.load(std::memory_order_relaxed);
    char* slot = log.lines[count % kLogLines];
    const size_t length = std::min(line.size(), static_cast<size_t>(kLogLineBytes - 1));
    for (size_t i = 0; i < length; ++i) {
      const char c = line[i];
      slot[i] = c == '\n' || c == '\r' || c == '\0' ? ' ' : c;
    }
    slot[length] = '\0';
    log.written.store(count + 1, std::memory_order_seq_cst);
  }
  MarkPresentationChanged();
}

std::vector<std::string> PcLogLinesSince(PcMemory& pc, uint32_t seen, uint32_t& written) {
  LogState& log = pc.log;
  const SpinLockGuard guard(log.lock);
  written = log.written.load(std::memory_order_relaxed);
  uint32_t first = seen;
  if (written - first > static_cast<uint32_t>(kLogLines)) first = written - kLogLines;
  std::vector<std::string> lines;
  for (uint32_t n = first; n != written; ++n) {
    const char* slot = log.lines[n % kLogLines];
    lines.emplace_back(slot, strnlen(slot, kLogLineBytes));
  }
  return lines;
}

}  // namespace platform
