/*
 * Builds a message box as a small form of its own: a header line for the frame, the text drawn
 * over it, and button lines written into the shared field table. MessageBox first settles the text
 * and width, since MessageBoxLayout derives the frame from them, then shows the box and waits in
 * RunForm for a key. Because the buttons are ordinary field lines, a mouse click on one arrives as
 * its key code. In the waiting modes the box closes its own screen; kMessageShowOnly leaves that
 * to the caller.
 */
#include "launchr/forms/message_box.h"

#include <algorithm>
#include <vector>

#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {
namespace {

// 21 lines are the most that fit: MessageBoxLayout then gives rows 1 to 25.
constexpr int kMaxFileLines = 21;
constexpr int kLineWidth = 78;  // lines are cut to this, and so is the box
constexpr int kTextWidth = 30;  // modes 1, 2 and 4
constexpr int kFileWidth = 27;  // modes 3 and 13

// Button field lines after the type "2" and the row.
constexpr const char* kYesButton = "32 0 5 89  0  5  5  00  00N  0   0[Yes]";
// The key code 78 is the character N, so a click here ends the loop in MessageBox just as the
// typed key does.
constexpr const char* kNoButton = "40 0 5 78  0  4  4  00  00N  0   0[No]";
constexpr const char* kEscButton = "47 0 5 27  0  5  5  00  00N  0   0[Esc]";
// A click on this button arrives as the character with code 65, "A", and that is what text1 then
// receives.
constexpr const char* kAnyKeyButton = "28 0 5 65  0 25 25  00  00N  0   0[Hit Any Key To Continue]";
constexpr const char* kCancelButton = "35 0 5 27  0 12 12  00  00N  0   0[ESC-Cancel]";

// A number as two characters, right-aligned and blank-padded.
std::string TwoColumns(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

bool HasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The first 21 lines of a file, each cut or padded to 78 characters; false when it cannot be
// opened.
bool ReadBoxLines(const std::string& name, std::vector<std::string>& lines, int& width) {
  int handle = -1;
  if (platform::DosOpen(name, platform::OpenMode::kRead, handle) != platform::kDosOk) return false;
  std::string line;
  while (static_cast<int>(lines.size()) < kMaxFileLines && platform::DosReadLine(handle, line)) {
    // Every line gets the full 78 characters, which lets MessageBox cut it to any box width later;
    // the width itself is measured without the padding.
    line.resize(kLineWidth, ' ');
    width = std::max(width, static_cast<int>(TrimTrailingBlanks(line).size()));
    lines.push_back(line);
  }
  platform::DosCloseUnwritten(handle);
  return true;
}

}  // namespace

std::string CentreText(std::string_view text, int width) {
  const int gap = width - static_cast<int>(text.size());
  int before = gap / 2;
  // A gap of 3 halves to 1.5 and gives 2 blanks, while a gap of 5 halves to 2.5 and stays at 2.
  if (gap > 0 && gap % 2 != 0 && before % 2 != 0) ++before;  // x.5 goes to the even number
  std::string line(static_cast<size_t>(std::max(before, 0)), ' ');
  line += text;
  // For text longer than the width, before is zero or clamped to zero, and this cuts the text's
  // end.
  line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return line;
}

MessageBoxGeometry MessageBoxLayout(int mode, int width, int lines) {
  MessageBoxGeometry g;
  if (mode == kMessageHelpFile || mode == kMessageTextFile) {
    // For 21 lines top is 12 - 11 = 1, the buttons stand on row 24 and the bottom is row 25.
    g.top = 12 - (lines + 2) / 2;
    g.bottom = g.top + lines + 3;
    g.button_row = g.top + lines + 2;
  } else {
    g.top = 10;
    g.bottom = 15;
    g.button_row = 14;
  }
  // The frame takes one column on each side of the text: width 30 gives columns 25 to 56, and
  // width 78 gives 1 to 80.
  g.left = 41 - (width + 2) / 2;
  g.right = g.left + width + 1;
  return g;
}

void MessageBox(std::string& text1, std::string_view text2, int mode) {
  std::vector<std::string> lines;
  int width = 0;
  std::string first(text1);
  std::string second(text2);
  if (mode == kMessageHelpFile || mode == kMessageTextFile) {
    std::string name = TrimTrailingBlanks(text1);
    if (mode == kMessageHelpFile) {
      // Help files are listed in upper case, so a name with lower-case letters never matches.
      if (HasLowerCase(name)) return;
      name = TrimTrailingBlanks(HelpFilePrefix) + name + ".HLP";
    }
    width = kFileWidth;
    // Leaving here, before anything is drawn, keeps the screen and text1 as they were.
    if (!ReadBoxLines(name, lines, width)) return;
  } else {
    // Longer texts would put the box's columns outside 1 to 80 and its header out of step.
    if (first.size() > kLineWidth) first.resize(kLineWidth);
    if (second.size() > kLineWidth) second.resize(kLineWidth);
    // Short texts still get a box of 30 characters, which leaves room for the row of buttons.
    width = std::max({kTextWidth, static_cast<int>(first.size()), static_cast<int>(second.size())});
  }

  const int line_count = static_cast<int>(lines.size());
  const MessageBoxGeometry g = MessageBoxLayout(mode, width, line_count);
  // Each number must fill exactly two columns, as the header is read by position: a two-line box
  // of width 30 starts with "10251556".
  const std::string header = TwoColumns(g.top) + TwoColumns(g.left) + TwoColumns(g.bottom) +
                             TwoColumns(g.right) + "07120712071210";
  ShowScreenHeader(header, 3);

  SetTextColour(kWhite, Transparent);
  if (mode == kMessageHelpFile || mode == kMessageTextFile) {
    for (int k = 1; k <= line_count; ++k) {
      const std::string& line = lines[static_cast<size_t>(k - 1)];
      SetTextCursor(g.top + k, g.left + 1);
      if (mode == kMessageHelpFile) {
        PrintText(CentreText(TrimTrailingBlanks(line), width));
      } else {
        PrintText(line.substr(0, static_cast<size_t>(width)));
      }
    }
  } else {
    SetTextCursor(11, g.left + 1);
    PrintText(CentreText(first, width));
    SetTextCursor(12, g.left + 1);
    PrintText(CentreText(second, width));
  }

  // The separator lies in the text row above the buttons: two light pixel rows directly over two
  // dark ones, held 6 pixels in from the box's edges.
  const int y = CellY(g.button_row - 1);
  const int x1 = CellX(g.left);
  const int x2 = CellX(g.right) + kCellWidth - 1;
  DrawLine(x1 + 6, y + 6, x2 - 6, y + 7, kFrameLight, kLineBox);
  DrawLine(x1 + 6, y + 8, x2 - 6, y + 9, kFrameDark, kLineBox);

  std::vector<const char*> buttons;
  if (mode == kMessageYesNo) {
    buttons = {kYesButton, kNoButton, kEscButton};
  } else if (mode == kMessageShowOnly) {
    buttons = {kCancelButton};
  } else {
    buttons = {kAnyKeyButton};
  }
  // The table counts from 1, so button i goes to entry i + 1.
  for (size_t i = 0; i < buttons.size(); ++i)
    FieldLine[i + 1] = "2" + TwoColumns(g.button_row) + buttons[i];
  // FirstInput 1 with LastInput 0 is an empty range of input fields, so ClickKeyAt looks for
  // buttons from entry 1 on and finds no field to focus.
  FormState.FirstInput = 1;
  FormState.LastInput = 0;
  FormState.FieldCount = static_cast<int16_t>(buttons.size());
  // The group is 0 because the button lines above carry 0 in their group column, and ClickKeyAt
  // matches only buttons of the group shown.
  ShowButtonGroup(0);

  // No key is read in this mode, so text1 keeps the text it came with.
  if (mode == kMessageShowOnly) return;

  std::string key;
  for (;;) {
    // RunForm with no field waits for a key and serves the saver, F1, Ctrl+C and Ctrl+P meanwhile.
    RunForm(0, key, 0);
    // Upper case comes before the test, so that a typed "y" counts as the answer Y.
    key = UpperKey(key);
    if (mode != kMessageYesNo) break;
    const std::string answer = TrimTrailingBlanks(key);
    // Any other key goes round again with the box still on the screen.
    if (answer == "Y" || answer == "N" || answer == CharacterKey(kEsc)) break;
  }
  // text1 is both the first line shown and the result, so a caller that needs its text again must
  // keep a copy.
  text1 = key;
  CloseScreen();
}

}  // namespace launchr
