// Batch files and command lines: a file of any bytes read line by line from the offsets the
// reader gives, each line expanded, split into its redirections and its command word and tail,
// and the whole input taken as the interpreter's start-up tail.
#include <string>
#include <string_view>
#include <vector>

#include "command/expand.h"
#include "command/line_source.h"
#include "command/parse.h"
#include "command/redirect.h"
#include "command/shell.h"
#include "fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  command::ParseStartup(text);
  fuzz::PutFile("FUZZ.BAT", data, size);
  const std::unique_ptr<command::LineSource> batch = command::OpenBatchFile("C:\\FUZZ.BAT");
  if (batch == nullptr) return 0;
  const std::vector<std::string> arguments = {"FUZZ", "one", "two"};
  int64_t offset = 0;
  for (int lines = 0; lines < 64; ++lines) {
    std::string line;
    int64_t next = 0;
    if (batch->ReadLineAt(offset, line, next) != command::LineRead::kLine) break;
    fuzz::Require(next > offset && next <= static_cast<int64_t>(size));
    fuzz::Require(line.size() <= command::kMaxBatchLineBytes);
    offset = next;
    const std::string expanded = command::ExpandBatchLine(line, arguments, 0);
    std::string command_line;
    command::Redirection redirection;
    if (!command::TakeRedirections(expanded, command_line, redirection)) continue;
    std::string word;
    std::string tail;
    command::SplitCommandWord(command_line, word, tail);
  }
  return 0;
}
