// The entry help editor's line buffer and cursor, and one pure step per key: the new buffer and
// cursor, and what the screen must draw for it (pixel shifts, printed text, rows printed again,
// a scroll), so that the editor never redraws its whole window for an edit.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace launchr {

inline constexpr int kEditLines = 21;
inline constexpr int kEditWidth = 78;
inline constexpr int kEditRows = 19;
inline constexpr int kEditFirstTextRow = 4;     // window row r is text row r + 3
inline constexpr int kEditLastTextColumn = 79;  // character c is drawn at text column c + 1

struct EditBufferRecord {
  std::array<std::string, kEditLines + 1> lines;  // 1 to 21, each exactly 78 characters
  int line{1};                                    // EditLine, 1 to 21
  int row{1};                                     // EditRow, 1 to 19
  int column{1};                                  // EditColumn, 1 to 78
  bool insert{false};
  std::string cut_line;  // the last line removed with Ctrl-Y; empty at the start
};

// A buffer of 21 blank lines, cursor on line 1, column 1, overwrite mode.
EditBufferRecord BlankEditBuffer();

enum class EditKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kBackspace,
  kDelete,
  kCutLine,    // Ctrl-Y
  kInsert,     // Ins without Shift
  kPasteLine,  // Shift-Ins
  kEnter,
  kHome,
  kEnd,
  kTop,     // Ctrl-Home
  kBottom,  // Ctrl-End
  kText,
  kOther,
};

// The key a key string and the Shift state stand for. Text is an ordinary key of code 32 to 127.
EditKey EditKeyOf(const std::string& key, bool shift_held);

// What one step draws, in this order, at the cursor's window row before the move (`row`):
//   the pixels of text columns shift_from to shift_to move shift_by cells (negative: left), and a
//   blank is printed at column 79 after a move left;
//   `text` is printed at text column text_column;
//   window rows reprint_from to 19 are printed again (0: none), row r with line reprint_top + r -
//   1;
// then, after the move, the window scrolls one row (1 down, -1 up) and the line under the cursor
// is printed on the row it uncovered. `handled` is false for a key that is ignored; `force_cursor`
// draws the cursor again at once.
struct EditEffectRecord {
  bool handled{false};
  int row{0};
  int shift_from{0};
  int shift_to{0};
  int shift_by{0};
  std::string text{};
  int text_column{0};
  int reprint_from{0};
  int scroll{0};
  bool force_cursor{false};
  int reprint_top{0};
};

EditEffectRecord StepEditBuffer(EditBufferRecord& buffer, EditKey key, std::string_view text);

// The buffer line shown on window row r.
inline int EditLineOnRow(const EditBufferRecord& buffer, int r) {
  return buffer.line - buffer.row + r;
}

}  // namespace launchr
