#include "launchr/forms/run_form.h"

#include <algorithm>

#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/password_prompt.h"
#include "launchr/forms/show_screen.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/screen_saver.h"
#include "launchr/graphics/text_cells.h"
#include "launchr/input/read_key.h"
#include "platform/bios_clock.h"
#include "platform/pc_memory.h"

namespace launchr {
namespace {

constexpr double kBlinkSeconds = 0.2;
constexpr int kInsertBit = 7;

// Caret phases: draw at once, shown, hidden.
constexpr int kCaretDrawNow = 2;
constexpr int kCaretShown = 0;
constexpr int kCaretHidden = 1;

// Colours of the field being edited: black on yellow, or yellow on yellow when typing is hidden.
constexpr int kActiveForeground = 0;
constexpr int kActiveBackground = 6;

constexpr int kBeepHz = 400;
constexpr float kBeepTicks = 0.5f;

// Everything one call of RunForm knows: the field it edits, the value being edited and the
// state of the wait loop.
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

int ValueLength(const EditRecord& e) {
  return static_cast<int>(e.value.size());
}

bool IsCheckBox(const EditRecord& e) {
  return e.field.kind == 'C';
}

bool IsRadioButton(const EditRecord& e) {
  return e.field.kind >= '1' && e.field.kind <= '9';
}

void Beep() {
  PlaySound(kBeepHz, kBeepTicks);
}

// ---- numbers in field values -------------------------------------------------------------------

// The decimal number at the start of a text, as its digits: leading blanks skipped, an optional
// sign, digits, an optional point and more digits. No digits read as 0.
struct DecimalText {
  bool negative{false};
  std::string integer_digits;
  std::string fraction_digits;
};

DecimalText LeadingDecimal(std::string_view text) {
  DecimalText d;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') d.integer_digits += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') d.fraction_digits += text[i++];
  }
  return d;
}

std::string WithoutLeadingZeros(std::string digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// Adds one to a string of decimal digits.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(0, 1, '1');
}

// How the digits dropped by rounding compare with one half of the last digit kept.
int CompareWithHalf(std::string_view dropped) {
  if (dropped.empty() || dropped[0] < '5') {
    return dropped.find_first_not_of('0') == std::string_view::npos ? -2 : -1;
  }
  if (dropped[0] > '5') return 1;
  return dropped.substr(1).find_first_not_of('0') == std::string_view::npos ? 0 : 1;
}

// The number r times 10^decimals, rounded to the nearest integer with halves going to the even
// one, in plain decimal. Worked on the digits, so that no binary fraction shifts a half.
std::string ScaledInteger(std::string_view r, int decimals) {
  const DecimalText d = LeadingDecimal(r);
  std::string fraction = d.fraction_digits;
  if (static_cast<int>(fraction.size()) < decimals)
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
  std::string digits = d.integer_digits + fraction.substr(0, static_cast<size_t>(decimals));
  const std::string dropped = fraction.substr(static_cast<size_t>(decimals));
  const int half = CompareWithHalf(dropped);
  const bool odd = !digits.empty() && (digits.back() - '0') % 2 != 0;
  if (half > 0 || (half == 0 && odd)) {
    if (digits.empty()) digits = "0";
    IncrementDigits(digits);
  }
  digits = WithoutLeadingZeros(digits);
  if (digits.empty()) return "0";
  return (d.negative ? "-" : "") + digits;
}

