// Screen-definition files: the text files that describe a form.
//
// Lines end in CR LF and are taken as read, trailing blanks included. In this order:
//   1. the header line (columns below);
//   2. the body: bottom - top - 1 lines, printed in the rows strictly between top and bottom;
//   3. the separator line: kSeparatorMark at character p draws a separator in screen row p
//      (1 to 25);
//   4. entry pairs to the end of the file: a field line (see field_table.h) and a remark line whose
//      text from its first comma on, trailing blanks removed, is appended to the field line.
//
// Header columns: 1-2 top row, 3-4 left column, 5-6 bottom row, 7-8 right column, 9-10 body text
// colour, 11-12 fill colour, 13-16 not used, 17-18 title text colour, 19-20 title bar colour,
// 21 not used, 22 HeaderDigit, 23-46 not used, 47 to the end the title (trailing blanks removed).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launchr {

inline constexpr char kSeparatorMark = 'X';

// The header line's columns; colours as written in the file (not yet mapped).
struct ScreenHeader {
  int top{0};
  int left{0};
  int bottom{0};
  int right{0};
  int body_colour{0};
  int fill_colour{0};
  int title_colour{0};
  int title_bar_colour{0};
  int header_digit{0};
  std::string title;
};

ScreenHeader ParseScreenHeader(std::string_view line);

// A screen-definition file as read. A file that ends early keeps what it had: the parts not
// reached stay empty and `complete` is false. At most 90 entries are read; the rest are ignored.
struct ScreenFileRecord {
  bool found{false};     // the file could be opened and had a header line
  bool complete{false};  // every part was there, each entry with its remark line
  std::string header_line;
  ScreenHeader header;
  std::vector<std::string> body;  // bottom - top - 1 lines, fewer when the file ended early
  bool has_separator{false};
  std::string separator;
  std::vector<std::string> entries;  // field lines, each with its remark's comma part appended
};

// Reads the file `name` (trailing blanks removed) from the current directory.
ScreenFileRecord ReadScreenFile(std::string_view name);

// The field line with the comma part of its remark line appended.
std::string JoinRemark(std::string_view field_line, std::string_view remark_line);

}  // namespace launchr
