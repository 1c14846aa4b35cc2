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
namespace {

constexpr int kTitleRow = 3;
constexpr int kTextColumn = 2;
constexpr int kTextForeground = kWhite;
constexpr int kTextBackground = kDarkBlue;
constexpr int kCursorColour = kWhite;
constexpr int kRightShiftBit = 0;
constexpr int kLeftShiftBit = 1;
constexpr double kBlinkSeconds = 0.1;
constexpr size_t kCursorCellBytes = 200;

// The blinking cursor and the one cell of pixels saved under it.
struct EditorCursorRecord {
  bool shown{false};
  bool forced{false};
  int column{0};  // EditColumn where it was drawn
  int y{0};       // its top pixel row
  double toggled{0.0};
  std::string cell = std::string(kCursorCellBytes, ' ');
};

EditBufferRecord Edit;
EditorCursorRecord Cursor;

int TextRowOf(int window_row) {
  return window_row + kEditFirstTextRow - 1;
}

void PrintWindowRow(int r, int line) {
  SetTextColour(kTextForeground, kTextBackground);
  SetTextCursor(TextRowOf(r), kTextColumn);
  PrintText(line >= 1 && line <= kEditLines ? Edit.lines[static_cast<size_t>(line)]
                                            : std::string(kEditWidth, ' '));
}

void HideCursor() {
  if (!Cursor.shown) return;
  PutRegion(Cursor.column + 1, Cursor.y, Cursor.cell);
  Cursor.shown = false;
}

void CursorStep() {
  const double now = platform::ClockSeconds();
  // A reading smaller than the last toggle means midnight has passed.
  if (now < Cursor.toggled) Cursor.toggled = now;
  if (!Cursor.forced && now - Cursor.toggled <= kBlinkSeconds) return;
  if (Cursor.shown) {
    HideCursor();
  } else {
    Cursor.y = (Edit.row - 1) * 16 + 88;
    const int x = Edit.column * 8;
    GetRegion(Edit.column + 1, Cursor.y, Edit.column + 1, Cursor.y + 15, Cursor.cell);
    if (Edit.insert) {
      DrawLine(x, Cursor.y + 13, x + 7, Cursor.y + 15, kCursorColour, kLineFilledBox);
    } else {
      DrawLine(x, Cursor.y, x + 7, Cursor.y + 15, kCursorColour, kLineFilledBox);
    }
    Cursor.column = Edit.column;
    Cursor.shown = true;
  }
  Cursor.toggled = now;
  Cursor.forced = false;
}

// Draws what one step changed: pixel shifts and printed cells on the cursor's row, rows printed
// again, and a scroll of the window.
void DrawEffect(const EditEffectRecord& e) {
  const int row = TextRowOf(e.row);
  const int y = (row - 1) * 16 + 40;
  if (e.shift_by != 0 && e.shift_from <= e.shift_to) {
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
  if (e.scroll > 0) {
    ScrollRegion(kTextColumn, kEditFirstTextRow, kEditLastTextColumn,
                 kEditFirstTextRow + kEditRows - 2, 2, 1);
    PrintWindowRow(1, Edit.line);
  } else if (e.scroll < 0) {
    ScrollRegion(kTextColumn, kEditFirstTextRow + 1, kEditLastTextColumn,
                 kEditFirstTextRow + kEditRows - 1, 2, -1);
    PrintWindowRow(kEditRows, Edit.line);
  }
  if (e.force_cursor) Cursor.forced = true;
}

void HandleKey(const std::string& key) {
  if (Cursor.shown) {
    HideCursor();
    Cursor.forced = true;
  }
  const bool shift_held = TestKeyFlag(kRightShiftBit) != 0 || TestKeyFlag(kLeftShiftBit) != 0;
  const EditKey edit_key = EditKeyOf(key, shift_held);
  const EditEffectRecord effect = StepEditBuffer(Edit, edit_key, key);
  if (effect.handled) DrawEffect(effect);
}

}  // namespace

bool EditHelpLines(std::string_view title, std::vector<std::string>& lines) {
  Edit = BlankEditBuffer();
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kEditLines); ++i) {
    PutFixedText(Edit.lines[i + 1].data(), kEditWidth, lines[i]);
  }
  const std::string trimmed = TrimTrailingBlanks(title);
  std::string title_line(
      static_cast<size_t>(std::max(0, (kEditWidth - static_cast<int>(trimmed.size())) / 2)), ' ');
  title_line += trimmed;
  title_line.resize(kEditWidth, ' ');

  ShowScreenFile(kEditorScreenFile, kKeepEveryEntry);
  SetTextColour(kBlack, kYellow);
  SetTextCursor(kTitleRow, kTextColumn);
  PrintText(title_line);
  for (int r = 1; r <= kEditRows; ++r) PrintWindowRow(r, r);
  Cursor = EditorCursorRecord{};
  Cursor.toggled = platform::ClockSeconds();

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
    lines.assign(Edit.lines.begin() + 1, Edit.lines.end());
  }
  CloseScreen();
  return save;
}

}  // namespace launchr
