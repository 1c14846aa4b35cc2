// The state of one call of RunForm, shared by the parts of the form engine: the field it edits,
// the value being edited, the caret and the idle time.
#pragma once

#include <string>

#include "launchr/forms/field_table.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/graphics/screen_saver.h"

namespace launchr {

// Caret phases: draw at once, shown, hidden.
inline constexpr int kCaretDrawNow = 2;
inline constexpr int kCaretShown = 0;
inline constexpr int kCaretHidden = 1;

// Colours of the field being edited: black on the lightest grey, or grey on grey when typing is
// hidden.
inline constexpr int kActiveForeground = kBlack;
inline constexpr int kActiveBackground = kGrey6;

struct EditRecord {
  int index{0};
  int hide{0};
  FieldDefinition field;
  std::string mask;  // the field's mask, or the placeholder repeated maximum-length times
  bool has_mask{false};
  std::string value;
  int caret{1};
  int scroll{1};
  bool insert_reference{false};
  int caret_phase{kCaretDrawNow};
  double phase_changed{0.0};  // clock at the last change of caret phase
  bool caret_saved{false};    // CursorBuffer holds the pixels under the caret shown
  int caret_column{0};        // text column of the caret shown
  IdleTimerRecord idle;
};

}  // namespace launchr
