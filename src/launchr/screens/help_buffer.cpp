#include "launchr/screens/help_buffer.h"

#include <algorithm>

#include "launchr/base/key_names.h"

namespace launchr {
namespace {

const std::string kBlankLine(kEditWidth, ' ');

std::string& Line(EditBufferRecord& b, int i) {
  return b.lines[static_cast<size_t>(i)];
}

// Position (1-based) of the first or last non-blank character; 0 for a blank line.
int FirstNonBlank(const std::string& line) {
  const size_t p = line.find_first_not_of(' ');
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}
int LastNonBlank(const std::string& line) {
  const size_t p = line.find_last_not_of(' ');
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Cuts or pads to exactly 78 characters, so an edit may build a line of any length and pass it
// through here.
std::string Fitted(std::string_view text) {
  std::string line(text.substr(0, std::min<size_t>(text.size(), kEditWidth)));
  line.resize(kEditWidth, ' ');
  return line;
}

// Lines from..21 move up one place; line 21 becomes blank.
void MoveLinesUp(EditBufferRecord& b, int from) {
  for (int i = from; i < kEditLines; ++i) Line(b, i) = Line(b, i + 1);
  Line(b, kEditLines) = kBlankLine;
}

// Lines from..20 move down one place (line 21 is lost; callers check it is blank).
void MoveLinesDown(EditBufferRecord& b, int from) {
  for (int i = kEditLines; i > from; --i) Line(b, i) = Line(b, i - 1);
}

// How far a step moves the cursor once its edit is made: lines down (negative: up) and columns
// right (negative: left).
struct CursorMoveRecord {
  int lines{0};
  int columns{0};
};

// The columns from `column` to the line's first non-blank character; 0 on a blank line.
int ToFirstNonBlank(const std::string& line, int column) {
  const int first = FirstNonBlank(line);
  return first == 0 ? 0 : first - column;
}

// Up, Down, Left and Right move the cursor one place; Home to the line's first non-blank
// character, End past its last one (neither moves on a blank line).
CursorMoveRecord CursorKeyMove(const EditBufferRecord& b, EditKey key) {
  const std::string& line = b.lines[static_cast<size_t>(b.line)];
  switch (key) {
    case EditKey::kUp:
      return {-1, 0};
    case EditKey::kDown:
      return {1, 0};
    case EditKey::kLeft:
      return {0, -1};
    case EditKey::kRight:
      return {0, 1};
    case EditKey::kHome:
      return {0, ToFirstNonBlank(line, b.column)};
    case EditKey::kEnd: {
      const int last = LastNonBlank(line);
      return {0, last == 0 ? 0 : last + 1 - b.column};
    }
    default:
      return {};
  }
}

// Backspace: the character left of the cursor goes and the rest of the line closes up behind it.
// False in column 1.
bool DeleteLeft(EditBufferRecord& b, EditEffectRecord& e, CursorMoveRecord& move) {
  std::string& line = Line(b, b.line);
  const int c = b.column;
  if (c == 1) return false;
  move.columns = -1;
  e.shift_from = c + 1;
  e.shift_to = kEditLastTextColumn;
  e.shift_by = -1;
  line = line.substr(0, static_cast<size_t>(c - 2)) + line.substr(static_cast<size_t>(c - 1)) + " ";
  return true;
}

// Del where only blanks follow the cursor: the next line's text joins the line at the cursor and
// the lines below it move up. False when the joined text would not fit.
bool JoinNextLine(EditBufferRecord& b, EditEffectRecord& e) {
  std::string& line = Line(b, b.line);
  const int c = b.column;
  const std::string& next = Line(b, b.line + 1);
  const int first = FirstNonBlank(next);
  const std::string joined = first == 0
                                 ? std::string()
                                 : next.substr(static_cast<size_t>(first - 1),
                                               static_cast<size_t>(LastNonBlank(next) - first + 1));
  if (static_cast<int>(joined.size()) + c - 1 > kEditWidth) return false;
  line = Fitted(line.substr(0, static_cast<size_t>(c - 1)) + joined);
  MoveLinesUp(b, b.line + 1);
  e.reprint_from = b.row;
  return true;
}

// Del: the character under the cursor goes and the rest of the line closes up, or the next line
// joins this one (JoinNextLine). False in the last column.
bool DeleteRight(EditBufferRecord& b, EditEffectRecord& e) {
  std::string& line = Line(b, b.line);
  const int c = b.column;
  if (c == kEditWidth) return false;
  const bool rest_blank =
      line.find_first_not_of(' ', static_cast<size_t>(c - 1)) == std::string::npos;
  if (rest_blank && b.line < kEditLines) return JoinNextLine(b, e);
  e.shift_from = c + 2;
  e.shift_to = kEditLastTextColumn;
  e.shift_by = -1;
  line = line.substr(0, static_cast<size_t>(c - 1)) + line.substr(static_cast<size_t>(c)) + " ";
  return true;
}

// Ctrl-Y: the line is kept as the cut line and the lines below it move up.
void CutLine(EditBufferRecord& b, EditEffectRecord& e) {
  b.cut_line = Line(b, b.line);
  MoveLinesUp(b, b.line);
  e.reprint_from = b.row;
}

// Shift-Ins: the cut line is put in above the cursor's line, which moves down with those below
// it; nothing happens on the last line or when the last line is not blank.
void PasteLine(EditBufferRecord& b, EditEffectRecord& e) {
  if (Line(b, kEditLines) != kBlankLine || b.line > kEditLines - 1) return;
  MoveLinesDown(b, b.line);
  Line(b, b.line) = Fitted(b.cut_line);
  e.reprint_from = b.row;
}

// Enter: the cursor goes to the next line, under the first non-blank character of its own line.
// Unless that would push a non-blank last line out, the line is split at the cursor: the rest of
// it becomes a new line below, starting in the column the cursor moves to (or its own, whichever
// comes first).
CursorMoveRecord SplitLine(EditBufferRecord& b, EditEffectRecord& e) {
  std::string& line = Line(b, b.line);
  const int c = b.column;
  const CursorMoveRecord move{1, ToFirstNonBlank(line, c)};
  if (Line(b, kEditLines) == kBlankLine && b.line < kEditLines) {
    MoveLinesDown(b, b.line + 1);
    const std::string rest = line.substr(static_cast<size_t>(c - 1));
    const int at = move.columns <= 0 ? c + move.columns : c;
    Line(b, b.line + 1) = Fitted(std::string(static_cast<size_t>(at - 1), ' ') + rest);
    line = Fitted(line.substr(0, static_cast<size_t>(c - 1)));
    e.reprint_from = b.row;
  }
  return move;
}

// Ctrl-Home and Ctrl-End: the cursor goes to column 1 of the first or the last line, and the
// window shows the first or the last rows whole.
void JumpToEnd(EditBufferRecord& b, EditKey key, EditEffectRecord& e) {
  b.column = 1;
  e.reprint_from = 1;
  if (key == EditKey::kTop) {
    b.line = b.row = 1;
    e.reprint_top = 1;
  } else {
    b.line = kEditLines;
    b.row = kEditRows;
    e.reprint_top = kEditLines - kEditRows + 1;
  }
}

// Typed text at the cursor: inserted (shifting the rest of the line right), or written over the
// line; the cursor moves past it. False for no text, for an insert that would push non-blank
// characters off the end, and for text that would run past the last column.
bool TypeText(EditBufferRecord& b, std::string_view text, EditEffectRecord& e,
              CursorMoveRecord& move) {
  std::string& line = Line(b, b.line);
  const int c = b.column;
  const int k = static_cast<int>(text.size());
  if (k == 0) return false;
  if (b.insert) {
    if (line.compare(static_cast<size_t>(kEditWidth - k), static_cast<size_t>(k),
                     std::string(static_cast<size_t>(k), ' ')) != 0) {
      return false;
    }
    if (kEditLastTextColumn - k > c) {
      e.shift_from = c + 1;
      e.shift_to = kEditLastTextColumn - k;
      e.shift_by = k;
    }
    line = Fitted(line.substr(0, static_cast<size_t>(c - 1)) + std::string(text) +
                  line.substr(static_cast<size_t>(c - 1)));
    e.force_cursor = true;
  } else {
    if (k + c - 1 > kEditWidth) return false;
    line.replace(static_cast<size_t>(c - 1), static_cast<size_t>(k), text);
  }
  move.columns = k;
  e.text = std::string(text);
  e.text_column = c + 1;
  return true;
}

// Moves the cursor after an edit. Moving off the window's top or bottom row scrolls it, where
// there is a line to scroll to; the column stays within the line.
void MoveCursor(EditBufferRecord& b, CursorMoveRecord move, EditEffectRecord& e) {
  e.reprint_top = b.line - b.row + 1;
  b.line += move.lines;
  b.row += move.lines;
  b.column += move.columns;
  if (b.row < 1) {
    if (b.line >= 1) {
      e.scroll = 1;
    } else {
      b.line = 1;
    }
    b.row = 1;
  } else if (b.row > kEditRows) {
    if (b.line <= kEditLines) {
      e.scroll = -1;
    } else {
      b.line = kEditLines;
    }
    b.row = kEditRows;
  }
  b.column = std::clamp(b.column, 1, kEditWidth);
}

}  // namespace

EditBufferRecord BlankEditBuffer() {
  EditBufferRecord b;
  for (std::string& line : b.lines) line = kBlankLine;
  return b;
}

EditKey EditKeyOf(const std::string& key, bool shift_held) {
  // Two characters with a leading NUL are an extended key, whose second character is the scan
  // code.
  if (key.size() == 2 && key[0] == '\0') {
    switch (static_cast<uint8_t>(key[1])) {
      case kScanUp:
        return EditKey::kUp;
      case kScanDown:
        return EditKey::kDown;
      case kScanLeft:
        return EditKey::kLeft;
      case kScanRight:
        return EditKey::kRight;
      case kScanDel:
        return EditKey::kDelete;
      case kScanInsert:
        return shift_held ? EditKey::kPasteLine : EditKey::kInsert;
      case kScanHome:
        return EditKey::kHome;
      case kScanEnd:
        return EditKey::kEnd;
      case kScanCtrlHome:
        return EditKey::kTop;
      case kScanCtrlEnd:
        return EditKey::kBottom;
      default:
        return EditKey::kOther;
    }
  }
  if (key.empty()) return EditKey::kOther;
  switch (key[0]) {
    case kBackspace:
      return EditKey::kBackspace;
    case kEnter:
      return EditKey::kEnter;
    case kCtrlY:
      return EditKey::kCutLine;
    default:
      break;
  }
  // Only the first character is tested, so a longer string counts as text by its start alone.
  const auto c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c <= 127 ? EditKey::kText : EditKey::kOther;
}

EditEffectRecord StepEditBuffer(EditBufferRecord& b, EditKey key, std::string_view text) {
  EditEffectRecord e;
  e.handled = true;
  e.row = b.row;
  CursorMoveRecord move;
  bool done = true;
  switch (key) {
    case EditKey::kUp:
    case EditKey::kDown:
    case EditKey::kLeft:
    case EditKey::kRight:
    case EditKey::kHome:
    case EditKey::kEnd:
      move = CursorKeyMove(b, key);
      break;
    case EditKey::kBackspace:
      done = DeleteLeft(b, e, move);
      break;
    case EditKey::kDelete:
      done = DeleteRight(b, e);
      break;
    case EditKey::kCutLine:
      CutLine(b, e);
      break;
    case EditKey::kInsert:
      b.insert = !b.insert;
      break;
    case EditKey::kPasteLine:
      PasteLine(b, e);
      break;
    case EditKey::kEnter:
      move = SplitLine(b, e);
      break;
    case EditKey::kTop:
    case EditKey::kBottom:
      JumpToEnd(b, key, e);
      return e;
    case EditKey::kText:
      done = TypeText(b, text, e, move);
      break;
    case EditKey::kOther:
      done = false;
      break;
  }
  if (!done) return EditEffectRecord{};
  MoveCursor(b, move, e);
  return e;
}

}  // namespace launchr
