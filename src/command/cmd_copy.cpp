// COPY source[+source...] [destination] [/A] [/B] [/V]: copies the files the source matches into
// a directory (the current one when no destination is given) or to a file. Several sources, or a
// wildcard source copied to one file, are joined as DOS joins them: in text mode, each source
// ending at its first Ctrl+Z and the result ending with one, unless /B asks for whole files. /A
// makes a single copy text mode too; /V changes nothing. With wildcards or several sources every
// file is listed as it is copied. Without a destination, joined sources go to the first of them.
#include <cstdio>

#include "command/builtins.h"
#include "command/file_match.h"
#include "command/line_source.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace command {
namespace {

bool IsDirectory(std::string_view path) {
  platform::ResolvedPath resolved;
  return platform::ResolveDosPath(path, resolved) == platform::kDosOk && resolved.exists &&
         resolved.is_directory;
}

std::string FullPath(std::string_view path) {
  std::string full;
  if (platform::FullDosPath(path, full) != platform::kDosOk) return std::string(path);
  return full;
}

bool HasWildcards(std::string_view path) {
  return path.find_first_of("*?") != std::string_view::npos;
}

// What the line names: the sources joined by "+" (blanks around a "+" allowed), the destination,
// and the switches.
struct CopyRequest {
  std::vector<std::string> sources;
  std::string target;
  bool ascii{false};
  bool binary{false};
};

bool ParseCopy(std::string_view tail, CopyRequest& request) {
  std::vector<std::string> words;
  std::string_view rest = tail;
  for (std::string argument = TakeArgument(rest); !argument.empty();
       argument = TakeArgument(rest)) {
    if (argument.front() == '/') {
      const char option =
          argument.size() > 1 ? platform::AsciiUpper(argument.substr(1, 1))[0] : '\0';
      request.ascii = request.ascii || option == 'A';
      request.binary = request.binary || option == 'B';
      continue;
    }
    // "a + b", "a+ b" and "a +b" are all "a+b".
    if (!words.empty() && (words.back().back() == '+' || argument.front() == '+')) {
      words.back() += argument;
    } else {
      words.push_back(std::move(argument));
    }
  }
  if (words.empty()) return false;
  std::string_view sources = words[0];
  while (!sources.empty()) {
    const size_t plus = sources.find('+');
    const std::string_view source = sources.substr(0, plus);
    if (!source.empty()) request.sources.emplace_back(source);
    sources = plus == std::string_view::npos ? std::string_view() : sources.substr(plus + 1);
  }
  if (request.sources.empty()) return false;
  if (words.size() > 1) request.target = words[1];
  return true;
}

void PrintCopied(int copied) {
  char line[48];
  std::snprintf(line, sizeof line, "%9d file(s) copied", copied);
  PrintLine(line);
}

// A text-mode source ends at its first Ctrl+Z.
std::string TextPart(std::string bytes) {
  const size_t end = bytes.find(kCtrlZ);
  if (end != std::string::npos) bytes.resize(end);
  return bytes;
}

}  // namespace

void CmdCopy(Shell& /*shell*/, std::string_view tail) {
  CopyRequest request;
  if (!ParseCopy(tail, request)) {
    PrintLineToConsole(kMsgParameterMissing);
    return;
  }
  std::vector<std::string> files;
  bool wildcards = false;
  for (const std::string& source : request.sources) {
    wildcards = wildcards || HasWildcards(source);
    if (platform::DosIsDevice(source)) {
      files.push_back(source);  // "copy con file" reads what is typed
      continue;
    }
    for (std::string& file : MatchFiles(source)) files.push_back(std::move(file));
  }
  if (files.empty()) {
    PrintLineToConsole(kMsgFileNotFound);
    PrintCopied(0);
    return;
  }
  const bool several = request.sources.size() > 1;
  std::string target = request.target;
  if (target.empty()) target = several ? files.front() : std::string(".");
  const bool into_directory =
      !several && (IsDirectory(target) || target.back() == '\\' || target.back() == ':');
  if (into_directory && target.back() != '\\' && target.back() != ':') target += '\\';
  const bool list_each = several || wildcards;
  // Joined copies are text by default, single ones binary.
  const bool text_mode = into_directory           ? request.ascii && !request.binary
                         : (several || wildcards) ? !request.binary
                                                  : request.ascii;

  int copied = 0;
  std::string joined;
  bool joining = false;
  const std::string full_target = FullPath(target);
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    const std::string destination =
        into_directory ? target + file.substr(DirectoryPart(file).size()) : target;
    // Joined sources may start with the destination itself ("copy a+b" appends b to a).
    const bool onto_itself = into_directory ? FullPath(destination) == FullPath(file)
                                            : full_target == FullPath(file) && (i > 0 || !several);
    if (onto_itself) {
      PrintLineToConsole(kMsgCopyOntoItself);
      continue;
    }
    std::string bytes;
    if (!platform::DosReadWholeFile(file, bytes)) {
      PrintLineToConsole(kMsgAccessDenied);
      continue;
    }
    if (platform::ConsoleBreakPending()) return;  // Ctrl+C typed into CON: nothing is written
    if (list_each) PrintLine(file);
    if (text_mode) bytes = TextPart(std::move(bytes));
    if (!into_directory) {
      joined += bytes;
      joining = true;
      continue;
    }
    if (text_mode) bytes += kCtrlZ;
    if (!platform::DosWriteWholeFile(destination, bytes)) {
      PrintLineToConsole(kMsgFileCreationError);
      continue;
    }
    ++copied;
  }
  if (!into_directory && joining) {
    if (text_mode) joined += kCtrlZ;
    copied = platform::DosWriteWholeFile(target, joined) ? 1 : 0;
    if (copied == 0) PrintLineToConsole(kMsgFileCreationError);
  }
  PrintCopied(copied);
}

}  // namespace command
