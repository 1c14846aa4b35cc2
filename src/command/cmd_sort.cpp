// SORT [/R] [/+n] [file]: writes the lines of the file (else of its standard input: a pipe,
// "< FILE", or what is typed) in order, without regard to case, from column n (1 first) on; /R
// reverses the order. Lines that compare equal keep the order they came in.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "command/builtins.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

// The longest /+n taken: a column past every line sorts nothing, however far it is.
constexpr size_t kMaxColumn = 65535;

struct SortRequest {
  bool reverse{false};
  size_t column{1};
  std::string file;
};

bool ParseSort(std::string_view tail, SortRequest& request) {
  std::string_view rest = tail;
  for (std::string argument = TakeArgument(rest); !argument.empty();
       argument = TakeArgument(rest)) {
    if (argument[0] != '/') {
      if (!request.file.empty()) {
        PrintLineToConsole(std::string(kMsgTooManyParameters) + " - " +
                           platform::AsciiUpper(argument));
        return false;
      }
      request.file = argument;
      continue;
    }
    const std::string option = platform::AsciiUpper(argument.substr(1));
    if (option == "R") {
      request.reverse = true;
      continue;
    }
    size_t column = 0;
    bool digits = option.size() > 1 && option[0] == '+';
    for (size_t i = 1; digits && i < option.size(); ++i) {
      digits = option[i] >= '0' && option[i] <= '9';
      if (digits) column = std::min(kMaxColumn, column * 10 + static_cast<size_t>(option[i] - '0'));
    }
    if (!digits || column == 0) {
      PrintLineToConsole("Invalid switch - " + argument);
      return false;
    }
    request.column = column;
  }
  return true;
}

// SORT holds everything in memory, up to this much (DOS's held 64 KB); more is "Insufficient
// memory" and nothing is written.
constexpr size_t kMaxSortBytes = size_t{64} << 20;

bool ReadLines(Shell& shell, int handle, std::vector<std::string>& lines) {
  std::string line;
  size_t held_bytes = 0;
  while (!ShellMustEnd(shell) && platform::DosReadLine(handle, line, kMaxSortBytes + 1)) {
    if (platform::ConsoleBreakPending()) return false;
    held_bytes += line.size() + 2;
    if (held_bytes > kMaxSortBytes) {
      PrintLineToConsole(kMsgInsufficientMemory);
      return false;
    }
    lines.push_back(std::move(line));
  }
  return !ShellMustEnd(shell) && !platform::ConsoleBreakPending();
}

}  // namespace

void CmdSort(Shell& shell, std::string_view tail) {
  SortRequest request;
  if (!ParseSort(tail, request)) return;
  std::vector<std::string> lines;
  if (request.file.empty()) {
    const StandardInput input;
    if (input.handle() < 0 || !ReadLines(shell, input.handle(), lines)) return;
  } else {
    int handle = -1;
    if (request.file.find_first_of("*?") != std::string::npos ||
        platform::DosOpen(request.file, platform::OpenMode::kRead, handle) != platform::kDosOk) {
      PrintLineToConsole(kMsgFileNotFound);
      return;
    }
    const bool read = ReadLines(shell, handle, lines);
    platform::DosCloseUnwritten(handle);
    if (!read) return;
  }
  std::vector<std::string> keys;
  keys.reserve(lines.size());
  for (const std::string& line : lines) {
    keys.push_back(
        request.column <= line.size() ? platform::AsciiUpper(line.substr(request.column - 1)) : "");
  }
  std::vector<size_t> order(lines.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return request.reverse ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  for (const size_t i : order) PrintLine(lines[i]);
}

}  // namespace command
