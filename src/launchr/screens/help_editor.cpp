/*
 * Runs the full-screen editor for one entry's help lines. EditHelpLines copies the caller's lines
 * into HelpEdit.Buffer and loops: HandleKey passes each key to StepEditBuffer, which changes the
 * buffer, and DrawEffect draws what that step reports. Between keys CursorStep blinks the cursor
 * by saving and restoring the pixels under it, so the cursor must be off the screen before text is
 * drawn or moved. The caller's lines change on F10 alone.
 */
#include "launchr/screens/help_editor.h"

#include <algorithm>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/data/help_file.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/help_buffer.h"
#include "platform/bios/clock.h"

namespace launchr {

HelpEditorRecord HelpEdit;

namespace {

constexpr int kTitleRow = 3;
constexpr int kTextColumn = 2;
constexpr int kTextForeground = kWhite;
constexpr int kTextBackground = kDarkBlue;
constexpr int kCursorColour = kWhite;
constexpr int kRightShiftBit = 0;
constexpr int kLeftShiftBit = 1;
constexpr double kBlinkSeconds = 0.1;

int TextRowOf(int window_row) {
  return window_row + kEditFirstTextRow - 1;
}

void PrintWindowRow(int r, int line) {
  SetTextColour(kTextForeground, kTextBackground);
  SetTextCursor(TextRowOf(r), kTextColumn);
  PrintText(line >= 1 && line <= kEditLines ? HelpEdit.Buffer.lines[static_cast<size_t>(line)]
                                            : std::string(kEditWidth, ' '));
}

// Puts the saved pixels back where the cursor was drawn, not at the buffer's present position,
// which may have changed since.
void HideCursor() {
  if (!HelpEdit.Cursor.shown) return;
  PutRegion(HelpEdit.Cursor.column + 1, HelpEdit.Cursor.y, HelpEdit.Cursor.cell);
  HelpEdit.Cursor.shown = false;
}

void CursorStep() {
  const double now = platform::ClockSeconds();
  // A reading smaller than the last toggle means midnight has passed.
  if (now < HelpEdit.Cursor.toggled) HelpEdit.Cursor.toggled = now;
  if (!HelpEdit.Cursor.forced && now - HelpEdit.Cursor.toggled <= kBlinkSeconds) return;
  if (HelpEdit.Cursor.shown) {
    HideCursor();
  } else {
    HelpEdit.Cursor.y = (HelpEdit.Buffer.row - 1) * 16 + 88;
    const int x = HelpEdit.Buffer.column * 8;
    // The cell is saved before the cursor is drawn on it, or HideCursor would put the cursor
    // itself back.
    GetRegion(HelpEdit.Buffer.column + 1, HelpEdit.Cursor.y, HelpEdit.Buffer.column + 1,
              HelpEdit.Cursor.y + 15, HelpEdit.Cursor.cell);
    if (HelpEdit.Buffer.insert) {
      DrawLine(x, HelpEdit.Cursor.y + 13, x + 7, HelpEdit.Cursor.y + 15, kCursorColour,
               kLineFilledBox);
    } else {
      DrawLine(x, HelpEdit.Cursor.y, x + 7, HelpEdit.Cursor.y + 15, kCursorColour, kLineFilledBox);
    }
    HelpEdit.Cursor.column = HelpEdit.Buffer.column;
    HelpEdit.Cursor.shown = true;
  }
  HelpEdit.Cursor.toggled = now;
  HelpEdit.Cursor.forced = false;
}

// Draws what one step changed: pixel shifts and printed cells on the cursor's row, rows printed
// again, and a scroll of the window.
void DrawEffect(const EditEffectRecord& e) {
  const int row = TextRowOf(e.row);
  const int y = (row - 1) * 16 + 40;
  if (e.shift_by != 0 && e.shift_from <= e.shift_to) {
    // With shift_from 11, shift_to 79 and shift_by -1, the pixels of columns 11 to 79 land on 10
    // to 78, and the character left behind in column 79 is blanked below.
    if (GetRegion(e.shift_from, y, e.shift_to, y + 15, WorkBuffer)) {
      PutRegion(e.shift_from + e.shift_by, y, WorkBuffer);
    }
    if (e.shift_by < 0) {
      SetTextColour(kTextForeground, kTextBackground);
      SetTextCursor(row, kEditLastTextColumn);
      PrintText(" ");
    }
  }
  if (!e.text.empty()) {
    SetTextColour(kTextForeground, kTextBackground);
    SetTextCursor(row, e.text_column);
    PrintText(e.text);
  }
  if (e.reprint_from != 0) {
    for (int r = e.reprint_from; r <= kEditRows; ++r) PrintWindowRow(r, e.reprint_top + r - 1);
  }
  // The buffer has already moved, so its line is the one for the uncovered row. Scrolling down
  // takes text rows 4 to 21 to rows 5 to 22 and frees window row 1.
  if (e.scroll > 0) {
    ScrollRegion(kTextColumn, kEditFirstTextRow, kEditLastTextColumn,
                 kEditFirstTextRow + kEditRows - 2, 2, 1);
    PrintWindowRow(1, HelpEdit.Buffer.line);
  } else if (e.scroll < 0) {
    ScrollRegion(kTextColumn, kEditFirstTextRow + 1, kEditLastTextColumn,
                 kEditFirstTextRow + kEditRows - 1, 2, -1);
    PrintWindowRow(kEditRows, HelpEdit.Buffer.line);
  }
  if (e.force_cursor) HelpEdit.Cursor.forced = true;
}

void HandleKey(const std::string& key) {
  // The cursor goes before the step is drawn; restoring its cell afterwards would paint old pixels
  // over new text. Forcing it brings it back at the next CursorStep.
  if (HelpEdit.Cursor.shown) {
    HideCursor();
    HelpEdit.Cursor.forced = true;
  }
  const bool shift_held = TestKeyFlag(kRightShiftBit) != 0 || TestKeyFlag(kLeftShiftBit) != 0;
  const EditKey edit_key = EditKeyOf(key, shift_held);
  const EditEffectRecord effect = StepEditBuffer(HelpEdit.Buffer, edit_key, key);
  if (effect.handled) DrawEffect(effect);
}

}  // namespace

bool EditHelpLines(std::string_view title, std::vector<std::string>& lines) {
  HelpEdit.Buffer = BlankEditBuffer();
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kEditLines); ++i) {
    PutFixedText(HelpEdit.Buffer.lines[i + 1].data(), kEditWidth, lines[i]);
  }
  const std::string trimmed = TrimTrailingBlanks(title);
  // Centres the title: 10 characters get (78 - 10) / 2 = 34 blanks before them. One wider than 78
  // gets none and is cut by the resize.
  std::string title_line(
      static_cast<size_t>(std::max(0, (kEditWidth - static_cast<int>(trimmed.size())) / 2)), ' ');
  title_line += trimmed;
  title_line.resize(kEditWidth, ' ');

  ShowScreenFile(kEditorScreenFile, kKeepEveryEntry);
  SetTextColour(kBlack, kYellow);
  SetTextCursor(kTitleRow, kTextColumn);
  PrintText(title_line);
  for (int r = 1; r <= kEditRows; ++r) PrintWindowRow(r, r);
  HelpEdit.Cursor = EditorCursorRecord{};
  HelpEdit.Cursor.toggled = platform::ClockSeconds();

  bool save = false;
  for (;;) {
    const std::string key = ReadKey();
    if (!key.empty()) {
      if (IsCharacterKey(key, kEsc)) break;
      if (IsExtendedKey(key, kScanF10)) {
        save = true;
        break;
      }
      HandleKey(key);
    }
    CursorStep();
  }
  HideCursor();
  if (save) {
    // Gives back 21 lines, blank ones included, however many came in; element 0 of the array is
    // not used.
    lines.assign(HelpEdit.Buffer.lines.begin() + 1, HelpEdit.Buffer.lines.end());
  }
  CloseScreen();
  return save;
}

}  // namespace launchr
