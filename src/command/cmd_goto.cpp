// GOTO: carries on after the label line ":NAME" of the running batch file. Labels compare without
// regard to case on their first 8 characters, as DOS compares them.
#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"

namespace command {
namespace {

constexpr size_t kLabelSignificant = 8;

std::string LabelKey(std::string_view text) {
  text = SkipSeparators(text);
  size_t end = 0;
  while (end < text.size() && !IsSeparator(text[end])) ++end;
  return platform::AsciiUpper(text.substr(0, std::min(end, kLabelSignificant)));
}

}  // namespace

void CmdGoto(Shell& shell, std::string_view tail) {
  if (shell.batches.empty()) return;
  std::string_view target = SkipSeparators(tail);
  if (!target.empty() && target.front() == ':') target.remove_prefix(1);
  const std::string wanted = LabelKey(target);
  BatchContext& batch = shell.batches.back();
  if (!wanted.empty()) {
    int64_t offset_bytes = 0;
    std::string line;
    int64_t next_offset_bytes = 0;
    while (batch.source->ReadLineAt(offset_bytes, line, next_offset_bytes) == LineRead::kLine) {
      offset_bytes = next_offset_bytes;
      const std::string_view text = TrimBlanks(line);
      if (!text.empty() && text.front() == ':' && LabelKey(text.substr(1)) == wanted) {
        batch.offset_bytes = offset_bytes;
        return;
      }
    }
  }
  StartOfLine();
  PrintLineToConsole(kMsgLabelNotFound);
  EndBatch(shell);
}

}  // namespace command
