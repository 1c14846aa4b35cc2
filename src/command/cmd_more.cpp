// MORE: shows its standard input (a pipe, "< FILE", or else what is typed at the console) a
// screenful at a time: after 24 rows "-- More --" waits for a key. Ctrl+C ends it.
#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "platform/bios/vga.h"
#include "platform/dos/file.h"

namespace command {
namespace {

constexpr int kRowsPerPage = 24;

// Rows a line takes on the 80-column screen, tabs counted to their stops.
int RowsOf(std::string_view line) {
  int column = 0;
  for (const char c : line) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column == 0 ? 1 : (column + platform::kTextColumns - 1) / platform::kTextColumns;
}

}  // namespace

void CmdMore(Shell& shell, std::string_view /*tail*/) {
  const StandardInput input;
  const int handle = input.handle();
  if (handle < 0) return;
  const bool paged = !OutputRedirected();
  int rows = 0;
  std::string line;
  while (!ShellMustEnd(shell) && platform::DosReadLine(handle, line)) {
    const int taken = RowsOf(line);
    if (paged && rows > 0 && rows + taken > kRowsPerPage) {
      Print(kMsgMore);
      platform::KeyStroke key;
      if (!WaitKeyOrBreak(shell, key)) break;
      Print("\r\n");
      rows = 0;
    }
    PrintLine(line);
    rows += taken;
  }
}

}  // namespace command
