// Procedures of higher layers that lower ones call: the calculator that every form opens with
// Ctrl+C, the box the macro recorder shows while it asks for a letter, the DOS shell that the
// owner's screens (setup, menu maintenance) open with F8, and the notice that a file was not saved.
// Start-up fills the table; an empty entry does nothing (the calculator then gives no result).
#pragma once

#include <string>
#include <string_view>

namespace launchr {

struct HotKeyTableRecord {
  // Runs the calculator; result as Calculator gives it.
  void (*Calculator)(std::string& result){nullptr};
  // Shows a box with a title and a line of text and leaves it on the screen.
  void (*ShowPrompt)(std::string_view title, std::string_view text){nullptr};
  // Takes the box ShowPrompt left off the screen again.
  void (*ClosePrompt)(){nullptr};
  // The DOS shell behind a password (blank: none asked).
  void (*DosShell)(std::string_view password){nullptr};
  // Shows a notice of two lines and waits until it is acknowledged.
  void (*ShowNotice)(std::string_view text1, std::string_view text2){nullptr};
};

extern HotKeyTableRecord HotKeyTable;

// The calls through the table.
void HotKeyCalculator(std::string& result);
void HotKeyShowPrompt(std::string_view title, std::string_view text);
void HotKeyClosePrompt();
void HotKeyDosShell(std::string_view password);
void HotKeyShowNotice(std::string_view text1, std::string_view text2);

}  // namespace launchr
