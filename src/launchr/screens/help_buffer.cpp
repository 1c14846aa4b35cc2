/*
 * Turns one key at a time into a changed text buffer and a record of what to draw; nothing is
 * drawn here. EditKeyOf first classifies the key string, then StepEditBuffer edits the current
 * line, gathers the cursor's move in two deltas and applies them at the end, after the drawing has
 * been described against the old position. Lines must stay exactly 78 characters long, because the
 * positions in the edits are taken without further checks. A refused key returns an empty record
 * and leaves the buffer as it was.
 */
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
  // A reference into the buffer: moving lines changes what it reads, so a case that needs the old
  // text copies it first.
  std::string& line = Line(b, b.line);
  const int c = b.column;
  int dl = 0;
  int dc = 0;
  switch (key) {
    case EditKey::kUp:
      dl = -1;
      break;
    case EditKey::kDown:
      dl = 1;
      break;
    case EditKey::kLeft:
      dc = -1;
      break;
    case EditKey::kRight:
      dc = 1;
      break;
    case EditKey::kBackspace:
      if (c == 1) return EditEffectRecord{};
      dc = -1;
      e.shift_from = c + 1;
      e.shift_to = kEditLastTextColumn;
      e.shift_by = -1;
      // Drops character c - 1 and adds a blank at the end; with the cursor on 5, character 4 goes
      // and 5 to 78 move one place left.
      line = line.substr(0, static_cast<size_t>(c - 2)) + line.substr(static_cast<size_t>(c - 1)) +
             " ";
      break;
    case EditKey::kDelete: {
      if (c == kEditWidth) return EditEffectRecord{};
      const bool rest_blank =
          line.find_first_not_of(' ', static_cast<size_t>(c - 1)) == std::string::npos;
      // With nothing but blanks from the cursor on, Delete pulls up the next line, without its
      // outer blanks, to the cursor.
      if (rest_blank && b.line < kEditLines) {
        const std::string& next = Line(b, b.line + 1);
        const int first = FirstNonBlank(next);
        const std::string joined =
            first == 0 ? std::string()
                       : next.substr(static_cast<size_t>(first - 1),
                                     static_cast<size_t>(LastNonBlank(next) - first + 1));
        // The join is refused when it would pass column 78: at column 70 a next line of 9
        // characters fits, one of 10 does not.
        if (static_cast<int>(joined.size()) + c - 1 > kEditWidth) return EditEffectRecord{};
        line = Fitted(line.substr(0, static_cast<size_t>(c - 1)) + joined);
        MoveLinesUp(b, b.line + 1);
        e.reprint_from = b.row;
      } else {
        // Character c + 1 is drawn at text column c + 2, so the pixels to move start one cell
        // right of the cursor.
        e.shift_from = c + 2;
        e.shift_to = kEditLastTextColumn;
        e.shift_by = -1;
        line =
            line.substr(0, static_cast<size_t>(c - 1)) + line.substr(static_cast<size_t>(c)) + " ";
      }
      break;
    }
    case EditKey::kCutLine:
      b.cut_line = line;
      MoveLinesUp(b, b.line);
      e.reprint_from = b.row;
      break;
    case EditKey::kInsert:
      b.insert = !b.insert;
      break;
    case EditKey::kPasteLine:
      if (Line(b, kEditLines) != kBlankLine || b.line > kEditLines - 1) break;
      MoveLinesDown(b, b.line);
      Line(b, b.line) = Fitted(b.cut_line);
      e.reprint_from = b.row;
      break;
    case EditKey::kEnter: {
      dl = 1;
      const int first = FirstNonBlank(line);
      // The cursor goes to the indent of the line it leaves, or keeps its column when that line is
      // blank.
      dc = first == 0 ? 0 : first - c;
      if (Line(b, kEditLines) == kBlankLine && b.line < kEditLines) {
        MoveLinesDown(b, b.line + 1);
        const std::string rest = line.substr(static_cast<size_t>(c - 1));
        // The split text starts at the line's own indent: with text from column 5 and the cursor
        // on 20, it lands on column 5. With the cursor on 3, before the text, it is placed at 3
        // with its two leading blanks, so the text stays at 5.
        const int at = dc <= 0 ? c + dc : c;
        Line(b, b.line + 1) = Fitted(std::string(static_cast<size_t>(at - 1), ' ') + rest);
        line = Fitted(line.substr(0, static_cast<size_t>(c - 1)));
        e.reprint_from = b.row;
      }
      break;
    }
    case EditKey::kHome: {
      const int first = FirstNonBlank(line);
      dc = first == 0 ? 0 : first - c;
      break;
    }
    case EditKey::kEnd: {
      const int last = LastNonBlank(line);
      // One past the last character; a full line gives 79, which the clamp at the end brings back
      // to 78.
      dc = last == 0 ? 0 : last + 1 - c;
      break;
    }
    case EditKey::kTop:
      // Both jumps set the position themselves and return, since the deltas and the scroll test
      // below are for moves of one line.
      b.line = b.row = b.column = 1;
      e.reprint_from = 1;
      e.reprint_top = 1;
      return e;
    case EditKey::kBottom:
      b.line = kEditLines;
      b.row = kEditRows;
      b.column = 1;
      e.reprint_from = 1;
      e.reprint_top = kEditLines - kEditRows + 1;
      return e;
    case EditKey::kText: {
      const int k = static_cast<int>(text.size());
      if (k == 0) return EditEffectRecord{};
      if (b.insert) {
        // The last k characters must be blank, because that many are pushed past column 78 and cut
        // off by Fitted.
        if (line.compare(static_cast<size_t>(kEditWidth - k), static_cast<size_t>(k),
                         std::string(static_cast<size_t>(k), ' ')) != 0) {
          return EditEffectRecord{};
        }
        dc = k;
        // No shift is needed when the cells that would move already lie past the last text column.
        if (kEditLastTextColumn - k > c) {
          e.shift_from = c + 1;
          e.shift_to = kEditLastTextColumn - k;
          e.shift_by = k;
        }
        line = Fitted(line.substr(0, static_cast<size_t>(c - 1)) + std::string(text) +
                      line.substr(static_cast<size_t>(c - 1)));
        e.force_cursor = true;
      } else {
        if (k + c - 1 > kEditWidth) return EditEffectRecord{};
        dc = k;
        line.replace(static_cast<size_t>(c - 1), static_cast<size_t>(k), text);
      }
      e.text = std::string(text);
      e.text_column = c + 1;
      break;
    }
    case EditKey::kOther:
      return EditEffectRecord{};
  }

  // Taken before the move, because the rows are printed again before any scroll.
  e.reprint_top = b.line - b.row + 1;
  b.line += dl;
  b.row += dl;
  b.column += dc;
  // Line minus row stays between 0 and 2, so a row outside the window means a scroll, or the first
  // or last line, where the cursor stays.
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
  return e;
}

}  // namespace launchr
