// COPY source [destination]: copies the files the source matches into a directory (the current
// one when no destination is given) or to a file; several sources copied to one file are joined,
// as DOS joins them. /A, /B and /V are accepted and change nothing.
#include <cstdio>

#include "command/builtins.h"
#include "command/file_match.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"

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

}  // namespace

void CmdCopy(Shell& /*shell*/, std::string_view tail) {
  std::vector<std::string> names;
  std::string_view rest = tail;
  for (std::string argument = TakeArgument(rest); !argument.empty();
       argument = TakeArgument(rest)) {
    if (argument.front() != '/') names.push_back(std::move(argument));
  }
  if (names.empty()) {
    PrintLine(kMsgParameterMissing);
    return;
  }
  const std::string source = names[0];
  std::string target = names.size() > 1 ? names[1] : std::string(".");
  const std::vector<std::string> files = MatchFiles(source);
  if (files.empty()) {
    PrintLine(kMsgFileNotFound);
    PrintLine("        0 file(s) copied");
    return;
  }
  const bool into_directory = IsDirectory(target) || target.back() == '\\' || target.back() == ':';
  if (into_directory && target.back() != '\\' && target.back() != ':') target += '\\';

  int copied = 0;
  std::string joined;
  for (const std::string& file : files) {
    const std::string destination =
        into_directory ? target + file.substr(DirectoryPart(file).size()) : target;
    if (FullPath(destination) == FullPath(file)) {
      PrintLine(kMsgCopyOntoItself);
      continue;
    }
    std::string bytes;
    if (!platform::DosReadWholeFile(file, bytes)) {
      PrintLine(kMsgAccessDenied);
      continue;
    }
    if (!into_directory) {
      joined += bytes;
      ++copied;
      continue;
    }
    if (!platform::DosWriteWholeFile(destination, bytes)) {
      PrintLine(kMsgFileCreationError);
      continue;
    }
    ++copied;
  }
  if (!into_directory && copied > 0 && !platform::DosWriteWholeFile(target, joined)) {
    PrintLine(kMsgFileCreationError);
    copied = 0;
  }
  char line[48];
  std::snprintf(line, sizeof line, "%9d file(s) copied", copied);
  PrintLine(line);
}

}  // namespace command
