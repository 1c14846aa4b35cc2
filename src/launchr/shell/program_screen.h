// The text screen the last program left: kept readable when a program launched from the menu
// failed, and shown again from the main menu with Ctrl+O.
#pragma once

#include <string>

namespace launchr {

// The line put under a failed program's screen.
std::string ProgramEndedText(int exit_code);

// Waits for one key, which is used up (the PC switching off ends the wait as well).
void WaitForKeyOnTextScreen();

// On the return from a launched program: when it ended with a code other than 0, its text stays
// on the screen with ProgramEndedText under it until a key is pressed.
void ProgramEndNotice();

// The text screen the last program left, until a key is pressed; then the menu as it was.
void ShowProgramScreen();

}  // namespace launchr
