// Program lookup and running.
#include "command/program.h"

#include <vector>

#include "command/dos_program.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos/error.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace command {
namespace {

// Turns a command word into a full DOS path and runs what is found there. FindProgram builds the
// candidate names and tries them in each search directory through the DOS directory search;
// RunExternal then hands the path to the batch runner, to the DOS program runner or to the PC's
// own process call, in that order. The extensions stand in order of preference, so moving one
// changes which of two files with the same name runs.
constexpr const char* kProgramExtensions[] = {".COM", ".EXE", ".BAT"};
constexpr uint8_t kFileMask =
    platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;

bool IsProgramExtension(std::string_view extension) {
  for (const char* known : kProgramExtensions) {
    if (EqualsIgnoreCase(extension, known)) return true;
  }
  return false;
}

// Directory search takes at most this much of a path; a longer one cannot be looked up as given.
constexpr size_t kMaxSearchPath = 63;

// The listed name of a file that matches `dos_path` exactly (no wildcards), or "".
std::string MatchingFile(const std::string& dos_path) {
  if (dos_path.size() > kMaxSearchPath) return "";
  if (platform::FindFirst(dos_path, kFileMask) != platform::kDosOk) return "";
  do {
    if ((platform::MatchAttribute() & platform::kAttrDirectory) == 0) {
      // A DOS 8.3 name takes at most 12 characters, so 16 bytes hold it with its terminator.
      char name[16] = {};
      const int length = platform::MatchName(name, sizeof name);
      if (length > 0) return std::string(name, static_cast<size_t>(length));
    }
  } while (platform::FindNext() == platform::kDosOk);
  return "";
}

std::vector<std::string> SearchDirectories(std::string_view dir_part) {
  std::vector<std::string> dirs;
  // A word that names a drive or directory is looked up only there; PATH plays no part.
  if (!dir_part.empty()) {
    dirs.emplace_back(dir_part);
    return dirs;
  }
  dirs.emplace_back("");  // the current directory comes first
  const std::string path = platform::GetEnvironment("PATH");
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    std::string_view entry = TrimBlanks(rest.substr(0, end));
    // The rest is advanced before the empty check below, so "C:\DOS;;D:\BIN" steps over its empty
    // entry instead of looping on it.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.empty()) continue;
    std::string dir(entry);
    // An entry such as "D:" gets no backslash, since "D:\" would mean the root and not the drive's
    // current directory.
    if (dir.back() != '\\' && dir.back() != ':') dir.push_back('\\');
    dirs.push_back(std::move(dir));
  }
  return dirs;
}

}  // namespace

bool FindProgram(std::string_view name, std::string& full_dos_path) {
  full_dos_path.clear();
  // Wildcards are refused because the directory search would accept them, and "E*" would run
  // whatever matched first.
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos) return false;
  // The split keeps the backslash or colon with the directory, so "C:EDIT" becomes "C:" and "EDIT"
  // and the parts can simply be joined again.
  const size_t split = name.find_last_of("\\:");
  const std::string_view dir_part =
      split == std::string_view::npos ? std::string_view() : name.substr(0, split + 1);
  const std::string_view file_part =
      split == std::string_view::npos ? name : name.substr(split + 1);
  if (file_part.empty()) return false;

  std::vector<std::string> candidates;
  // The extension starts at the first dot, so "README.TXT" is refused here without any directory
  // being searched.
  const size_t dot = file_part.find('.');
  if (dot == std::string_view::npos) {
    for (const char* extension : kProgramExtensions) {
      candidates.push_back(std::string(file_part) + extension);
    }
  } else if (IsProgramExtension(file_part.substr(dot))) {
    candidates.emplace_back(file_part);
  } else {
    return false;
  }

  // Directories are the outer loop: an EDIT.BAT in the current directory wins over an EDIT.COM
  // further along PATH.
  for (const std::string& dir : SearchDirectories(dir_part)) {
    for (const std::string& candidate : candidates) {
      const std::string listed = MatchingFile(dir + candidate);
      if (listed.empty()) continue;
      std::string full;
      if (platform::FullDosPath(dir + listed, full) != platform::kDosOk) continue;
      full_dos_path = full;
      return true;
    }
  }
  return false;
}

bool FileExists(std::string_view dos_path) {
  if (dos_path.empty()) return false;
  if (platform::FindFirst(dos_path, platform::kAttrReadOnly) != platform::kDosOk) return false;
  do {
    if ((platform::MatchAttribute() & platform::kAttrDirectory) == 0) return true;
  } while (platform::FindNext() == platform::kDosOk);
  return false;
}

void RunExternal(Shell& shell, std::string_view word, std::string_view tail, bool call,
                 const Redirection& redirection) {
  std::string path;
  if (!FindProgram(word, path)) {
    PrintLineToConsole(kMsgBadCommand);
    return;
  }
  // The size check keeps the subtraction from wrapping round, which would make substr throw.
  if (path.size() >= 4 &&
      EqualsIgnoreCase(std::string_view(path).substr(path.size() - 4), ".BAT")) {
    // Batch files leave before the redirection is opened, so "T.BAT > OUT.TXT" creates no file
    // here.
    StartBatch(shell, path, word, tail, call);
    return;
  }
  if (RunIfDosProgram(shell, path, tail)) return;
  // Without files of its own the program gets the interpreter's redirected input or output (a
  // pipe's file).
  RedirectedFiles files;
  // `files` lives to the end of this function, which keeps the handles open while the program runs
  // and closes them on every return.
  if (!files.Open(redirection)) return;
  EnsureTextMode();
  int exit_code = 0;
  const int error =
      platform::RunProgram(path, tail, exit_code, files.input >= 0 ? files.input : InputHandle(),
                           files.output >= 0 ? files.output : OutputHandle());
  if (error == platform::kDosOk) {
    // The ERRORLEVEL keeps the low byte only: an exit code of 256 gives 0, and -1 gives 255.
    shell.error_level = exit_code & 0xFF;
    return;
  }
  StartOfLine();
  // A file that vanished between the lookup and the start gets the same message as one never
  // found.
  if (error == platform::kDosFileNotFound || error == platform::kDosPathNotFound) {
    PrintLineToConsole(kMsgBadCommand);
  } else if (error == platform::kDosAccessDenied) {
    PrintLineToConsole(kMsgAccessDenied);
  } else {
    PrintLineToConsole(kMsgExecFailure);
  }
}

}  // namespace command
