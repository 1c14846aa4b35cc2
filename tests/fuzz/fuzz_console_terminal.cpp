// Program output as the console terminal receives it: cut into writes at places the input picks,
// with a render after each, keys and mouse reports in between, as a program on the PC's terminal
// would see them. The first byte picks the length of the pieces. The emulator library is not built
// with the sanitizers, so what reaches it is checked here too: no control sequence with more than
// 16 parameters or a number of more than 4 digits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bios/keyboard.h"
#include "platform/core/pc_memory.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/sequence_guard.h"

namespace {

// Traps on a control sequence the library could not hold: after each ESC, any bytes below 0x30
// (the library goes on with the escape over most of them) and [, the run of parameter bytes (0x30
// to 0x3F, controls between them) has at most 15 separators and no number of more than 4 digits.
void CheckGuarded(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0x1B) continue;
    size_t k = i + 1;
    while (k < bytes.size() && static_cast<unsigned char>(bytes[k]) < 0x30 && bytes[k] != 0x1B) ++k;
    if (k == bytes.size() || bytes[k] != '[') continue;
    int separators = 0;
    int digits = 0;
    for (++k; k < bytes.size(); ++k) {
      const auto c = static_cast<unsigned char>(bytes[k]);
      if (c == 0x18 || c == 0x1A || c == 0x1B) break;
      if (c < 0x20 || c == 0x7F) continue;
      if (c < 0x30 || c > 0x3F) break;
      if (c == ';' || c == ':') ++separators;
      digits = c >= '0' && c <= '9' ? digits + 1 : 0;
      if (separators >= platform::kMaxSequenceParameters || digits > 4) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = static_cast<size_t>(data[0] % 64) + 1;
  ++data;
  --size;
  platform::TerminalSequenceGuard guard;
  std::string guarded;
  guard.Filter(reinterpret_cast<const char*>(data), size, guarded);
  CheckGuarded(guarded);

  platform::TerminalScreen terminal;
  std::vector<uint16_t> cells(platform::kTextRows * platform::kTextColumns, 0x0720);
  terminal.Load(cells.data(), 0, 0);
  for (size_t start = 0; start < size; start += piece) {
    const size_t count = std::min(piece, size - start);
    terminal.Write(reinterpret_cast<const char*>(data + start), count);
    terminal.Render(cells.data());
    const uint8_t pick = data[start];
    terminal.Key(
        platform::KeyStroke{static_cast<uint8_t>(pick & 0x7F), static_cast<uint8_t>(pick)});
    terminal.Mouse(pick % 30 - 2, pick % 90 - 5, pick & 3);
    terminal.Output().clear();
    terminal.TakeBells();
  }
  // What the screen shows goes back in, as when another program drew on the PC meanwhile.
  const std::vector<uint16_t> shown = cells;
  terminal.Load(shown.data(), terminal.CursorRow(), terminal.CursorCol());
  return 0;
}
