// The mouse on the form on top: a click on a push button of the group shown stands for the
// button's key, and a click on an input field asks for the focus there, which NextField gives
// where the form's field mask allows it. A click acts when the button is let go over what it was
// pressed on, so that the screen beneath (the main menu) never sees a press the form took. The
// pointer shows while a form waits for a key; the PC draws it over the picture.
#pragma once

#include <string>

namespace launchr {

// The pointer and the left button from one poll to the next; ResetFormEngine clears it.
struct FormMouseRecord {
  int PointerDepth{0};   // forms waiting, one inside another
  int PointerShows{0};   // shows the outermost one gave the driver, hidden again at its end
  bool LeftHeld{false};  // the left button is down
  int PressRow{0};       // the cell it went down on (0: not on this form)
  int PressColumn{0};
};
extern FormMouseRecord FormMouse;

// The key a click on input field `index` stands for: three bytes, a length no key of the
// keyboard has, so that a screen's own key handling passes it by to NextField.
std::string FocusKey(int index);
// The field a FocusKey names, or 0 for any other key.
int FocusKeyField(const std::string& key);

// The outermost form waiting shows the pointer, and hides it again when it stops waiting; a
// button held down as the form starts (the click that opened it) is no click on the form.
void FormPointerOn();
void FormPointerOff();
// Takes the pointer off the screen and back while the form shows something else (the saver).
void FormPointerAway();
void FormPointerBack();

// Polls the mouse: the key of a click just completed on the form on top, or "".
std::string FormClickKey();

// What a left click on the text cell (row, column) of the form on top stands for: a push button's
// key, a FocusKey, or "" (no driver needed: the form's table alone decides).
std::string ClickKeyAt(int row, int column);

}  // namespace launchr
