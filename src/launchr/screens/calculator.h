// The pop-up calculator: a four-function desk calculator with a paper tape, worked from the
// keyboard, opened with Ctrl+C over the main menu and over every form.
//
// Keys: "0" to "9" and "." type a number, Backspace removes its last character; "+", "-", "*",
// "/" are the operators, "=", Enter and "T" total; "C" clears; Up, Down, Home and End move the
// view of the tape; Esc leaves with nothing, F10 leaves with the number on the display. Turning
// Num Lock off clears the calculator, and it is switched on again at once.
#pragma once

#include <string>

namespace launchr {

// Runs the calculator until Esc or F10. result: empty after Esc; after F10 the display without
// its blanks (empty when nothing was on it).
void Calculator(std::string& result);

}  // namespace launchr
