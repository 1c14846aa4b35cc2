/*
 * Opens a form on top of the current one and paints its parts. Opening raises ScreenLevel, stores
 * the picture under the window, draws the window and saves what the form beneath needs before
 * FormState is replaced; ShowScreenFile also loads the new entries into FieldLine and FieldValue.
 * Input fields are not drawn on opening, so the caller can set their values first and then call
 * ShowFields. ShowFields and ShowButtonGroup work from these shared tables and so serve the form
 * opened last.
 */
#include "launchr/forms/show_screen.h"

#include <algorithm>

#include "launchr/base/shared_state.h"
#include "launchr/forms/field_kinds.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/screen_file.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"

namespace launchr {
namespace {

constexpr int kSeparatorRows = 25;

// Rounds down where plain division rounds toward zero: -3 gives -2, not -1.
int FloorHalf(int value) {
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// Entries 1 to `count` of the form beneath, as the form-state file keeps them.
std::string KeepEntries(int count) {
  std::string kept;
  // Brings a keep value of 99 down to the size of the entry table.
  count = std::clamp(count, 0, kFieldEntries);
  for (int i = 1; i <= count; ++i) AppendKeptEntry(kept, i);
  return kept;
}

void DrawWindow(const ScreenHeader& h, int x1, int y1, int x2, int y2) {
  const int fill = MapFormColour(h.fill_colour);
  DrawLine(x1, y1, x2, y2, kFrameOutline, kLineBox);
  // The bevel is five pixels thick. Going inward, each light line ends one pixel sooner and each
  // dark line starts one pixel later, so the two shades meet along a diagonal at the top right and
  // bottom left corners.
  for (int k = 1; k <= 5; ++k) DrawLine(x1 + 1, y1 + k, x2 - k, y1 + k, kFrameLight, kLineStraight);
  for (int k = 1; k <= 5; ++k) DrawLine(x1 + k, y1 + 6, x1 + k, y2 - k, kFrameLight, kLineStraight);
  for (int k = 5; k >= 1; --k)
    DrawLine(x2 - k, y1 + k + 1, x2 - k, y2 - 1, kFrameDark, kLineStraight);
  for (int k = 5; k >= 1; --k)
    DrawLine(x1 + k + 1, y2 - k, x2 - 6, y2 - k, kFrameDark, kLineStraight);
  DrawLine(x1 + 6, y1 + 6, x2 - 6, y2 - 6, fill, kLineFilledBox);
  if (h.title.empty()) return;
  const std::string t = " " + h.title + " ";
  DrawLine(x1 + 7, y1 + 7, x2 - 7, y1 + 23, MapFormColour(h.title_bar_colour), kLineFilledBox);
  // Centres the title with its two blanks at 8 pixels a character. With x2 - x1 = 319, "Setup"
  // takes 7 characters or 56 pixels, and 264 / 2 - 1 puts it at x1 + 131. A title wider than the
  // window makes the difference negative, hence FloorHalf.
  const int x = x1 + FloorHalf((x2 - x1) - 8 * static_cast<int>(t.size()) + 1) - 1;
  DrawText(std::string_view(t).substr(0, t.size() - 1), x, y1 + 7, MapFormColour(h.title_colour),
           Transparent);
}

void DrawBody(const ScreenFileRecord& file, int x1, int x2) {
  SetTextColour(MapFormColour(file.header.body_colour), Transparent);
  int row = file.header.top + 1;
  for (const std::string& line : file.body) {
    SetTextCursor(row++, file.header.left + 1);
    PrintText(line);
  }
  if (!file.has_separator) return;
  const int marks = std::min(static_cast<int>(file.separator.size()), kSeparatorRows);
  for (int p = 1; p <= marks; ++p) {
    if (file.separator[static_cast<size_t>(p - 1)] != kSeparatorMark) continue;
    const int ys = CellY(p);
    for (int d = 6; d <= 7; ++d)
      DrawLine(x1 + 6, ys + d, x2 - 6, ys + d, kFrameLight, kLineStraight);
    for (int d = 8; d <= 9; ++d)
      DrawLine(x1 + 6, ys + d, x2 - 6, ys + d, kFrameDark, kLineStraight);
  }
}

void SetFormState(const ScreenHeader& h, int inputs, int count) {
  FormState.FirstInput = 1;
  FormState.LastInput = static_cast<int16_t>(inputs);
  FormState.FieldCount = static_cast<int16_t>(count);
  FormState.HeaderDigit = static_cast<int16_t>(h.header_digit);
  FormState.Top = static_cast<int16_t>(h.top);
  FormState.Left = static_cast<int16_t>(h.left);
  FormState.Bottom = static_cast<int16_t>(h.bottom);
  FormState.Right = static_cast<int16_t>(h.right);
  // No button of the new form is on screen yet, so the next ShowButtonGroup has nothing to hide.
  FormState.ShownGroup = 0;
}

}  // namespace

int ShownFieldWidth(const FieldDefinition& f) {
  if (!f.mask.empty()) return static_cast<int>(f.mask.size());
  // A field of width 10 and maximum length 30 is shown across 10 characters; a negative size
  // counts as 0.
  return std::max(0, std::min(f.width, f.max_length));
}

bool FieldProtectionInForce() {
  // The state kPromptOnScreen also counts as in force, so fields stay closed while the prompt
  // waits.
  return PasswordState != kPasswordGiven && !MasterPasswordAccepted();
}

// With mask "__/__", placeholder '_' and value "123", the result is "12/3 " from the left and "
// 1/23" from the right. The searches look at mask, since in shown the placeholders are already
// blanks.
std::string MergeIntoMask(std::string_view mask, char placeholder, std::string_view value,
                          bool right_aligned) {
  std::string shown(mask);
  std::replace(shown.begin(), shown.end(), placeholder, ' ');
  if (right_aligned) {
    size_t next = mask.size();
    for (size_t v = value.size(); v-- > 0;) {
      while (next > 0 && mask[next - 1] != placeholder) --next;
      if (next == 0) break;
      shown[--next] = value[v];
    }
  } else {
    size_t next = 0;
    for (char c : value) {
      while (next < mask.size() && mask[next] != placeholder) ++next;
      if (next >= mask.size()) break;
      shown[next++] = c;
    }
  }
  return shown;
}

namespace {

// One level up, and the stored form-state files of that level are no longer current.
void RaiseScreenLevel() {
  ScreenLevel = static_cast<int16_t>(ScreenLevel + 1);
  ForgetLevelFiles();
}

// Keeps the window's picture for CloseScreen and draws its frame, fill and title; gives the pixel
// columns of its left and right edges.
void OpenWindow(const ScreenHeader& h, int& x1, int& x2) {
  x1 = CellX(h.left);
  const int y1 = CellY(h.top);
  // The last pixel column inside the right-hand cell, not the first one after it.
  x2 = CellX(h.right) + kCellWidth - 1;
  const int y2 = CellY(h.bottom) + kCellHeight - 1;
  // Takes text columns for left and right but pixel rows for top and bottom. It must come before
  // DrawWindow, or the stored picture would show the new window.
  SaveWindowPicture(h.left, y1, h.right, y2);
  DrawWindow(h, x1, y1, x2, y2);
}

}  // namespace

void ShowScreenFile(std::string_view file_name, int keep) {
  // The level rises even when the file turns out to be missing, so a caller such as PasswordPrompt
  // can call CloseScreen on every path.
  RaiseScreenLevel();
  const ScreenFileRecord file =
      ReadScreenFile(TrimTrailingBlanks(ScreenFilePrefix) + TrimTrailingBlanks(file_name));
  if (!file.found) {
    // Nothing to draw: an empty form, and every entry the caller may write is kept.
    if (ScreenLevel > 1)
      SaveFormBeneath(KeepEntries(keep == kKeepEveryEntry ? kFieldEntries : keep));
    // LastInput becomes 0, which is how PasswordPrompt notices that it cannot ask.
    SetFormState(ScreenHeader{}, 0, 0);
    return;
  }

  int x1 = 0;
  int x2 = 0;
  OpenWindow(file.header, x1, x2);
  DrawBody(file, x1, x2);
  // A file that ended early may leave the caller writing entries it does not define, so all the
  // entries the caller may touch are kept.
  std::string kept;
  // Taken before the loop overwrites the entries; the loop adds nothing more to kept when the file
  // is incomplete.
  if (!file.complete) kept = KeepEntries(keep == kKeepEveryEntry ? kFieldEntries : keep);
  int count = 0;
  int inputs = 0;
  for (const std::string& entry : file.entries) {
    ++count;
    // The old entry has to be kept before the next two statements overwrite it.
    if (file.complete && (keep == kKeepEveryEntry || count <= keep) && ScreenLevel > 1)
      AppendKeptEntry(kept, count);
    FieldLine[static_cast<size_t>(count)] = entry;
    FieldValue[static_cast<size_t>(count)].clear();
    // Only the number of inputs is stored, and entries 1 to that number are later treated as the
    // input fields, so a file must list its inputs ahead of its buttons.
    if (!entry.empty() && entry[0] == '1') ++inputs;
  }

  // Runs while FormState still describes the form beneath. Level 1 has none, so nothing is saved
  // there.
  if (ScreenLevel > 1) SaveFormBeneath(kept);
  SetFormState(file.header, inputs, count);
  // Needs the new LastInput and FieldCount, so it follows SetFormState.
  ShowButtonGroup(0);
}

void ShowScreenHeader(std::string_view header_line, int keep) {
  RaiseScreenLevel();
  const ScreenHeader h = ParseScreenHeader(header_line);
  int x1 = 0;
  int x2 = 0;
  OpenWindow(h, x1, x2);
  if (ScreenLevel > 1) SaveFormBeneath(KeepEntries(keep));
  SetFormState(h, 0, 0);
}

void ShowFields(int first, int last) {
  // A form without input fields has LastInput 0, and the loop then draws nothing.
  if (first == 0) {
    first = FormState.FirstInput;
    last = FormState.LastInput;
  }
  first = std::max(first, 1);
  last = std::min(last, kFieldEntries);
  for (int i = first; i <= last; ++i) {
    const FieldDefinition f = ParseFieldLine(FieldLine[static_cast<size_t>(i)]);
    const int fg = MapFormColour(f.foreground);
    const int bg = MapFormColour(f.background);
    const std::string value = TrimTrailingBlanks(FieldValue[static_cast<size_t>(i)]);
    if (IsCheckBoxKind(f.kind)) {
      DrawField(f.row, f.column, 2, fg, bg, value, kFieldFlat, kFieldCheckBox);
      continue;
    }
    if (IsRadioButtonKind(f.kind)) {
      DrawField(f.row, f.column, 2, fg, bg, value, kFieldFlat, kFieldRadioButton);
      continue;
    }
    std::string mask = f.mask;
    char placeholder = f.placeholder;
    const int width = ShownFieldWidth(f);
    // Without a mask, every shown position is made a placeholder. A value longer than the width is
    // cut: "12345" in width 3 shows "123", or "345" when right-aligned.
    if (mask.empty()) {
      mask.assign(static_cast<size_t>(width), ' ');
      placeholder = ' ';
    }
    // Tested before the merge, so a hidden value never reaches DrawField. Check boxes and radio
    // buttons were drawn above and are not hidden.
    if (f.protection == kProtectedHidden && FieldProtectionInForce()) {
      DrawField(f.row, f.column, width, fg, bg, "", kFieldFlat, kFieldText);
      continue;
    }
    const std::string shown = MergeIntoMask(mask, placeholder, value, f.right_aligned);
    DrawField(f.row, f.column, width, fg, bg, TrimTrailingBlanks(shown), kFieldFlat, kFieldText);
  }
}

void ShowButtonGroup(int group) {
  const int first = std::max(1, FormState.LastInput + 1);
  const int last = std::min(static_cast<int>(FormState.FieldCount), kFieldEntries);
  // The old group is hidden first, because a new button in the same place would otherwise be
  // painted over.
  if (FormState.ShownGroup != 0) {
    for (int i = first; i <= last; ++i) {
      const FieldDefinition f = ParseFieldLine(FieldLine[static_cast<size_t>(i)]);
      if (f.type != '2' || f.caret_or_group != FormState.ShownGroup) continue;
      DrawButton(f.row, f.column, Transparent, MapFormColour(f.background), f.caption);
    }
  }
  for (int i = first; i <= last; ++i) {
    const FieldDefinition f = ParseFieldLine(FieldLine[static_cast<size_t>(i)]);
    if (f.type != '2' || f.caret_or_group != group) continue;
    // The brackets of "[Yes]" become blanks: ' Yes '.
    const std::string inner =
        f.caption.size() >= 2 ? f.caption.substr(1, f.caption.size() - 2) : std::string();
    DrawButton(f.row, f.column, kButtonText, kButtonFace, " " + inner + " ");
  }
  FormState.ShownGroup = static_cast<int16_t>(group);
}

}  // namespace launchr
