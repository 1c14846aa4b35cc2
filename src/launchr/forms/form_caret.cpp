/*
 * Blinks the caret of the edited field by keeping the pixels of its cell in CursorBuffer, painting
 * a box over them and putting them back in the next phase. BlinkCaret is made to be polled: it
 * reads the clock on each call and returns until a phase is due. The EditRecord carries the state
 * between calls, and its caret_saved says whether CursorBuffer holds pixels still to be restored.
 */
#include "launchr/forms/form_caret.h"

#include <cstddef>

#include "launchr/forms/field_kinds.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "platform/bios/clock.h"

namespace launchr {
namespace {

constexpr double kBlinkSeconds = 0.2;

int CaretRowY(const EditRecord& e) {
  return CellY(e.field.row);
}

}  // namespace

int CaretColumn(const EditRecord& e) {
  const FieldDefinition& f = e.field;
  if (!e.has_mask) return f.column - e.scroll + e.caret;
  // A right-aligned mask keeps the caret on the field's last cell, whatever the caret position is.
  if (f.right_aligned) return f.column + f.width - 1;
  // The caret-th placeholder of the mask; past the last one the cells go on after the mask.
  int seen = 0;
  for (size_t p = 0; p < e.mask.size(); ++p) {
    // The mask "##/##" at column 10 with caret 3 skips the slash and gives column 13.
    if (e.mask[p] == f.placeholder && ++seen == e.caret) return f.column + static_cast<int>(p);
  }
  // With caret 5 the same mask has only 4 placeholders, so the result is 10 + 5 + 1 - 1 = 15, the
  // first cell after the mask.
  return f.column + static_cast<int>(e.mask.size()) + (e.caret - seen) - 1;
}

void PutBackCaretPixels(EditRecord& e) {
  if (e.caret_saved) PutRegion(e.caret_column, CaretRowY(e), CursorBuffer);
  e.caret_saved = false;
}

void BlinkCaret(EditRecord& e, bool insert_mode) {
  const double now = platform::ClockSeconds();
  // Without this the elapsed time would be negative and the caret would stand still until the
  // clock caught up.
  if (now < e.phase_changed) e.phase_changed = now;  // midnight passed
  if (e.caret_phase != kCaretDrawNow && now - e.phase_changed <= kBlinkSeconds) return;
  e.phase_changed = now;
  const FieldDefinition& f = e.field;
  const bool show = e.caret_phase != kCaretShown;

  if (IsCheckBoxKind(e.field.kind) || IsRadioButtonKind(e.field.kind)) {
    const int kind = IsCheckBoxKind(e.field.kind) ? kFieldCheckBox : kFieldRadioButton;
    if (show) {
      DrawField(f.row, f.column, 2, kActiveForeground, kActiveBackground, e.value, kFieldSunken,
                kind);
    } else {
      DrawField(f.row, f.column, 2, MapFormColour(f.foreground), MapFormColour(f.background), "",
                kFieldFlat, kind);
    }
    e.caret_phase = show ? kCaretShown : kCaretHidden;
    return;
  }

  if (show) {
    // Restoring comes first, so that a box still on the screen is put back at its old column and
    // not saved as background.
    PutBackCaretPixels(e);
    const int column = CaretColumn(e);
    const int x = CellX(column);
    const int y = CaretRowY(e);
    // A caret outside the screen's byte columns has no pixels to keep and is not drawn.
    e.caret_column = column;
    e.caret_saved = GetRegion(column, y, column, y + 15, CursorBuffer);
    if (e.caret_saved) DrawLine(x, insert_mode ? y + 13 : y, x + 7, y + 15, 0, kLineFilledBox);
    e.caret_phase = kCaretShown;
  } else {
    PutBackCaretPixels(e);
    e.caret_phase = kCaretHidden;
  }
}

void PutAwayCaret(EditRecord& e) {
  PutBackCaretPixels(e);
  e.caret_phase = kCaretDrawNow;
}

}  // namespace launchr
