/*
 * Turns mouse clicks on the form on top into key strings, so that they travel the same way as keys
 * typed. FormClickKey polls the driver, remembers in FormMouse where the left button went down,
 * and on release asks ClickKeyAt what lies under both cells. FormPointerOn and FormPointerOff must
 * be paired, since they count nested forms. The shows given to the driver are counted too, so that
 * as many hides undo them.
 */
#include "launchr/forms/form_mouse.h"

#include <algorithm>

#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_kinds.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/show_screen.h"
#include "platform/bios/mouse.h"
#include "platform/core/pc.h"

namespace launchr {

FormMouseRecord FormMouse;

namespace {

constexpr char kFocusMark = '\xFF';
constexpr int kDriverShow = 1;
constexpr int kDriverHide = 2;
constexpr int kDriverStatus = 3;
constexpr uint16_t kLeftButton = 1;
// Text row 1 starts at pixel row 40; a cell is 8 x 16 pixels.
constexpr int kFirstRowY = 40;
// The driver's counter can be taken back from at most this many hides.
constexpr int kMostShows = 16;

void Driver(int function, uint16_t& buttons, int& x, int& y) {
  uint16_t ax = static_cast<uint16_t>(function);
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  platform::MouseInterrupt(ax, bx, cx, dx);
  buttons = bx;
  x = cx;
  y = dx;
}

void Driver(int function) {
  uint16_t buttons = 0;
  int x = 0;
  int y = 0;
  Driver(function, buttons, x, y);
}

// The driver's counter is negative while the pointer is hidden; each show raises it by one.
bool PointerHidden() {
  return platform::Pc().mouse.show_counter.load() < 0;
}

bool Within(int value, int first, int count) {
  return value >= first && value < first + count;
}

}  // namespace

std::string FocusKey(int index) {
  return std::string{kExtendedKey, kFocusMark, static_cast<char>(std::clamp(index, 0, 255))};
}

// The byte is read back as unsigned, so that an index above 127 does not turn negative.
int FocusKeyField(const std::string& key) {
  if (key.size() != 3 || key[0] != kExtendedKey || key[1] != kFocusMark) return 0;
  return static_cast<unsigned char>(key[2]);
}

void FormPointerOn() {
  // The depth is raised only when a mouse is present, and only the step from 0 to 1 goes on to
  // show the pointer.
  if (!MouseAvailable || FormMouse.PointerDepth++ > 0) return;
  uint16_t buttons = 0;
  int x = 0;
  int y = 0;
  Driver(kDriverStatus, buttons, x, y);
  // A button already down is noted with press row 0, so that FormClickKey ignores its release.
  FormMouse.LeftHeld = (buttons & kLeftButton) != 0;
  FormMouse.PressRow = FormMouse.PressColumn = 0;
  FormPointerBack();
}

void FormPointerOff() {
  // The test for 0 keeps an unmatched call from taking the depth below zero.
  if (!MouseAvailable || FormMouse.PointerDepth == 0 || --FormMouse.PointerDepth > 0) return;
  FormPointerAway();
}

void FormPointerAway() {
  if (!MouseAvailable) return;
  for (; FormMouse.PointerShows > 0; --FormMouse.PointerShows) Driver(kDriverHide);
}

void FormPointerBack() {
  if (!MouseAvailable || FormMouse.PointerDepth == 0) return;
  // A counter of -3 takes three shows, which FormPointerAway later answers with three hides. The
  // limit ends the loop if the counter does not rise.
  while (PointerHidden() && FormMouse.PointerShows < kMostShows) {
    Driver(kDriverShow);
    ++FormMouse.PointerShows;
  }
}

std::string ClickKeyAt(int row, int column) {
  const int last = std::min(static_cast<int>(FormState.FieldCount), kFieldEntries);
  // Buttons are looked up before input fields, in the entries after LastInput: with LastInput 5
  // the search starts at entry 6.
  for (int i = std::max(1, FormState.LastInput + 1); i <= last; ++i) {
    const FieldDefinition f = ParseFieldLine(FieldLine[static_cast<size_t>(i)]);
    if (f.type != '2' || f.caret_or_group != FormState.ShownGroup) continue;
    // The group's buttons show their caption between blanks in place of its brackets.
    const int width = static_cast<int>(std::max<size_t>(f.caption.size(), 2));
    if (row != f.row || !Within(column, f.column, width)) continue;
    // The key code goes before the scan code. A button with neither in 1 to 255 gives "", and the
    // input fields are not tried.
    if (f.key_code > 0 && f.key_code < 256) return CharacterKey(static_cast<char>(f.key_code));
    if (f.scan_code > 0 && f.scan_code < 256) return ExtendedKey(static_cast<uint8_t>(f.scan_code));
    return {};
  }
  for (int i = std::max<int>(1, FormState.FirstInput); i <= FormState.LastInput; ++i) {
    const FieldDefinition f = ParseFieldLine(FieldLine[static_cast<size_t>(i)]);
    if (f.type != '1') continue;
    const bool mark = IsCheckBoxKind(f.kind) || IsRadioButtonKind(f.kind);
    const int width = mark ? 2 : ShownFieldWidth(f);
    // A field counts as at least one cell wide, so that one of width 0 can still be clicked.
    if (row == f.row && Within(column, f.column, std::max(width, 1))) return FocusKey(i);
  }
  return {};
}

std::string FormClickKey() {
  if (!MouseAvailable) return {};
  uint16_t buttons = 0;
  int x = 0;
  int y = 0;
  Driver(kDriverStatus, buttons, x, y);
  // Pixel rows 40 to 55 are row 1 and 56 starts row 2; anything above 40 is row 0, which no click
  // counts on.
  const int row = y >= kFirstRowY ? (y - kFirstRowY) / 16 + 1 : 0;
  const int column = x / 8 + 1;
  if ((buttons & kLeftButton) != 0) {
    // Only the first poll with the button down records the cell, so dragging does not move the
    // press.
    if (!FormMouse.LeftHeld) {
      FormMouse.PressRow = row;
      FormMouse.PressColumn = column;
    }
    FormMouse.LeftHeld = true;
    return {};
  }
  if (!FormMouse.LeftHeld) return {};
  FormMouse.LeftHeld = false;
  if (FormMouse.PressRow == 0) return {};
  // Let go over what it went down on: the click counts.
  const std::string pressed = ClickKeyAt(FormMouse.PressRow, FormMouse.PressColumn);
  FormMouse.PressRow = FormMouse.PressColumn = 0;
  // Keys are compared, not cells, so a release on another cell of the same button still counts.
  return pressed == ClickKeyAt(row, column) ? pressed : std::string();
}

}  // namespace launchr
