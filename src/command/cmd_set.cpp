// SET: lists the environment, or sets (NAME=value) or removes (NAME=) a variable. The change is
// made to the interpreter's own environment, which the programs it runs inherit.
#include "command/builtins.h"
#include "command/environment.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"

namespace command {
namespace {

// The PC hands its programs the shared-memory handle and the command tail in variables that
// start with LNRPC_; SET leaves them alone so that a typo cannot cut a program off from the PC.
bool IsPlumbing(std::string_view name) {
  return platform::AsciiUpper(name.substr(0, 6)) == "LNRPC_";
}

}  // namespace

void CmdSet(Shell& /*shell*/, std::string_view tail) {
  std::string_view text = tail;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (TrimBlanks(text).empty()) {
    for (const std::string& entry : ListVariables()) PrintLine(entry);
    return;
  }
  const size_t equals = text.find('=');
  // As on DOS the name is everything before "=", blanks included: "SET NAME = x" sets "NAME ".
  const std::string_view name =
      equals == std::string_view::npos ? std::string_view() : text.substr(0, equals);
  if (TrimBlanks(name).empty()) {
    PrintLineToConsole(kMsgSyntaxError);
    return;
  }
  if (IsPlumbing(name)) return;
  SetVariable(name, text.substr(equals + 1));
}

}  // namespace command
