// Menu maintenance: the owner edits the menu tree one menu at a time, as a scrolling list of its
// 100 entry positions whose current entry is edited in place by the four fields of "maint.scr".
#pragma once

#include <string>

namespace launchr {

inline constexpr const char* kMaintScreenFile = "maint.scr";
inline constexpr const char* kOptionsScreenFile = "OPTSETUP.SCR";
inline constexpr const char* kMaintOpenElsewhere =
    " Menu maintenance is open on another workstation ";

// Opens the screen on menu 1, entry 1, runs it until the owner leaves (Esc answered "Y", or F10
// after a successful store and save), and closes it. CurrentMenuRecord holds the last record
// loaded here when it returns.
void MenuMaintenance();
// Forgets the screen's state: the menu and entry it was on, the entry being edited, the clipboard.
void ResetMenuMaintenance();

// The list row of entry n as drawn: one blank, 25 characters of the description, then the kind's
// columns; 78 characters, reaching text column 79.
std::string MaintListRowText(int n);

}  // namespace launchr
