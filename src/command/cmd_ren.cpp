// REN / RENAME: gives the files a name matches new names in their own directory. Wildcards work
// the DOS way: each "?" of the new name takes the old name's character at that place, and a "*"
// the rest of the old name's base or extension. A file whose new name is taken keeps its name,
// with the DOS message; the others are still renamed.
#include "command/builtins.h"
#include "command/file_match.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

// One part (base or extension) of the new name, filled from the same part of the old one.
std::string FillPart(std::string_view pattern, std::string_view old_part) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      if (i < old_part.size()) out.append(old_part.substr(i));
      break;
    }
    if (pattern[i] == '?') {
      if (i < old_part.size()) out += old_part[i];
      continue;
    }
    out += pattern[i];
  }
  return out;
}

void SplitName(std::string_view name, std::string_view& base, std::string_view& extension) {
  const size_t dot = name.find('.');
  base = name.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

std::string RenamedName(std::string_view old_name, std::string_view pattern) {
  std::string_view old_base;
  std::string_view old_extension;
  SplitName(old_name, old_base, old_extension);
  std::string_view new_base;
  std::string_view new_extension;
  SplitName(pattern, new_base, new_extension);
  std::string name = FillPart(new_base, old_base);
  const std::string extension = FillPart(new_extension, old_extension);
  if (!extension.empty()) name += "." + extension;
  return name;
}

void CmdRen(Shell& /*shell*/, std::string_view tail) {
  std::string_view rest = tail;
  const std::string from = TakeArgument(rest);
  const std::string to = TakeArgument(rest);
  if (from.empty() || to.empty()) {
    PrintLineToConsole(kMsgParameterMissing);
    return;
  }
  // The new name is a name only; it stays in the file's directory.
  if (!DirectoryPart(to).empty()) {
    PrintLineToConsole(kMsgSyntaxError);
    return;
  }
  const std::vector<std::string> files = MatchFiles(from);
  if (files.empty()) {
    PrintLineToConsole(kMsgRenameFailed);
    return;
  }
  const std::string directory(DirectoryPart(from));
  for (const std::string& file : files) {
    const std::string new_name = RenamedName(file.substr(directory.size()), to);
    if (new_name.empty() || platform::DosRename(file, directory + new_name) != platform::kDosOk) {
      PrintLineToConsole(kMsgRenameFailed);
    }
  }
}

}  // namespace command
