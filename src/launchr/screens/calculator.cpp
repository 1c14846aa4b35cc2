/*
 * Runs a pop-up calculator that evaluates from left to right, without operator precedence, and
 * logs its work on a scrolling tape. Calculator draws the window, loads the tape and polls
 * ReadKey, and CalculatorKey passes each key to a handler that updates the one CalculatorRecord
 * and repaints what changed. The mode in that record decides whether a digit extends the display
 * or starts a new number. Leaving by either key writes the tape back before the screen is closed.
 */
#include "launchr/screens/calculator.h"

#include <algorithm>
#include <array>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/calculator_number.h"
#include "launchr/screens/calculator_tape.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc_memory.h"

namespace launchr {
namespace {

// The window, rows 7 to 23 and columns 18 to 61: body colour 15, fill 14, title 15 on 9. The
// twelve bytes after column 22 are not read by the header's reader.
constexpr char kHeaderLine[] =
    " 71823611514 91415 910"
    "\xC0\xC1\xC2\x80 \xC6\xC7\xC8\xC9\xC3\xC4\xC5"
    "            "
    "POP-UP CALCULATOR";
// Entries ShowScreenHeader keeps for the form beneath.
constexpr int kKeptEntries = 25;

// The keypad and the two buttons, all of group 0: a picture of the keys, not clickable.
constexpr std::array<const char*, 19> kButtonLines = {
    "21642 014  0  0  3  3  00  00N000   0[1]",
    "21647 014  0  0  3  3  00  00N000   0[2]",
    "21652 014  0  0  3  3  00  00N000   0[3]",
    "21442 014  0  0  3  3  00  00N000   0[4]",
    "21447 014  0  0  3  3  00  00N000   0[5]",
    "21452 014  0  0  3  3  00  00N000   0[6]",
    "21242 014  0  0  3  3  00  00N000   0[7]",
    "21247 014  0  0  3  3  00  00N000   0[8]",
    "21252 014  0  0  3  3  00  00N000   0[9]",
    "21842 014  0  0  3  3  00  00N000   0[  0   ]",
    "21042 014  0  0  3  3  00  00N000   0[C]",
    "21047 014  0  0  3  3  00  00N000   0[/]",
    "21052 014  0  0  3  3  00  00N000   0[X]",
    "21057 014  0  0  3  3  00  00N000   0[-]",
    "21257 014  0  0  3  3  00  00N000   0[ | +|  ]",
    "21657 014  0  0  3  3  00  00N000   0[ | =| ]",
    "21852 014  0  0  3  3  00  00N000   0[.]",
    "22223 014 27  0 12 12  00  00N000   0[ESC-CANCEL]",
    "22239 014  0 68 18 18  00  00N000   0[F10-PASTE RESULT]",
};

// The tape window: rows 9 to 18, columns 21 to 37, black on white; the bottom row shows the line
// numbered by the tape view.
constexpr int kTapeTopRow = 9;
constexpr int kTapeBottomRow = 18;
constexpr int kTapeColumn = 21;
constexpr int kTapeLastColumn = 37;
constexpr int kTapeRows = kTapeBottomRow - kTapeTopRow + 1;
constexpr int kNewestView = 1;
// The furthest view back, where the top row shows line kTapeLines.
constexpr int kOldestView = kTapeLines - kTapeRows + 1;

// The display: row 20, columns 22 to 36, yellow on black.
constexpr int kDisplayRow = 20;
constexpr int kDisplayColumn = 22;

// kIdle holds at the start and after Clear. In kTyping the display is a number being entered; in
// kAfterOperator it shows an operand or result that the next digit replaces.
enum class CalculatorMode { kIdle, kTyping, kAfterOperator };

struct CalculatorRecord {
  // Exactly kDisplayWidth characters, right-aligned; Digit and Backspace shift the text instead of
  // changing its length.
  std::string display = std::string(kDisplayWidth, ' ');
  CalculatorMode mode{CalculatorMode::kIdle};
  // Applied when the next operator key arrives, once its right-hand operand is known.
  char pending_operator{' '};
  // Operands ready for a calculation: 0 after Clear, 1 once the accumulator holds a left-hand
  // side, briefly 2 inside Operator.
  int operand_count{0};
  int64_t accumulator{0};
  // The number shown when the last operator key was pressed, kept because the tape line for it is
  // written later.
  int64_t last_entry{0};
  TapeRecord tape{};
  int tape_view{kNewestView};
};

std::string EmptyDisplay() {
  return std::string(kDisplayWidth, ' ');
}

// ---- drawing -----------------------------------------------------------------------------------

void DrawDisplay(const CalculatorRecord& c) {
  std::string shown = c.display;
  // Only the copy gets the 0. The stored display stays blank, so the first digit typed does not
  // follow a zero.
  if (IsBlankText(shown)) shown.back() = '0';
  DrawText(shown, CellX(kDisplayColumn), CellY(kDisplayRow), 14, 0);
}

// One tape line on a row of the tape window, right-aligned without its trailing blanks.
void PrintTapeLine(const CalculatorRecord& c, int line, int row) {
  std::string text;
  if (line >= 1 && line <= kTapeLines)
    text = TrimTrailingBlanks(c.tape[static_cast<size_t>(line - 1)]);
  // Cutting the text first keeps the subtraction below from wrapping. The padding makes each line
  // full width, so it covers whatever the row showed before.
  if (text.size() > kTapeLineWidth) text.resize(kTapeLineWidth);
  text.insert(0, kTapeLineWidth - text.size(), ' ');
  DrawText(text, CellX(kTapeColumn), CellY(row), 0, 7);
}

void DrawTape(const CalculatorRecord& c) {
  for (int i = 1; i <= kTapeRows; ++i)
    PrintTapeLine(c, c.tape_view + i - 1, kTapeBottomRow + 1 - i);
}

void DrawCalculator() {
  ShowScreenHeader(kHeaderLine, kKeptEntries);
  for (int y = 366; y <= 367; ++y) DrawLine(142, y, 481, y, 7, kLineStraight);
  for (int y = 368; y <= 369; ++y) DrawLine(142, y, 481, y, 4, kLineStraight);
  for (size_t i = 0; i < kButtonLines.size(); ++i) {
    // Field entries count from 1, the button table from 0.
    FieldLine[i + 1] = kButtonLines[i];
    FieldValue[i + 1].clear();
  }
  // A first input above the last leaves the input range empty, as this form has only buttons.
  FormState.FirstInput = 1;
  FormState.LastInput = 0;
  FormState.FieldCount = static_cast<int16_t>(kButtonLines.size());
  ShowButtonGroup(0);
}

// ---- the tape ----------------------------------------------------------------------------------

void AddToTape(CalculatorRecord& c, const std::string& line) {
  AddTapeLine(c.tape, line);
  // At the newest view one scroll and one printed line are enough. From an older view the window
  // jumps back to the newest lines, so all rows are redrawn.
  if (c.tape_view == kNewestView) {
    ScrollRegion(kTapeColumn, kTapeTopRow + 1, kTapeLastColumn, kTapeBottomRow, 2, -1);
    PrintTapeLine(c, 1, kTapeBottomRow);
  } else {
    c.tape_view = kNewestView;
    DrawTape(c);
  }
}

void TapeOlder(CalculatorRecord& c) {
  if (c.tape_view >= kOldestView) return;
  ++c.tape_view;
  ScrollRegion(kTapeColumn, kTapeTopRow, kTapeLastColumn, kTapeBottomRow - 1, 2, 1);
  PrintTapeLine(c, c.tape_view + kTapeRows - 1, kTapeTopRow);
}

void TapeNewer(CalculatorRecord& c) {
  if (c.tape_view <= kNewestView) return;
  --c.tape_view;
  ScrollRegion(kTapeColumn, kTapeTopRow + 1, kTapeLastColumn, kTapeBottomRow, 2, -1);
  PrintTapeLine(c, c.tape_view, kTapeBottomRow);
}

void TapeOldest(CalculatorRecord& c) {
  int oldest = 0;
  for (int line = kTapeLines; line >= 1; --line) {
    if (!IsEmptyTapeLine(c.tape[static_cast<size_t>(line - 1)])) {
      oldest = line;
      break;
    }
  }
  c.tape_view = std::clamp(oldest - (kTapeRows - 1), kNewestView, kOldestView);
  DrawTape(c);
}

// ---- keys --------------------------------------------------------------------------------------

int64_t DisplayValue(const CalculatorRecord& c) {
  int64_t value = 0;
  // Text that ParseFixed refuses counts as 0.
  return ParseFixed(c.display, value) ? value : 0;
}

void Digit(CalculatorRecord& c, char d) {
  // The previous operand reaches the tape only now, when a new number starts. Pressing + and then
  // - after 5 therefore logs a single line, with the minus.
  if (c.mode == CalculatorMode::kAfterOperator)
    AddToTape(c, TapeNumberLine(c.last_entry, c.pending_operator));
  if (c.mode != CalculatorMode::kTyping) c.display = EmptyDisplay();

  const size_t point = c.display.find('.');
  if (point != std::string::npos) {
    if (d == '.') return;
    // Further decimals are ignored without a beep, like a second point.
    if (c.display.size() - point - 1 >= static_cast<size_t>(kFixedDecimals)) return;
  }
  if (c.display[0] != ' ') return;  // the display is full
  // A leading blank is traded for the new character, which keeps the width constant. The longer
  // text is tried out before it is stored, so a refused digit leaves the display alone.
  const std::string grown = c.display.substr(1) + d;
  int64_t value = 0;
  if (!ParseFixed(grown, value)) {
    // More integer digits than the fixed-point range holds.
    PlaySound(400, 0.5f);
    return;
  }
  c.display = grown;
  DrawDisplay(c);
  c.mode = CalculatorMode::kTyping;
}

void Backspace(CalculatorRecord& c) {
  if (c.mode != CalculatorMode::kTyping) c.display = EmptyDisplay();
  c.display = " " + c.display.substr(0, kDisplayWidth - 1);
  // A point left at the end goes together with its last decimal: 12.5 becomes 12, not 12 with a
  // bare point.
  if (c.display.back() == '.') c.display = " " + c.display.substr(0, kDisplayWidth - 1);
  DrawDisplay(c);
  c.mode = CalculatorMode::kTyping;
}

std::string RightAligned(const std::string& number) {
  // A number too long for the display keeps its leftmost characters.
  std::string text = number.substr(0, kDisplayWidth);
  text.insert(0, kDisplayWidth - text.size(), ' ');
  return text;
}

void Operator(CalculatorRecord& c, char o) {
  // Saved because the mode is overwritten before the tape decision at the end needs it.
  const CalculatorMode arrival = c.mode;
  c.last_entry = DisplayValue(c);
  // Only a typed number counts as a new operand, so a second operator key in a row merely replaces
  // the pending one.
  if (arrival == CalculatorMode::kTyping) ++c.operand_count;
  // For 5 + 3 = the plus stores 5 here; the equals sign then raises the count to 2 and the block
  // below computes 8.
  if (c.operand_count == 1) c.accumulator = DisplayValue(c);
  if (c.operand_count >= 2) {
    int64_t result = c.accumulator;
    // A result the calculator cannot hold leaves the accumulator as it was, as division by
    // zero does, and is answered with the input-error beep.
    if (ApplyCalculatorOperator(c.pending_operator, c.accumulator, DisplayValue(c), result)) {
      c.accumulator = result;
    } else {
      PlaySound(400, 0.5f);
    }
    c.display = RightAligned(FormatFixed(c.accumulator));
    // The result serves as the left-hand side of the next calculation, so 8 can be followed
    // directly by another operator.
    c.operand_count = 1;
  }
  c.mode = CalculatorMode::kAfterOperator;
  c.pending_operator = o;
  DrawDisplay(c);
  // Equals straight after Clear or at the start logs nothing. Otherwise the tape gets the last
  // operand, the total and an empty line.
  if (o == '=' && arrival != CalculatorMode::kIdle) {
    AddToTape(c, TapeNumberLine(c.last_entry, '='));
    AddToTape(c, TapeNumberLine(c.accumulator, 'T'));
    AddToTape(c, EmptyTapeLine());
  }
}

// The accumulator keeps its value, but the next number entered replaces it.
void Clear(CalculatorRecord& c) {
  c.display = EmptyDisplay();
  c.operand_count = 0;
  c.mode = CalculatorMode::kIdle;
  c.pending_operator = ' ';
  DrawDisplay(c);
  AddToTape(c, kTapeClearLine);
  AddToTape(c, EmptyTapeLine());
}

// Handles one key; true when the calculator is left.
bool CalculatorKey(CalculatorRecord& c, const std::string& key, std::string& result) {
  if (key.size() == 1) {
    const char k = key[0];
    if ((k >= '0' && k <= '9') || k == '.') {
      Digit(c, k);
    } else if (k == kBackspace) {
      Backspace(c);
    } else if (k == '+' || k == '-' || k == '*' || k == '/') {
      Operator(c, k);
    } else if (k == '=' || k == kEnter || k == 'T' || k == 't') {
      Operator(c, '=');
    } else if (k == 'C' || k == 'c') {
      Clear(c);
    } else if (k == kEsc) {
      result.clear();
      return true;
    }
  } else if (IsExtendedKey(key, kScanUp)) {
    TapeOlder(c);
  } else if (IsExtendedKey(key, kScanDown)) {
    TapeNewer(c);
  } else if (IsExtendedKey(key, kScanHome)) {
    TapeOldest(c);
  } else if (IsExtendedKey(key, kScanEnd)) {
    c.tape_view = kNewestView;
    DrawTape(c);
  } else if (IsExtendedKey(key, kScanF10)) {
    // The display is returned, not the accumulator, and a pending operation is not carried out: 5
    // + 3 followed by F10 gives 3.
    result = TrimBlanks(c.display);
    return true;
  }
  return false;
}

}  // namespace

void Calculator(std::string& result) {
  result.clear();
  // The numeric keypad then types digits and operators.
  platform::KeyboardSetNumLock(true);
  DrawCalculator();

  CalculatorRecord c;
  ReadTapeFile(c.tape);
  DrawTape(c);
  DrawDisplay(c);

  for (;;) {
    const std::string key = ReadKey();
    // ReadKey does not wait for a key, so this loop keeps polling, and the Num Lock state is
    // looked at only on passes without a key.
    if (key.empty()) {
      // Num Lock turned off clears the calculator, and is turned on again.
      if (TestKeyFlag(KeyFlagBit(platform::kShiftNumLock)) == 0) {
        platform::KeyboardSetNumLock(true);
        Clear(c);
      }
      continue;
    }
    if (CalculatorKey(c, key, result)) break;
  }
  // Reached after Esc as well as F10, so the tape is kept even when the result is cancelled.
  WriteTapeFile(c.tape);
  CloseScreen();
}

}  // namespace launchr
