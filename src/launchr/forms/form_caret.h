// The caret of the field being edited: a block over its cell, or its lower three pixel rows in
// insert mode, blinking every 0.2 seconds; check boxes and radio buttons blink as a whole.
#pragma once

#include "launchr/forms/edit_record.h"

namespace launchr {

// The text column of the caret's cell.
int CaretColumn(const EditRecord& e);

// Puts back the pixels under the caret shown, if any.
void PutBackCaretPixels(EditRecord& e);

// Shows or hides the caret every 0.2 seconds, and at once after a redraw.
void BlinkCaret(EditRecord& e, bool insert_mode);

// Takes the caret off the screen before another screen opens over the field: that screen keeps
// the caret's cell clean, and CursorBuffer is free for a form of its own. The caret comes back at
// once afterwards.
void PutAwayCaret(EditRecord& e);

}  // namespace launchr
