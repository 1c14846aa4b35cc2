#include "launchr/forms/field_table.h"

#include "launchr/forms/form_mouse.h"

namespace launchr {

std::array<std::string, kFieldEntries + 1> FieldLine{};
std::array<std::string, kFieldEntries + 1> FieldValue{};
FormStateRecord FormState{};
int16_t ScreenLevel{0};

// Apply this once to a colour as written: mapping twice goes wrong, since 1 gives 8 and 8 gives 3.
// Numbers without a case pass through unchanged.
int MapFormColour(int colour) {
  switch (colour) {
    case 1:
      return 8;
    case 2:
      return 10;
    case 3:
      return 11;
    case 4:
      return 15;
    case 5:
      return 13;
    case 6:
      return 14;
    case 7:
      return 5;
    case 8:
      return 3;
    case 15:
      return 7;
    default:
      return colour;
  }
}

void ResetFormEngine() {
  for (auto& line : FieldLine) line.clear();
  for (auto& value : FieldValue) value.clear();
  FormState = FormStateRecord{};
  ScreenLevel = 0;
  FormMouse = FormMouseRecord{};
}

// The result is a view into the caller's text and must not outlive it.
std::string_view LineColumns(std::string_view line, int first, int last) {
  if (first < 1) first = 1;
  if (last < first || static_cast<size_t>(first) > line.size()) return {};
  size_t start = static_cast<size_t>(first - 1);
  size_t count = static_cast<size_t>(last - first + 1);
  return line.substr(start, count);
}

char LineColumn(std::string_view line, int column) {
  if (column < 1 || static_cast<size_t>(column) > line.size()) return ' ';
  return line[static_cast<size_t>(column - 1)];
}

int LineNumber(std::string_view line, int first, int last) {
  std::string_view text = LineColumns(line, first, last);
  bool negative = false;
  bool seen_sign_or_digit = false;
  int value = 0;
  for (char c : text) {
    // Blanks are skipped between digits too, so "1 2" reads as 12.
    if (c == ' ') continue;
    if (!seen_sign_or_digit && (c == '-' || c == '+')) {
      negative = (c == '-');
      seen_sign_or_digit = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    seen_sign_or_digit = true;
    // Further digits are dropped once the value reaches 100000, so it stays below 1000000 and
    // cannot overflow.
    if (value < 100000) value = value * 10 + (c - '0');  // columns are at most a few digits wide
  }
  return negative ? -value : value;
}

FieldDefinition ParseFieldLine(std::string_view line) {
  FieldDefinition f;
  f.type = LineColumn(line, 1);
  f.row = LineNumber(line, 2, 3);
  f.column = LineNumber(line, 4, 5);
  f.foreground = LineNumber(line, 6, 7);
  f.background = LineNumber(line, 8, 9);
  f.key_code = LineNumber(line, 10, 12);
  f.scan_code = LineNumber(line, 13, 15);
  f.width = LineNumber(line, 16, 18);
  f.max_length = LineNumber(line, 19, 21);
  f.kind = LineColumn(line, 22);
  f.placeholder = LineColumn(line, 23);
  f.auto_advance = LineColumn(line, 25) == '1';
  f.caret_or_group = LineNumber(line, 26, 28);
  f.right_aligned = LineColumn(line, 29) == '1';
  f.protection = LineColumn(line, 30);
  // Column 38 is index 37; the size test keeps substr from throwing on a shorter line.
  std::string_view tail = line.size() >= 38 ? line.substr(37) : std::string_view{};
  f.caption = TrimTrailingBlanks(tail);
  // "##,HELP" gives mask "##" and help name "HELP", while the caption keeps the whole text, so a
  // button's caption may contain commas.
  size_t comma = tail.find(',');
  if (comma == std::string_view::npos) {
    f.mask = f.caption;
  } else {
    f.mask = TrimTrailingBlanks(tail.substr(0, comma));
    f.help_name = TrimTrailingBlanks(tail.substr(comma + 1));
  }
  return f;
}

}  // namespace launchr
