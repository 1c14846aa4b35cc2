/*
 * Cleans and checks the values typed for a program entry and looks for its file on the disk.
 * CheckProgramEntry splits the command at its first blank, cleans the directory and file name,
 * tests for an unused entry, then for reasons to refuse, and searches the disk last. The cleaned
 * directory and command are set before any verdict, so the caller can show them in each case.
 */
#include "launchr/screens/maint_store.h"

#include "launchr/base/fixed_text.h"
#include "platform/dos/find.h"

namespace launchr {
namespace {

constexpr uint8_t kProgramSearchMask =
    platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;

// Tried in this order for a file name typed without an extension.
constexpr const char* kProgramExtensions[] = {".COM", ".EXE", ".BAT"};

bool IsProgramExtension(std::string_view extension) {
  return extension == "EXE" || extension == "COM" || extension == "BAT";
}

// Drive C, directory DOS\BIN and file EDIT.COM give C:\DOS\BIN\EDIT.COM; an empty directory gives
// C:\EDIT.COM, without a doubled backslash.
std::string FullName(std::string_view drive, std::string_view directory, std::string_view file) {
  std::string name = std::string(drive) + ":\\";
  if (!directory.empty()) name += std::string(directory) + "\\";
  return name + std::string(file);
}

std::string CommandText(std::string_view file, std::string_view parameters) {
  return TrimTrailingBlanks(std::string(file) + " " + std::string(parameters));
}

// A directory search with the normal, read-only, hidden and system attributes; an error of the
// search is no match, and a name with wildcards names no one file.
bool ProgramFileFound(std::string_view full_name) {
  if (full_name.find_first_of("*?") != std::string_view::npos) return false;
  return platform::FindFirst(full_name, kProgramSearchMask) == 0;
}

}  // namespace

std::string CleanBackslashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::string clean;
  for (const char c : path) {
    if (c == '\\' && !clean.empty() && clean.back() == '\\') continue;
    clean += c;
  }
  return clean;
}

ProgramStoreRecord CheckProgramEntry(std::string_view description, std::string_view drive,
                                     std::string_view directory, std::string_view command) {
  ProgramStoreRecord result;
  result.directory = CleanBackslashes(directory);
  std::string_view file_part = command;
  std::string_view parameters;
  if (const size_t blank = command.find(' '); blank != std::string_view::npos) {
    file_part = command.substr(0, blank);
    parameters = command.substr(blank + 1);
  }
  const std::string file = CleanBackslashes(file_part);
  result.command = CommandText(file, parameters);

  // Tested before the description alone, or a wholly blank entry would be refused. The drive and
  // the parameters do not count here.
  if (description.empty() && result.directory.empty() && file.empty()) {
    result.verdict = StoreVerdict::kUnused;
    return result;
  }
  result.verdict = StoreVerdict::kRefused;
  if (description.empty()) {
    result.message = kDescriptionBlank;
    return result;
  }
  // Only capitals pass: a lower-case letter is refused like any other character.
  if (drive.size() != 1 || drive[0] < 'A' || drive[0] > 'Z') {
    result.message = kInvalidDriveLetter;
    result.focus_drive = true;
    return result;
  }
  if (drive[0] == 'A' || drive[0] == 'B') {
    result.message = kFloppyDrive;
    result.focus_drive = true;
    return result;
  }
  if (file.empty()) {
    result.message = kFileNameBlank;
    return result;
  }

  result.verdict = StoreVerdict::kNotFound;
  // The first dot decides: TOOL.V2.EXE has the extension V2.EXE, which is not accepted, so it
  // stays kNotFound without a search.
  if (const size_t dot = file.find('.'); dot == std::string::npos) {
    for (const char* extension : kProgramExtensions) {
      const std::string candidate = file + extension;
      // The first hit ends the search, so EDIT.COM is taken before EDIT.EXE, and the stored
      // command then carries that extension.
      if (ProgramFileFound(FullName(drive, result.directory, candidate))) {
        result.verdict = StoreVerdict::kFound;
        result.command = CommandText(candidate, parameters);
        break;
      }
    }
  } else if (IsProgramExtension(TrimTrailingBlanks(std::string_view(file).substr(dot + 1))) &&
             ProgramFileFound(FullName(drive, result.directory, file))) {
    result.verdict = StoreVerdict::kFound;
  }
  return result;
}

}  // namespace launchr
