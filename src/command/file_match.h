// The files a DOS path with wildcards matches, as full DOS paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// Files (not directories) matching `pattern`, each as the pattern's drive and directory followed
// by the listed name, in the order directory search lists them. Read-only files are included.
std::vector<std::string> MatchFiles(std::string_view pattern);

// The name REN gives `old_name` for a new name with wildcards: each "?" takes the old name's
// character at its place, a "*" the rest of the old base or extension ("*.BAK", "???X.*").
std::string RenamedName(std::string_view old_name, std::string_view pattern);

// The drive and directory part of a path, up to and including its last \ or : ("" when none).
std::string_view DirectoryPart(std::string_view path);

}  // namespace command
