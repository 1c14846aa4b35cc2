// FOR %V IN (set) DO command: runs the command once for each item of the set, with %V replaced by
// the item; an item with wildcards stands for the files it matches. In a batch file the variable
// is written %%V (the batch substitution makes it %V). Under ECHO ON each command is echoed with
// the prompt; a FOR among the commands is refused ("FOR cannot be nested").
#include <string>
#include <vector>

#include "command/builtins.h"
#include "command/file_match.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/prompt.h"
#include "command/shell.h"

namespace command {
namespace {

// Set while a FOR runs its commands: DOS has one FOR at a time, so a FOR among them is refused.
bool g_running = false;

std::string Replace(std::string_view text, std::string_view variable, std::string_view value) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, variable.size(), variable) == 0) {
      out += value;
      i += variable.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

bool ParseFor(std::string_view tail, std::string& variable, std::string& set,
              std::string& command) {
  std::string_view rest = SkipBlanks(tail);
  if (rest.size() < 2 || rest[0] != '%' || rest[1] == '%' || IsSeparator(rest[1])) return false;
  variable.assign(rest.substr(0, 2));
  rest.remove_prefix(2);
  if (!EqualsIgnoreCase(TakeWord(rest), "IN")) return false;
  rest = SkipBlanks(rest);
  const size_t close = rest.find(')');
  if (rest.empty() || rest.front() != '(' || close == std::string_view::npos) return false;
  set.assign(rest.substr(1, close - 1));
  rest.remove_prefix(close + 1);
  if (!EqualsIgnoreCase(TakeWord(rest), "DO")) return false;
  command.assign(SkipBlanks(rest));
  return !TrimBlanks(command).empty();
}

}  // namespace

void CmdFor(Shell& shell, std::string_view tail) {
  if (g_running) {
    PrintLineToConsole(kMsgForNested);
    return;
  }
  std::string variable;
  std::string set;
  std::string command;
  if (!ParseFor(tail, variable, set, command)) {
    PrintLineToConsole(kMsgSyntaxError);
    return;
  }
  std::vector<std::string> values;
  for (std::string& item : SplitArguments(set)) {
    if (item.find_first_of("*?") == std::string::npos) {
      values.push_back(std::move(item));
    } else {
      for (std::string& file : MatchFiles(item)) values.push_back(std::move(file));
    }
  }
  g_running = true;
  for (const std::string& value : values) {
    if (ShellMustEnd(shell)) break;
    const std::string line = Replace(command, variable, value);
    // Under ECHO ON each command made is shown as a batch line is, even when the FOR line itself
    // was not (after @).
    if (shell.echo_on) EchoCommand(line);
    ExecuteLine(shell, line);
  }
  g_running = false;
}

}  // namespace command
