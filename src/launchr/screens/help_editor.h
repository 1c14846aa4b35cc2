// The entry help editor: a small full-screen editor for the help lines of one menu entry, at most
// 21 lines of 78 characters through a window of 19 rows, saved with F10, dropped with Esc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launchr {

inline constexpr const char* kEditorScreenFile = "editor.scr";

// The entry help editor on lines held by the caller: `lines` gives at most 21 lines and receives
// the edited ones when the owner leaves with F10 (true); Esc leaves them as they were (false).
bool EditHelpLines(std::string_view title, std::vector<std::string>& lines);

}  // namespace launchr
