// FIND [/V] [/C] [/N] [/I] "text" [file ...]: shows the lines that hold the text (/V those that do
// not), /C only how many, /N each with its number in brackets, /I ignoring case. Each file named
// comes under a "---------- NAME" heading; without files FIND reads its standard input (a pipe,
// "< FILE", else what is typed). Inside the quotes "" stands for one quotation mark. ERRORLEVEL:
// 0 when a line was shown (or counted), 1 when none was, 2 when FIND could not search.
#include <string>
#include <vector>

#include "command/builtins.h"
#include "command/file_match.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

constexpr int kFoundLevel = 0;
constexpr int kNotFoundLevel = 1;
constexpr int kFailedLevel = 2;
// A longer line is searched in pieces of this size, so that a file without line ends is never
// held whole.
constexpr size_t kMaxFindLineBytes = size_t{1} << 20;

struct FindRequest {
  bool invert{false};       // /V
  bool count{false};        // /C
  bool numbers{false};      // /N
  bool ignore_case{false};  // /I
  bool has_text{false};
  std::string text;
  std::vector<std::string> files;
};

// False (with the message shown) when the tail is not a FIND command line.
bool ParseFind(std::string_view tail, FindRequest& request) {
  size_t i = 0;
  while (i < tail.size()) {
    const char c = tail[i];
    if (IsSeparator(c)) {
      ++i;
      continue;
    }
    if (c == '/') {
      const int option = i + 1 < tail.size() ? platform::AsciiUpper(tail[i + 1]) : 0;
      if (option == 'V') {
        request.invert = true;
      } else if (option == 'C') {
        request.count = true;
      } else if (option == 'N') {
        request.numbers = true;
      } else if (option == 'I') {
        request.ignore_case = true;
      } else {
        PrintLineToConsole("FIND: Invalid switch");
        return false;
      }
      i += 2;
      continue;
    }
    if (c == '"' && !request.has_text) {
      ++i;
      bool closed = false;
      while (i < tail.size()) {
        if (tail[i] == '"') {
          if (i + 1 < tail.size() && tail[i + 1] == '"') {
            request.text.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        request.text.push_back(tail[i++]);
      }
      if (!closed) break;
      request.has_text = true;
      continue;
    }
    if (!request.has_text) break;  // the text must come first, in quotes
    const size_t start = i;
    while (i < tail.size() && !IsSeparator(tail[i]) && tail[i] != '/') ++i;
    request.files.emplace_back(tail.substr(start, i - start));
  }
  if (!request.has_text) {
    PrintLineToConsole("FIND: Parameter format not correct");
    return false;
  }
  return true;
}

class Finder {
 public:
  explicit Finder(const FindRequest& request)
      : request_(request),
        wanted_(request.ignore_case ? platform::AsciiUpper(request.text) : request.text) {}

  // Searches the lines read from the handle; the count of lines that qualify.
  size_t Search(Shell& shell, int handle) const {
    size_t found = 0;
    size_t number = 0;
    std::string line;
    while (!ShellMustEnd(shell) && !platform::ConsoleBreakPending() &&
           platform::DosReadLine(handle, line, kMaxFindLineBytes)) {
      ++number;
      const bool holds = (request_.ignore_case ? platform::AsciiUpper(line).find(wanted_)
                                               : line.find(wanted_)) != std::string::npos;
      if (holds == request_.invert) continue;
      ++found;
      if (request_.count) continue;
      if (request_.numbers) Print("[" + std::to_string(number) + "]");
      PrintLine(line);
    }
    return found;
  }

 private:
  const FindRequest& request_;
  std::string wanted_;
};

}  // namespace

void CmdFind(Shell& shell, std::string_view tail) {
  FindRequest request;
  if (!ParseFind(tail, request)) {
    shell.error_level = kFailedLevel;
    return;
  }
  const Finder finder(request);
  size_t found = 0;
  bool failed = false;
  if (request.files.empty()) {
    const StandardInput input;
    if (input.handle() >= 0) found = finder.Search(shell, input.handle());
    if (request.count) PrintLine(std::to_string(found));
  }
  for (const std::string& given : request.files) {
    std::vector<std::string> names;
    if (given.find_first_of("*?") == std::string::npos) {
      names.push_back(given);
    } else {
      names = MatchFiles(given);
    }
    int handle = -1;
    if (names.empty() ||
        platform::DosOpen(names.front(), platform::OpenMode::kRead, handle) != platform::kDosOk) {
      PrintLineToConsole(std::string(kMsgFileNotFound) + " - " + platform::AsciiUpper(given));
      failed = true;
      continue;
    }
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0 &&
          platform::DosOpen(names[i], platform::OpenMode::kRead, handle) != platform::kDosOk) {
        continue;
      }
      const std::string heading = "---------- " + platform::AsciiUpper(names[i]);
      Print("\r\n");
      if (!request.count) PrintLine(heading);
      const size_t in_file = finder.Search(shell, handle);
      platform::DosCloseUnwritten(handle);
      if (request.count) PrintLine(heading + ": " + std::to_string(in_file));
      found += in_file;
    }
  }
  shell.error_level = failed ? kFailedLevel : found > 0 ? kFoundLevel : kNotFoundLevel;
}

}  // namespace command
