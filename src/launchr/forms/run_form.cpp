#include "launchr/forms/run_form.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/edit_record.h"
#include "launchr/forms/field_kinds.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_caret.h"
#include "launchr/forms/form_mouse.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/password_prompt.h"
#include "launchr/forms/show_screen.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/screen_saver.h"
#include "launchr/input/read_key.h"
#include "platform/core/ascii.h"
#include "platform/core/pc_memory.h"

namespace launchr {
namespace {

constexpr int kBeepHz = 400;
constexpr float kBeepTicks = 0.5f;

int ValueLength(const EditRecord& e) {
  return static_cast<int>(e.value.size());
}

bool IsCheckBox(const EditRecord& e) {
  return IsCheckBoxKind(e.field.kind);
}

bool IsRadioButton(const EditRecord& e) {
  return IsRadioButtonKind(e.field.kind);
}

void Beep() {
  PlaySound(kBeepHz, kBeepTicks);
}

// ---- drawing -----------------------------------------------------------------------------------

// Draws the field being edited in its active look, or in its own colours when it is left.
void Redraw(EditRecord& e, bool active) {
  const FieldDefinition& f = e.field;
  // The caret's cell may lie beyond the part of the field that is drawn.
  PutBackCaretPixels(e);
  int fg = MapFormColour(f.foreground);
  int bg = MapFormColour(f.background);
  if (active) {
    fg = e.hide == kHideTypedText ? kActiveBackground : kActiveForeground;
    bg = kActiveBackground;
  }
  const int style = active ? kFieldSunken : kFieldFlat;
  if (IsCheckBox(e) || IsRadioButton(e)) {
    DrawField(f.row, f.column, 2, fg, bg, e.value, style,
              IsCheckBox(e) ? kFieldCheckBox : kFieldRadioButton);
  } else if (f.protection == kProtectedHidden && FieldProtectionInForce()) {
    // As wide as ShowFields draws it, so that entering the field does not change its width.
    DrawField(f.row, f.column, ShownFieldWidth(f), fg, bg, "", style, kFieldText);
  } else {
    std::string shown = MergeIntoMask(e.mask, f.placeholder, e.value, f.right_aligned);
    if (!f.right_aligned) {
      const size_t start = static_cast<size_t>(e.scroll - 1);
      shown = start < shown.size() ? shown.substr(start, static_cast<size_t>(std::max(f.width, 0)))
                                   : std::string();
    }
    DrawField(f.row, f.column, static_cast<int>(shown.size()), fg, bg, TrimTrailingBlanks(shown),
              style, kFieldText);
  }
  e.caret_phase = kCaretDrawNow;
}

// ---- the keys every form serves --------------------------------------------------------------

// One call of ReadKey; F1, Ctrl+C and Ctrl+P are served here and give no key.
std::string GetKey(EditRecord& e) {
  std::string k = ReadKey();
  if (k.empty()) k = FormClickKey();
  if (k.empty()) return k;
  NoteActivity(e.idle);

  if (IsCharacterKey(k, kCtrlP) && !MasterPasswordAccepted() &&
      PasswordState == kProtectionInForce) {
    std::string answer;
    PutAwayCaret(e);
    PasswordPrompt(answer);
    if (e.index > 0) Redraw(e, true);
    return {};
  }
  if (IsExtendedKey(k, kScanF1) && e.index > 0 && !e.field.help_name.empty()) {
    std::string name = e.field.help_name;
    PutAwayCaret(e);
    MessageBox(name, "", kMessageHelpFile);
    return {};
  }
  if (IsCharacterKey(k, kCtrlC)) {
    std::string result;
    PutAwayCaret(e);
    HotKeyCalculator(result);
    if (e.index > 0) {
      if (std::optional<std::string> pasted = PastedValue(e.field, e.mask, e.value, result))
        e.value = std::move(*pasted);
      Redraw(e, true);
    }
    return {};
  }
  return k;
}

// ---- editing -----------------------------------------------------------------------------------

// Moves the caret one place right; true when the field is full and advances by itself, which
// ends RunForm as if Enter had been pressed.
bool MoveRight(EditRecord& e) {
  const FieldDefinition& f = e.field;
  // The caret may stand one place past the last character and no further: in "ABC" it stops at 4.
  if (f.right_aligned || e.caret == ValueLength(e) + 1) return false;
  if (e.caret >= f.max_length) {
    if (f.auto_advance) return true;
    // In a full field without a mask the caret steps past the last character only if the field is
    // wider than its longest value.
    if (!e.has_mask && f.max_length < f.width) ++e.caret;
  } else {
    ++e.caret;
    // The view follows the caret off the right edge: with width 10 and scroll 1, a step from 10 to
    // 11 makes scroll 2.
    if (f.width < f.max_length && e.scroll + f.width == e.caret) ++e.scroll;
  }
  Redraw(e, true);
  return false;
}

// Selecting a radio button empties every input field of its group and redraws the group.
void SelectRadioButton(EditRecord& e) {
  if (e.value == kFieldMarked) return;
  int first = 0;
  int last = 0;
  const int inputs = std::min(static_cast<int>(FormState.LastInput), kFieldEntries);
  for (int i = 1; i <= inputs; ++i) {
    if (LineColumn(FieldLine[static_cast<size_t>(i)], 22) != e.field.kind) continue;
    FieldValue[static_cast<size_t>(i)].clear();
    if (first == 0) first = i;
    last = i;
  }
  e.value = kFieldMarked;
  if (first > 0) ShowFields(first, last);
  Redraw(e, true);
}

// Types one character; true when the field advanced by itself.
bool TypeCharacter(EditRecord& e, char c, bool insert_mode) {
  const FieldDefinition& f = e.field;
  if (!KindAccepts(f, c)) {
    Beep();
    return false;
  }
  c = platform::AsciiUpper(c);

  if (IsCheckBox(e)) {
    e.value = e.value.empty() ? std::string(kFieldMarked) : "";
    Redraw(e, true);
    return false;
  }
  if (IsRadioButton(e)) {
    SelectRadioButton(e);
    return false;
  }
  bool advanced = false;
  if (insert_mode) {
    if (ValueLength(e) >= f.max_length) return false;
    const size_t at = static_cast<size_t>(std::min(e.caret - 1, ValueLength(e)));
    e.value.insert(at, 1, c);
    advanced = MoveRight(e);
  } else if (f.right_aligned) {
    if (c == '-' && f.kind == kKindDigits) {
      if (!e.value.empty() && e.value[0] == '-') {
        e.value.erase(0, 1);
      } else if (ValueLength(e) < f.max_length) {
        e.value.insert(0, 1, '-');
      }
    } else if (ValueLength(e) < f.max_length) {
      e.value += c;
    }
  } else if (e.caret <= ValueLength(e)) {
    e.value[static_cast<size_t>(e.caret - 1)] = c;
    advanced = MoveRight(e);
  } else if (ValueLength(e) < f.max_length) {
    e.value += c;
    advanced = MoveRight(e);
  }
  if (!advanced) Redraw(e, true);
  return advanced;
}

// Handles one key in the field; true when RunForm ends, with `key` set.
bool HandleKey(EditRecord& e, const std::string& k, bool insert_mode, std::string& key) {
  const FieldDefinition& f = e.field;
  const bool right = f.right_aligned;
  // A mark has one place for the caret, so Left and Right are the screen's, to move in its grid.
  if ((IsCheckBox(e) || IsRadioButton(e)) &&
      (IsExtendedKey(k, kScanRight) || IsExtendedKey(k, kScanLeft))) {
    key = k;
    return true;
  }
  if (IsExtendedKey(k, kScanRight)) {
    if (!right && MoveRight(e)) {
      key = CharacterKey(kEnter);
      return true;
    }
  } else if (IsExtendedKey(k, kScanLeft)) {
    // A right-aligned field grows and shrinks at its right end, so Left, Right, Home and End are
    // swallowed without effect.
    if (right) return false;
    if (e.caret > 1) {
      --e.caret;
      if (!e.has_mask && e.scroll > e.caret) --e.scroll;
    }
    Redraw(e, true);
  } else if (IsExtendedKey(k, kScanHome)) {
    if (right) return false;
    e.caret = 1;
    e.scroll = 1;
    Redraw(e, true);
  } else if (IsExtendedKey(k, kScanEnd)) {
    if (right) return false;
    // End goes just past the last character, but not beyond max_length, and to 1 if that is zero.
    e.caret = std::max(1, std::min(ValueLength(e) + 1, f.max_length));
    // With width 10, scroll 1 and 15 characters of at most 20, the caret goes to 16 and scroll to
    // 7, which puts the caret in the last visible place.
    if (f.width + e.scroll <= e.caret) e.scroll = e.caret - f.width + 1;
    Redraw(e, true);
  } else if (IsExtendedKey(k, kScanDel)) {
    if (right) {
      e.value.clear();
    } else if (e.caret <= ValueLength(e)) {
      e.value.erase(static_cast<size_t>(e.caret - 1), 1);
    }
    Redraw(e, true);
  } else if (IsCharacterKey(k, kBackspace)) {
    if (right) {
      if (!e.value.empty()) e.value.pop_back();
    } else if (e.caret > 1) {
      // The character before the caret sits at offset caret - 2: at caret 3 of "ABC" the B goes
      // and the caret moves to 2.
      if (e.caret - 1 <= ValueLength(e)) e.value.erase(static_cast<size_t>(e.caret - 2), 1);
      --e.caret;
      if (e.scroll > e.caret) --e.scroll;
    }
    Redraw(e, true);
  } else if (IsExtendedKey(k, kScanCtrlEnd)) {
    if (right) {
      e.value.clear();
    } else if (e.caret - 1 < ValueLength(e)) {
      // Everything from the caret on is cut: "ABCD" with the caret at 3 leaves "AB".
      e.value.resize(static_cast<size_t>(e.caret - 1));
    }
    Redraw(e, true);
  } else if (IsExtendedKey(k, kScanInsert)) {
    // The mode follows the keyboard's Insert state.
  } else if (k.size() == 1 && static_cast<uint8_t>(k[0]) >= 32) {
    if (TypeCharacter(e, k[0], insert_mode)) {
      key = CharacterKey(kEnter);
      return true;
    }
  } else {
    // Keys with no editing meaning, such as Enter, Esc, Tab, Up and Down, go back to the caller.
    key = k;
    return true;
  }
  return false;
}

// ---- the wait loop -----------------------------------------------------------------------------

void EnterField(EditRecord& e) {
  e.field = ParseFieldLine(FieldLine[static_cast<size_t>(e.index)]);
  FieldDefinition& f = e.field;
  f.max_length = std::max(f.max_length, 0);
  e.has_mask = !f.mask.empty();
  // A field without a mask gets one made of placeholders only, so Redraw can merge both sorts in
  // the same way.
  e.mask = e.has_mask ? f.mask : std::string(static_cast<size_t>(f.max_length), f.placeholder);
  e.value = TrimTrailingBlanks(FieldValue[static_cast<size_t>(e.index)]);
  e.caret = std::clamp(f.caret_or_group, 1, std::max(f.max_length, 1));
  e.scroll = 1;
  // The Insert state on entry is only a reference: each field starts in overwrite mode, and insert
  // mode is on while the keyboard's state differs from it.
  e.insert_reference = TestKeyFlag(KeyFlagBit(platform::kShiftInsert)) != 0;
  if (f.right_aligned) {
    const size_t first = e.value.find_first_not_of(' ');
    e.value.erase(0, first == std::string::npos ? e.value.size() : first);
  } else if (ValueLength(e) < e.caret - 1) {
    // A caret that starts further right needs text up to it: starting at 5, "AB" is padded to 4
    // characters, so that typing appends at place 5.
    e.value.resize(static_cast<size_t>(e.caret - 1), ' ');
  }
  Redraw(e, true);
}

// Runs however the edit ended, Esc included, so the caller finds the edited value in FieldValue
// and not the former one.
void LeaveField(EditRecord& e) {
  e.value = NormalisedValue(e.field.kind, e.value);
  FieldValue[static_cast<size_t>(e.index)] = e.value;
  Redraw(e, false);
}

// Starts the saver after IdleSeconds without a key, or at once while Ctrl, Alt and Shift are held.
void IdleStep(EditRecord& e) {
  if (!SaverDue(e.idle, true)) return;
  PutAwayCaret(e);
  FormPointerAway();
  ScreenSaver();
  FormPointerBack();
  NoteActivity(e.idle);
}

}  // namespace

void RunForm(int index, std::string& key, int hide) {
  key.clear();
  EditRecord e;
  e.index = index >= 1 && index <= kFieldEntries ? index : 0;
  e.hide = hide;
  NoteActivity(e.idle);
  if (e.index > 0) EnterField(e);
  FormPointerOn();

  for (;;) {
    IdleStep(e);
    if (e.index == 0) {
      key = GetKey(e);
      if (key.empty()) continue;
      FormPointerOff();
      return;
    }
    const bool insert_mode =
        (TestKeyFlag(KeyFlagBit(platform::kShiftInsert)) != 0) != e.insert_reference &&
        !e.field.right_aligned;
    BlinkCaret(e, insert_mode);
    const std::string k = GetKey(e);
    if (k.empty()) continue;
    // A click on a field asks the screen for the focus there.
    if (FocusKeyField(k) != 0) {
      key = k;
      break;
    }
    if (e.field.protection != kNotProtected && FieldProtectionInForce()) {
      key = k;
      break;
    }
    if (HandleKey(e, k, insert_mode, key)) break;
  }
  FormPointerOff();
  LeaveField(e);
}

}  // namespace launchr
