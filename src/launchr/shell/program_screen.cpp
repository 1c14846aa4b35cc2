#include "launchr/shell/program_screen.h"

#include "launchr/shell/mouse.h"
#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/dos/process.h"

namespace launchr {

namespace {

// The PC wakes a program waiting for a key when it switches off; the bound only covers a wake-up
// that never came.
constexpr int kKeyWaitBoundMs = 1000;

}  // namespace

std::string ProgramEndedText(int exit_code) {
  return "The program ended with code " + std::to_string(exit_code) +
         ". Press any key to return to the menu.";
}

void WaitForKeyOnTextScreen() {
  platform::KeyStroke key;
  while (!platform::KeyboardReadNow(key) && platform::Pc().machine.power_off.load() == 0) {
    platform::KeyboardWaitForKey(kKeyWaitBoundMs);
  }
}

void ProgramEndNotice() {
  const int exit_code = platform::LastExitCode();
  if (exit_code == 0) return;
  // The program's last words stay where it left them; the line goes below them.
  int row = 0;
  int column = 0;
  platform::ConsoleGetCursor(row, column);
  std::string text = column == 0 ? "" : "\r\n";
  text += ProgramEndedText(exit_code);
  platform::ConsoleWrite(text);
  WaitForKeyOnTextScreen();
}

void ShowProgramScreen() {
  // Text mode and graphics mode keep memories of their own: the text cells still hold what the
  // last program left, and the menu's planes wait untouched beneath.
  MouseHide();
  platform::SetVideoMode(platform::VideoMode::kText, true);
  WaitForKeyOnTextScreen();
  platform::SetVideoMode(platform::VideoMode::kGraphics, true);
  // A mode switch resets the pointer's limits.
  MouseLimits(1, 1, 25, 80);
  MouseShow();
}

}  // namespace launchr
