// TYPE file: shows one text file, up to a Ctrl+Z. On the console a lone LF ends a line, as CR LF
// does: host files are LF files, and a bare LF would only move down a row.
#include <string>

#include "command/builtins.h"
#include "command/line_source.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {

void CmdType(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string name = TakeArgument(rest);
  if (name.empty()) {
    PrintLineToConsole(kMsgParameterMissing);
    return;
  }
  if (const std::string extra = TakeArgument(rest); !extra.empty()) {
    PrintLineToConsole(std::string(kMsgTooManyParameters) + " - " + platform::AsciiUpper(extra));
    return;
  }
  int handle = -1;
  if (name.find_first_of("*?") != std::string::npos ||
      platform::DosOpen(name, platform::OpenMode::kRead, handle) != platform::kDosOk) {
    PrintLineToConsole(kMsgFileNotFound);
    return;
  }
  const bool to_console = !OutputRedirected();
  bool after_cr = false;
  char chunk[512];
  for (;;) {
    size_t actual = 0;
    if (platform::DosRead(handle, chunk, sizeof chunk, actual) != platform::kDosOk || actual == 0) {
      break;
    }
    const std::string_view bytes(chunk, actual);
    const size_t end = bytes.find(kCtrlZ);
    const std::string_view text = bytes.substr(0, end);
    if (!to_console) {
      Print(text);
    } else {
      std::string shown;
      shown.reserve(text.size() + 16);
      for (const char c : text) {
        if (c == '\n' && !after_cr) shown += '\r';
        shown += c;
        after_cr = c == '\r';
      }
      Print(shown);
    }
    if (end != std::string_view::npos) break;
  }
  platform::DosCloseUnwritten(handle);
}

}  // namespace command
