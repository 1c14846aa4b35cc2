// Hand-over from start-up to the main menu.
#pragma once

namespace launchr {

// Runs the main menu from the menu position until LAUNCHR ends; returns the exit code. The settings
// are loaded and the menu file is open when it is called.
int EnterMainMenu();

}  // namespace launchr
