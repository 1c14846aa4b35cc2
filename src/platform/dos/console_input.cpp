// Lines typed at the console as DOS reads them from CON, and the break they may leave pending.
#include "platform/dos/console_input.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/dos/file.h"

namespace platform {
namespace {

bool g_console_break = false;

}  // namespace

bool ReadConsoleLine(std::string& line) {
  std::string typed;
  KeyStroke key;
  for (;;) {
    if (!KeyboardRead(key)) {
      if (Pc().machine.power_off.load() != 0) return false;
      continue;
    }
    const uint8_t c = key.character;
    if (IsBreakKey(key)) {
      ConsoleWrite("^C\r\n");
      g_console_break = true;
      return false;
    }
    if (c == 13) {
      ConsoleWrite("\r\n");
      line += typed + "\r\n";
      return true;
    }
    if (c == 26) {
      ConsoleWrite("^Z\r\n");  // the line ends here, as at the Enter DOS waits for after ^Z
      line += typed;
      return false;
    }
    if (c == 8 || c == 27) {
      const size_t erase = c == 8 ? std::min<size_t>(1, typed.size()) : typed.size();
      for (size_t i = 0; i < erase; ++i) ConsoleWrite("\b \b");
      typed.resize(typed.size() - erase);
      continue;
    }
    if (c == 0 || c == 0xE0 || (c < 32 && c != 9)) continue;
    typed += static_cast<char>(c);
    ConsoleWrite(std::string_view(reinterpret_cast<const char*>(&c), 1));
  }
}

bool ConsoleBreakPending() {
  return g_console_break;
}

void ClearConsoleBreak() {
  g_console_break = false;
}

}  // namespace platform
