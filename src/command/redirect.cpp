// Finding redirections in a command line.
#include "command/redirect.h"

#include "command/messages.h"
#include "command/output.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

// Separates the file names after ">", ">>" and "<" from a command line, then opens those files for
// as long as the command runs. TakeRedirections only parses and touches no file;
// RedirectedFiles::Open acts on its result, and the destructor closes what was opened. A target
// ends at a blank or another redirection sign, but not at a comma or equals sign.
bool EndsTarget(char c) {
  return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|';
}

}  // namespace

bool TakeRedirections(std::string_view line, std::string& command_line, Redirection& redirection) {
  command_line.clear();
  redirection = Redirection();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '|') {
      redirection.pipe = true;
      // Scanning stops at the bar, so the text after it reaches neither the command line nor the
      // redirection.
      break;
    }
    if (c != '>' && c != '<') {
      // Everything else is copied with its blanks: "DIR >OUT.TXT /W" leaves "DIR  /W", with the
      // blanks from both sides of the target.
      command_line.push_back(c);
      ++i;
      continue;
    }
    bool append = false;
    ++i;
    if (c == '>' && i < line.size() && line[i] == '>') {
      append = true;
      ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && !EndsTarget(line[i])) ++i;
    if (i == start) return false;
    const std::string target(line.substr(start, i - start));
    if (c == '>') {
      // A later target replaces an earlier one, so "> A > B" writes to B only.
      redirection.output_path = target;
      redirection.append = append;
    } else {
      redirection.input_path = target;
    }
  }
  return true;
}

RedirectedFiles::~RedirectedFiles() {
  if (input >= 0) platform::DosCloseUnwritten(input);
  // The command has ended; as under DOS, what closing its output reports goes unheard.
  if (output >= 0) static_cast<void>(platform::DosClose(output));
}

bool RedirectedFiles::Open(const Redirection& redirection) {
  if (!redirection.input_path.empty() &&
      platform::DosOpen(redirection.input_path, platform::OpenMode::kRead, input) !=
          platform::kDosOk) {
    // Back to -1, so the destructor does not close a handle that was never opened.
    input = -1;
    PrintLineToConsole(kMsgFileNotFound);
    return false;
  }
  if (redirection.output_path.empty()) return true;
  // Starting from an error sends a plain ">" straight to DosCreate below; ">>" gets there too when
  // its file does not exist yet.
  int error = platform::kDosFileNotFound;
  if (redirection.append) {
    error = platform::DosOpen(redirection.output_path, platform::OpenMode::kWrite, output);
    int64_t end = 0;
    if (error == platform::kDosOk) {
      error = platform::DosSeek(output, 0, platform::SeekOrigin::kEnd, end);
      if (error != platform::kDosOk) platform::DosCloseUnwritten(output);
    }
  }
  if (error != platform::kDosOk) error = platform::DosCreate(redirection.output_path, output);
  if (error == platform::kDosOk) return true;
  output = -1;
  PrintLineToConsole(kMsgFileCreationError);
  return false;
}

}  // namespace command