// A number field's value with at most two decimals: a value with more is rounded to two, halves
// going up, and written in the shortest plain form (".25", "3", "-1.23"); others stay as typed.
std::string RoundedNumberValue(const std::string& value) {
  const DecimalText d = LeadingDecimal(value);
  const std::string dropped = d.fraction_digits.size() > 2 ? d.fraction_digits.substr(2) : "";
  const int half = CompareWithHalf(dropped);
  if (half == -2) return value;  // already a whole number of hundredths

  std::string hundredths = d.fraction_digits.substr(0, 2);
  std::string digits = d.integer_digits + hundredths;
  // Halves go up, towards plus infinity: a negative half keeps its magnitude.
  if (half > 0 || (half == 0 && !d.negative)) {
    if (digits.empty()) digits = "0";
    IncrementDigits(digits);
  }
  digits = WithoutLeadingZeros(digits);
  if (digits.empty()) return "0";
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string integer = WithoutLeadingZeros(digits.substr(0, digits.size() - 2));
  std::string fraction = digits.substr(digits.size() - 2);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = d.negative ? "-" : "";
  text += integer;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// ---- drawing -----------------------------------------------------------------------------------

void PutBackCaretPixels(EditRecord& e);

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
  } else if (f.protection == 'P' && FieldProtectionInForce()) {
    DrawField(f.row, f.column, static_cast<int>(e.mask.size()), fg, bg, "", style, kFieldText);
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

// The text column of the caret's cell.
int CaretColumn(const EditRecord& e) {
  const FieldDefinition& f = e.field;
  if (!e.has_mask) return f.column - e.scroll + e.caret;
  if (f.right_aligned) return f.column + f.width - 1;
  // The caret-th placeholder of the mask; past the last one the cells go on after the mask.
  int seen = 0;
  for (size_t p = 0; p < e.mask.size(); ++p) {
    if (e.mask[p] == f.placeholder && ++seen == e.caret) return f.column + static_cast<int>(p);
  }
  return f.column + static_cast<int>(e.mask.size()) + (e.caret - seen) - 1;
}

int CaretRowY(const EditRecord& e) {
  return CellY(e.field.row);
}

void PutBackCaretPixels(EditRecord& e) {
  if (e.caret_saved) PutRegion(e.caret_column, CaretRowY(e), CursorBuffer);
  e.caret_saved = false;
}

// Shows or hides the caret every 0.2 seconds, and at once after a redraw.
void BlinkCaret(EditRecord& e, bool insert_mode) {
  const double now = platform::ClockSeconds();
  if (now < e.phase_changed) e.phase_changed = now;  // midnight passed
  if (e.caret_phase != kCaretDrawNow && now - e.phase_changed <= kBlinkSeconds) return;
  e.phase_changed = now;
  const FieldDefinition& f = e.field;
  const bool show = e.caret_phase != kCaretShown;

  if (IsCheckBox(e) || IsRadioButton(e)) {
    const int kind = IsCheckBox(e) ? kFieldCheckBox : kFieldRadioButton;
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

// ---- the keys every form serves
// -------------------------------------------------------------------

// A calculator result goes into an empty field of kind "A", "N" or "F" that can hold it.
void PasteResult(EditRecord& e, const std::string& r) {
  const FieldDefinition& f = e.field;
  if (r.empty() || (f.kind != 'A' && f.kind != 'N' && f.kind != 'F')) return;
  if (static_cast<int>(r.size()) > f.max_length || !e.value.empty()) return;
  const size_t point = e.mask.find('.');
  if (f.kind == 'A' || point == std::string::npos) {
    e.value = r;
    return;
  }
  // A number field with decimals in its mask holds the number without its point, so that a
  // right-aligned field shows it with those decimals through the mask.
  const int decimals = static_cast<int>(std::count(
      e.mask.begin() + static_cast<std::ptrdiff_t>(point) + 1, e.mask.end(), f.placeholder));
  std::string scaled = ScaledInteger(r, decimals);
  // A number the field cannot hold would show with its leading digits missing.
  if (static_cast<int>(scaled.size()) <= f.max_length) e.value = std::move(scaled);
}

// Takes the caret off the screen before another screen opens over the field: that screen keeps
// the caret's cell clean, and CursorBuffer is free for a form of its own. The caret comes back at
// once afterwards.
void PutAwayCaret(EditRecord& e) {
  PutBackCaretPixels(e);
  e.caret_phase = kCaretDrawNow;
}

// One call of ReadKey; F1, Ctrl+C and Ctrl+P are served here and give no key.
std::string GetKey(EditRecord& e) {
  std::string k = ReadKey();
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
      PasteResult(e, result);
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
  if (f.right_aligned || e.caret == ValueLength(e) + 1) return false;
  if (e.caret >= f.max_length) {
    if (f.auto_advance) return true;
    if (!e.has_mask && f.max_length < f.width) ++e.caret;
  } else {
    ++e.caret;
    if (f.width < f.max_length && e.scroll + f.width == e.caret) ++e.scroll;
  }
  Redraw(e, true);
  return false;
}

bool KindAccepts(const FieldDefinition& f, char c) {
  switch (f.kind) {
    case 'N':
      return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    case 'F':
      return (c >= '0' && c <= '9') || (f.right_aligned && c == '-');
    case 'L':
      return c >= 'A' && c <= 'Z';
    case 'Y':
      return c == 'Y' || c == 'N';
    default:
      return true;
  }
}

// Selecting a radio button empties every input field of its group and redraws the group.
void SelectRadioButton(EditRecord& e) {
  if (e.value == "X") return;
  int first = 0;
  int last = 0;
  const int inputs = std::min(static_cast<int>(FormState.LastInput), kFieldEntries);
  for (int i = 1; i <= inputs; ++i) {
    if (LineColumn(FieldLine[static_cast<size_t>(i)], 22) != e.field.kind) continue;
    FieldValue[static_cast<size_t>(i)].clear();
    if (first == 0) first = i;
    last = i;
  }
  e.value = "X";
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
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  if (IsCheckBox(e)) {
    e.value = e.value.empty() ? "X" : "";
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
    if (c == '-' && f.kind == 'F') {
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
    e.caret = std::max(1, std::min(ValueLength(e) + 1, f.max_length));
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
      if (e.caret - 1 <= ValueLength(e)) e.value.erase(static_cast<size_t>(e.caret - 2), 1);
      --e.caret;
      if (e.scroll > e.caret) --e.scroll;
    }
    Redraw(e, true);
  } else if (IsExtendedKey(k, kScanCtrlEnd)) {
    if (right) {
      e.value.clear();
    } else if (e.caret - 1 < ValueLength(e)) {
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
  e.mask = e.has_mask ? f.mask : std::string(static_cast<size_t>(f.max_length), f.placeholder);
  e.value = TrimTrailingBlanks(FieldValue[static_cast<size_t>(e.index)]);
  e.caret = std::clamp(f.caret_or_group, 1, std::max(f.max_length, 1));
  e.scroll = 1;
  e.insert_reference = TestKeyFlag(kInsertBit) != 0;
  if (f.right_aligned) {
    const size_t first = e.value.find_first_not_of(' ');
    e.value.erase(0, first == std::string::npos ? e.value.size() : first);
  } else if (ValueLength(e) < e.caret - 1) {
    e.value.resize(static_cast<size_t>(e.caret - 1), ' ');
  }
  Redraw(e, true);
}

void LeaveField(EditRecord& e) {
  if (e.field.kind == 'N' && !IsBlankText(e.value)) e.value = RoundedNumberValue(e.value);
  e.value = TrimBlanks(e.value);
  FieldValue[static_cast<size_t>(e.index)] = e.value;
  Redraw(e, false);
}

// Starts the saver after IdleSeconds without a key, or at once while Ctrl, Alt and Shift are held.
void IdleStep(EditRecord& e) {
  if (!SaverDue(e.idle, true)) return;
  PutAwayCaret(e);
  ScreenSaver();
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

  for (;;) {
    IdleStep(e);
    if (e.index == 0) {
      key = GetKey(e);
      if (!key.empty()) return;
      continue;
    }
    const bool insert_mode =
        (TestKeyFlag(kInsertBit) != 0) != e.insert_reference && !e.field.right_aligned;
    BlinkCaret(e, insert_mode);
    const std::string k = GetKey(e);
    if (k.empty()) continue;
    if (e.field.protection != 'N' && FieldProtectionInForce()) {
      key = k;
      break;
    }
    if (HandleKey(e, k, insert_mode, key)) break;
  }
  LeaveField(e);
}

}  // namespace launchr
