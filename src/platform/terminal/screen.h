// The screen of the PC's console terminal: a terminal emulator (libvterm) of 80 x 25 whose cells
// are shown as the PC's text cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bios/keyboard.h"
#include "platform/core/pc_memory.h"
#include "platform/terminal/sequence_guard.h"

struct VTerm;
struct VTermScreen;

namespace platform {

// The text attribute (background in the high nibble, blink in bit 7) and code page 437 byte of a
// terminal cell, packed as a text cell is. Bold shows as the bright form of the foreground,
// reverse video swaps the two colours; a background is one of the eight dark colours.
struct TerminalCellLook {
  uint32_t character{0};
  uint8_t foreground{7};
  uint8_t background{0};
  bool bold{false};
  bool reverse{false};
  bool blink{false};
};
uint16_t TextCellOf(const TerminalCellLook& look);

class TerminalScreen {
 public:
  TerminalScreen();
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Starts the terminal on what the PC shows: the cells (80 x 25, row-major) and the cursor. The
  // pen is the default one afterwards.
  void Load(const uint16_t* cells, int cursor_row, int cursor_col);
  // The program's output, in UTF-8. Sequences the emulator would mishandle are made harmless
  // first (TerminalSequenceGuard).
  void Write(const char* bytes, size_t count);
  // Writes the rows changed since the last Render (or Load) into `cells`; false when none had.
  bool Render(uint16_t* cells);

  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursor_visible_; }
  // Bells rung since the last call.
  int TakeBells();

  // A key typed; its bytes join Output().
  void Key(KeyStroke stroke);
  // The PC's mouse over cell (row, col) with its buttons (bit 0 left, bit 1 right). Reported to
  // the program only while it has asked for mouse reports, and only what changed.
  void Mouse(int row, int col, uint16_t buttons);
  bool WantsMouse() const { return mouse_mode_ != 0; }

  // Bytes for the program (keys, mouse reports, the terminal's answers to its queries).
  std::string& Output() { return output_; }
  const std::string& Output() const { return output_; }

 private:
  bool ScrollsWholeScreen();
  void WriteGuarded(const char* bytes, size_t count);

  VTerm* vterm_{nullptr};
  VTermScreen* screen_{nullptr};
  uint32_t dirty_rows_{0};  // bit r: row r changed since the last Render
  bool cursor_visible_{true};
  int mouse_mode_{0};
  int bells_{0};
  int mouse_row_{-1};
  int mouse_col_{-1};
  uint16_t mouse_buttons_{0};
  std::string output_;
  TerminalSequenceGuard guard_;
  std::string guarded_;  // the last Write's bytes as they went to the emulator

  friend struct TerminalCallbacks;
};

}  // namespace platform
