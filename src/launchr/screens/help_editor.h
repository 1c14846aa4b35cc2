// The entry help editor: a small full-screen editor for the help lines of one menu entry, at most
// 21 lines of 78 characters through a window of 19 rows, saved with F10, dropped with Esc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "launchr/screens/help_buffer.h"

namespace launchr {

inline constexpr const char* kEditorScreenFile = "editor.scr";
inline constexpr size_t kCursorCellBytes = 200;

// The blinking cursor and the one cell of pixels saved under it.
struct EditorCursorRecord {
  bool shown{false};
  bool forced{false};
  int column{0};  // EditColumn where it was drawn
  int y{0};       // its top pixel row
  double toggled{0.0};
  std::string cell = std::string(kCursorCellBytes, ' ');
};

// The editor's state while it is open: the lines being edited and the cursor. Every opening sets
// it afresh; ResetLaunchr clears it.
struct HelpEditorRecord {
  EditBufferRecord Buffer;
  EditorCursorRecord Cursor;
};
extern HelpEditorRecord HelpEdit;

// The entry help editor on lines held by the caller: `lines` gives at most 21 lines and receives
// the edited ones when the owner leaves with F10 (true); Esc leaves them as they were (false).
bool EditHelpLines(std::string_view title, std::vector<std::string>& lines);

}  // namespace launchr
