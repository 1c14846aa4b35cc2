/*
 * Reads a screen-definition file into a ScreenFileRecord without drawing or touching the current
 * form. ReadScreenFile takes the parts in file order and returns at the first one it cannot read,
 * so the flags found, has_separator and complete tell the caller how far it came.
 */
#include "launchr/forms/screen_file.h"

#include "launchr/forms/field_table.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {
namespace {

// Closes the handle however the reading ends.
struct OpenFile {
  int handle{-1};
  ~OpenFile() {
    if (handle >= 0) platform::DosCloseUnwritten(handle);
  }
};

}  // namespace

ScreenHeader ParseScreenHeader(std::string_view line) {
  ScreenHeader h;
  h.top = LineNumber(line, 1, 2);
  h.left = LineNumber(line, 3, 4);
  h.bottom = LineNumber(line, 5, 6);
  h.right = LineNumber(line, 7, 8);
  h.body_colour = LineNumber(line, 9, 10);
  h.fill_colour = LineNumber(line, 11, 12);
  h.title_colour = LineNumber(line, 17, 18);
  h.title_bar_colour = LineNumber(line, 19, 20);
  h.header_digit = LineNumber(line, 22, 22);
  // Column 47 is index 46; a shorter line leaves the title empty.
  if (line.size() >= 47) h.title = TrimTrailingBlanks(line.substr(46));
  return h;
}

std::string JoinRemark(std::string_view field_line, std::string_view remark_line) {
  std::string joined(field_line);
  size_t comma = remark_line.find(',');
  // The comma is kept: a remark of "x,MENU  " appends ",MENU".
  if (comma != std::string_view::npos) joined += TrimTrailingBlanks(remark_line.substr(comma));
  return joined;
}

ScreenFileRecord ReadScreenFile(std::string_view name) {
  ScreenFileRecord file;
  OpenFile open;
  if (platform::DosOpen(TrimTrailingBlanks(name), platform::OpenMode::kRead, open.handle) !=
      platform::kDosOk) {
    // Keeps the destructor from closing a handle after a failed open.
    open.handle = -1;
    return file;
  }
  if (!platform::DosReadLine(open.handle, file.header_line)) return file;
  file.found = true;
  file.header = ParseScreenHeader(file.header_line);

  // Top 5 and bottom 10 give 4 lines; when bottom is not below top + 1 the loop reads none.
  const int body_lines = file.header.bottom - file.header.top - 1;
  std::string line;
  for (int k = 0; k < body_lines; ++k) {
    if (!platform::DosReadLine(open.handle, line)) return file;
    file.body.push_back(line);
  }
  if (!platform::DosReadLine(open.handle, file.separator)) return file;
  file.has_separator = true;

  std::string field_line;
  std::string remark_line;
  while (static_cast<int>(file.entries.size()) < kFieldEntries) {
    // Running out between two pairs is the normal end of the file, so the record counts as
    // complete.
    if (!platform::DosReadLine(open.handle, field_line)) {
      file.complete = true;
      return file;
    }
    // A field line whose remark line is missing is still an entry: the remark adds only the
    // help name.
    if (!platform::DosReadLine(open.handle, remark_line)) {
      file.entries.push_back(field_line);
      return file;
    }
    file.entries.push_back(JoinRemark(field_line, remark_line));
  }
  file.complete = true;  // entries beyond the table's 90 are ignored
  return file;
}

}  // namespace launchr
