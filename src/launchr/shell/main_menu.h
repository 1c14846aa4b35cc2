// Hand-over from start-up to the main menu, and the main loop acting on each choice.
#pragma once

namespace launchr {

// Runs the main menu from the menu position until LAUNCHR ends; returns the exit code. The settings
// are loaded and the menu file is open when it is called.
int EnterMainMenu();

// What the main loop does next after a choice: kLeave once the batch file ends after LAUNCHR,
// kLaunched once it holds the launch form.
enum class ChoiceOutcome { kStay, kLeave, kLaunched };

// Acts on a choice of WaitForChoice: leaving, EXIT TO DOS, PREVIOUS MENU, a sub-menu, a program
// (launched through the batch file) or a command list. Choices beyond the menu's entries and
// entries of other kinds do nothing. A leave or launch whose batch file cannot be written is told
// and stays.
ChoiceOutcome ActOnChoice(int choice);

}  // namespace launchr
