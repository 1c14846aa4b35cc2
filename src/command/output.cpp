// Console output of the interpreter.
#include "command/output.h"

#include "platform/console.h"
#include "platform/vga.h"

namespace command {

void EnsureTextMode() {
  if (platform::GetVideoMode() != platform::VideoMode::kText) {
    platform::SetVideoMode(platform::VideoMode::kText);
  }
}

void Print(std::string_view bytes) {
  EnsureTextMode();
  platform::ConsoleWrite(bytes);
}

void PrintLine(std::string_view bytes) {
  Print(bytes);
  Print("\r\n");
}

void StartOfLine() {
  EnsureTextMode();
  int row = 0;
  int col = 0;
  platform::ConsoleGetCursor(row, col);
  if (col != 0) platform::ConsoleWrite("\r\n");
}

}  // namespace command
