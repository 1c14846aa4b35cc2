// The host's installed applications: the desktop entries under the XDG data directories (their
// applications folders and the folders below, each read once however many links lead to it), read
// as GLib key files.
#pragma once

#include <string>
#include <vector>

#include "tools/menu_import.h"

namespace lnrmenu {

// Every application GLib knows (Hidden entries, entries whose TryExec program is missing and
// entries that are no applications GLib leaves out itself), in no particular order.
std::vector<DesktopApp> ReadDesktopApps();

// The Exec line split into words as GLib splits it when it starts the application. False when it
// cannot be split (an unclosed quote) or is empty.
bool SplitExec(const std::string& exec, std::vector<std::string>& words);

// The program a word names: a path as it is, else the first match along the host's PATH. "" when
// there is none.
std::string FindHostProgram(const std::string& word);

}  // namespace lnrmenu
