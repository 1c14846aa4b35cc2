// The form input engine: the user edits one input field of the form on top, and the key that ends
// the edit is handed back to the screen, which decides what it means.
//
// While it waits RunForm blinks the caret, starts the screen saver after IdleSeconds without a key
// (or at once while Ctrl, Alt and a Shift key are held), and serves three keys on every form:
// F1 shows the field's help file, Ctrl+C opens the calculator (its result is pasted into an empty
// field of kind "A", "N" or "F"), Ctrl+P opens the password prompt that unlocks protected fields.
#pragma once

#include <string>

namespace launchr {

// The hide value that draws the typed text in the invisible colours (6 on 6).
inline constexpr int kHideTypedText = 99;

// Edits input field `index` (1 to LastInput), or, with index 0, only waits for a key. `key`
// receives the key string that ended the edit; FieldValue(index) holds the edited value.
void RunForm(int index, std::string& key, int hide);

}  // namespace launchr
