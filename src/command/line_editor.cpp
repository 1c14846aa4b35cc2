// The prompt's line editor. Typed characters go to the console, which wraps and scrolls; the
// editor keeps the screen position of the line's first character (as a cell index, which goes down
// by a row's width when the screen scrolls) so that Backspace can find the cells to blank again.
#include "command/line_editor.h"

#include "command/output.h"
#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/scan_codes.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"

namespace command {
namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr int kCells = platform::kTextRows * platform::kTextColumns;

int CursorCell() {
  int row = 0;
  int col = 0;
  platform::ConsoleGetCursor(row, col);
  return row * platform::kTextColumns + col;
}

class LineEditor {
 public:
  explicit LineEditor(std::string& line) : line_(line), start_cell_(CursorCell()) {}

  bool Add(char c) {
    if (line_.size() >= kMaxTypedLine) return false;
    platform::ConsoleWrite(std::string_view(&c, 1));
    line_.push_back(c);
    const int expected = start_cell_ + static_cast<int>(line_.size());
    const int actual = CursorCell();
    if (actual < expected) start_cell_ -= expected - actual;  // the screen scrolled up
    return true;
  }

  void RemoveLast() {
    if (line_.empty()) return;
    line_.pop_back();
    const int cell = start_cell_ + static_cast<int>(line_.size());
    if (cell >= 0 && cell < kCells) {
      uint16_t& text_cell = platform::Pc().video.text_cells[cell];
      text_cell = static_cast<uint16_t>((text_cell & 0xFF00) | ' ');
    }
    const int shown = cell < 0 ? 0 : cell;
    platform::ConsoleSetCursor(shown / platform::kTextColumns, shown % platform::kTextColumns);
    platform::MarkVideoChanged();
  }

  void Clear() {
    while (!line_.empty()) RemoveLast();
  }

 private:
  std::string& line_;
  int start_cell_{0};
};

bool IsExtended(const platform::KeyStroke& key) {
  return key.character == 0 || (key.character == 0xE0 && key.scan != 0);
}

}  // namespace

bool ReadCommandLine(Shell& shell, std::string& line) {
  line.clear();
  EnsureTextMode();
  LineEditor editor(line);
  platform::KeyStroke key;
  while (WaitKey(shell, key)) {
    if (platform::IsBreakKey(key)) {
      platform::ConsoleWrite("^C\r\n");
      line.clear();
      shell.break_requested = true;  // a command asking for a line ends
      return true;
    }
    if (IsExtended(key)) {
      if (key.scan == platform::kScanLeft) {
        editor.RemoveLast();
      } else if (key.scan == platform::kScanF1 || key.scan == platform::kScanRight) {
        if (line.size() < shell.template_line.size()) editor.Add(shell.template_line[line.size()]);
      } else if (key.scan == platform::kScanF3) {
        while (line.size() < shell.template_line.size() &&
               editor.Add(shell.template_line[line.size()])) {
        }
      }
      continue;
    }
    switch (key.character) {
      case kEnter:
        platform::ConsoleWrite("\r\n");
        shell.template_line = line;
        return true;
      case kBackspace:
        editor.RemoveLast();
        break;
      case kEsc:
        editor.Clear();
        break;
      default:
        if (key.character >= ' ' && key.character != 127) {
          if (!editor.Add(static_cast<char>(key.character))) platform::ConsoleWrite("\a");
        }
        break;
    }
  }
  return false;
}

}  // namespace command
