// ECHO: shows text, or sets or shows whether batch lines are shown. "ECHO." is an empty line.
#include "command/builtins.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"

namespace command {

void CmdEcho(Shell& shell, std::string_view tail) {
  std::string_view text = tail;
  if (!text.empty() && (text.front() == '.' || text.front() == ':' || text.front() == '\\')) {
    // The name followed directly by . : or \, the rest is shown as it stands.
    PrintLine(text.substr(1));
    return;
  }
  if (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);  // after the name
  // Further blanks are kept, so that batch files can indent what they show.
  if (TrimBlanks(text).empty()) {
    PrintLine(shell.echo_on ? "ECHO is on" : "ECHO is off");
    return;
  }
  const std::string word = platform::AsciiUpper(TrimBlanks(text));
  if (word == "ON") {
    shell.echo_on = true;
  } else if (word == "OFF") {
    shell.echo_on = false;
  } else {
    PrintLine(text);
  }
}

}  // namespace command
