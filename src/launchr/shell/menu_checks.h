// The main menu's password checks and the F1 help lines of an entry.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "launchr/data/menu_file.h"

namespace launchr {

// The pair the password prompt is given for an entry: both passwords when both are set, else the
// one that is set, twice. Empty when neither is set (no prompt).
struct PasswordPair {
  bool prompt{false};
  std::string first;
  std::string second;
};
PasswordPair EntryPasswordPair(std::string_view run_password, std::string_view entry_password);

// A check of one password setting (maintenance, exit): passes without a prompt when it is blank,
// otherwise when the prompt accepts it. The pointer is hidden around the prompt.
bool SettingPasswordCheck(std::string_view setting);
// The check before an "S", "P" or "C" entry: RunPassword and the entry's Password.
bool EntryPasswordCheck(const MenuEntry& entry);

// "TMPHELP." + NodeNumber in the current directory.
std::string TempHelpName();
// Writes the help lines of (menu, entry) from the entry help file into TempHelpName(), one CR LF
// line of 78 characters each, and returns how many were written (-1 when the file could not be
// written).
int WriteTempHelp(int menu, int entry);
// F1: shows the help lines of CurrentEntry when its help flag is set and it has any.
void ShowEntryHelp();

}  // namespace launchr
