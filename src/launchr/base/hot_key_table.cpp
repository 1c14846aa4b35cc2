/*
 * Forwards calls from lower layers through the global HotKeyTable, testing each entry at the
 * moment of the call, so entries can be filled or replaced at any time.
 */
#include "launchr/base/hot_key_table.h"

namespace launchr {

HotKeyTableRecord HotKeyTable{};

void HotKeyCalculator(std::string& result) {
  // Cleared first, so an empty entry cannot leave the caller's old text as a result.
  result.clear();
  if (HotKeyTable.Calculator != nullptr) HotKeyTable.Calculator(result);
}

void HotKeyShowPrompt(std::string_view title, std::string_view text) {
  if (HotKeyTable.ShowPrompt != nullptr) HotKeyTable.ShowPrompt(title, text);
}

void HotKeyClosePrompt() {
  if (HotKeyTable.ClosePrompt != nullptr) HotKeyTable.ClosePrompt();
}

void HotKeyDosShell(std::string_view password) {
  if (HotKeyTable.DosShell != nullptr) HotKeyTable.DosShell(password);
}

void HotKeyShowNotice(std::string_view text1, std::string_view text2) {
  if (HotKeyTable.ShowNotice != nullptr) HotKeyTable.ShowNotice(text1, text2);
}

}  // namespace launchr
