/*
 * Runs a two-pane browser, directories on the left and the program files of the current directory
 * on the right, until a file is chosen or the user leaves. DirTree holds the entries that were
 * read; Browser holds the drive, the active pane and a list view for each pane. Keys become list
 * steps that MovePane applies and draws, and each move in the tree lists the files again.
 * OpenDirBrowser must succeed before the key loop starts, since the loop relies on a tree being
 * loaded.
 */
#include "launchr/screens/dir_browser.h"

#include <algorithm>
#include <string_view>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/list_view.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/dir_tree.h"
#include "platform/bios/keyboard.h"
#include "platform/dos/error.h"

namespace launchr {

// ShowDrive resets the drive's tree view and the active pane, and ListFiles resets the file view;
// the drawing helpers read their position from here, so it must be up to date before they are
// called.
BrowserRecord Browser;

namespace {

// The panes: kBrowserPaneRows rows from text row 8; the tree in columns 15 to 49, the files in 55
// to 66.
constexpr int kFirstPaneRow = 8;
constexpr int kTreeColumn = 15;
constexpr int kTreeWidth = 35;
constexpr int kFileColumn = 55;
constexpr int kFileWidth = 12;
constexpr int kSeparatorX = 410;
constexpr int kSeparatorTop = 127;
constexpr int kSeparatorBottom = 359;  // the panes' last pixel row: clear of the rule and the hints
constexpr int kSeparatorColour = kWhite;
constexpr int kDriveRow = 7;
constexpr int kDriveColumn = 14;
constexpr int kReadingRow = 12;
constexpr int kReadingColumn = 20;
constexpr int kReadingWidth = 40;

// Colour pairs: plain rows and the tree's indentation, the active pane's cursor row, and the
// tree's cursor row while the file pane is active.
constexpr int kPlainForeground = kLightCyan;
constexpr int kPlainBackground = kDarkBlue;
constexpr int kCursorForeground = kWhite;
constexpr int kCursorBackground = kDarkRed;
constexpr int kMarkedForeground = kLightRed;
constexpr int kDriveForeground = kYellow;
constexpr int kReadingForeground = kWhite;
constexpr int kReadingBackground = kLightRed;
// An unread directory, and the row that counts the programs the list had no room for.
constexpr int kGreyedForeground = kGrey5;
// The status row under the panes: the host's long name of what the cursor is on.
constexpr int kStatusRow = 21;
constexpr int kStatusColumn = 15;
constexpr int kStatusWidth = 52;
constexpr int kStatusForeground = kBlack;
constexpr int kStatusBackground = kGrey5;  // the window's fill

enum class RowStyle { kPlain, kHighlighted, kMarked };

void Print(int row, int column, std::string_view text, int fg, int bg) {
  SetTextCursor(row, column);
  SetTextColour(fg, bg);
  PrintText(text);
}

void DrawTreeRow(int r, RowStyle style) {
  const int row = r + kFirstPaneRow - 1;
  // Pane rows and entries both count from 1: with top 5, pane row 3 shows entry 7 on text row 10.
  const int i = Browser.tree.top + r - 1;
  if (i > DirTree.Count) {
    Print(row, kTreeColumn, std::string(kTreeWidth, ' '), kPlainForeground, kPlainBackground);
    return;
  }
  const std::string& line = DirTree.Lines[static_cast<size_t>(i)];
  // Trailing blanks are dropped so that the cursor colours cover the name and not the rest of the
  // row.
  const std::string t = TrimTrailingBlanks(std::string_view(line).substr(
      0, std::min<size_t>(line.size(), static_cast<size_t>(kTreeWidth))));
  // Everything up to and including the first \xC4 is indentation and keeps the plain colours. A
  // line without that character has no indentation, and its whole text takes the row's style.
  const size_t bar = t.find('\xC4');
  const size_t cut = bar == std::string::npos ? 0 : bar + 1;
  Print(row, kTreeColumn, t.substr(0, cut), kPlainForeground, kPlainBackground);
  int fg = kPlainForeground;
  int bg = kPlainBackground;
  if (style == RowStyle::kHighlighted) {
    fg = kCursorForeground;
    bg = kCursorBackground;
  } else if (style == RowStyle::kMarked) {
    // The cursor and the mark come before greying, so an unread directory looks grey only while
    // the cursor is elsewhere.
    fg = kMarkedForeground;
  } else if (DirTree.Unread[static_cast<size_t>(i)] == 1) {
    fg = kGreyedForeground;
  }
  SetTextColour(fg, bg);
  // Printing goes on where the indentation ended; the text cursor must not be set in between.
  PrintText(t.substr(cut));
  SetTextColour(kPlainForeground, kPlainBackground);
  // The text was cut to 35 characters, so this count cannot go below zero. The blanks wipe out
  // what a longer line left behind.
  PrintText(std::string(static_cast<size_t>(kTreeWidth) - t.size(), ' '));
}

void DrawFileRow(int r, bool highlighted) {
  const int row = r + kFirstPaneRow - 1;
  const int i = Browser.files.top + r - 1;
  std::string name(kFileWidth, ' ');
  const std::string file = FileRowText(i);
  const bool left_out_row = i == DirTree.FileCount + 1 && DirTree.FileLeftOut > 0;
  name.replace(0, std::min(file.size(), name.size()), file.substr(0, name.size()));
  // An empty list still has its cursor on row 1; the test keeps that blank row from being
  // highlighted.
  if (highlighted && i <= FileRowCount()) {
    Print(row, kFileColumn, name, kCursorForeground, kCursorBackground);
  } else {
    Print(row, kFileColumn, name, left_out_row ? kGreyedForeground : kPlainForeground,
          kPlainBackground);
  }
}

// The status row: the host's long name of the directory or file under the active cursor, where
// the pane shows only its 8.3 alias, and a word on a directory that could not be read.
void ShowStatus() {
  const int entry = ListCurrent(Browser.tree);
  std::string status;
  if (Browser.pane == BrowserPane::kFiles) {
    const int file = ListCurrent(Browser.files);
    if (file >= 1 && file <= DirTree.FileCount) {
      // The tree entry goes along with the file name because the name alone does not say which
      // directory it is in.
      status = HostLongName(Browser.drive, entry, DirTree.FileNames[static_cast<size_t>(file)]);
    } else if (file == DirTree.FileCount + 1 && DirTree.FileLeftOut > 0) {
      status = "The list holds " + std::to_string(DirTree.FileCount) + " programs";
    }
  } else if (entry >= 1 && entry <= DirTree.Count) {
    status = HostLongName(Browser.drive, entry, "");
    if (DirTree.Unread[static_cast<size_t>(entry)] == 1) {
      status += status.empty() ? "Cannot be read" : " (cannot be read)";
    }
  }
  // Padding to the full width erases the previous status, and a longer name is cut to 52
  // characters.
  status.resize(kStatusWidth, ' ');
  Print(kStatusRow, kStatusColumn, status, kStatusForeground, kStatusBackground);
}

void DrawPane(BrowserPane pane, bool cursor_shown) {
  for (int r = 1; r <= kBrowserPaneRows; ++r) {
    if (pane == BrowserPane::kTree) {
      DrawTreeRow(
          r, cursor_shown && r == Browser.tree.row ? RowStyle::kHighlighted : RowStyle::kPlain);
    } else {
      DrawFileRow(r, cursor_shown && r == Browser.files.row);
    }
  }
}

// The file list of the directory under the tree cursor, drawn afresh.
void ListFiles() {
  // The files must be read before the view is built, since FileRowCount belongs to the list just
  // read. The pane is drawn without a cursor because this runs only while the tree is the active
  // pane.
  ListProgramFiles(Browser.drive, ListCurrent(Browser.tree));
  Browser.files = ListViewRecord{1, 1, FileRowCount(), kBrowserPaneRows};
  DrawPane(BrowserPane::kFiles, false);
  ShowStatus();
}

void ShowDrive() {
  Print(kDriveRow, kDriveColumn, std::string("DRIVE ") + Browser.drive, kDriveForeground,
        kPlainBackground);
  // The order matters: ListFiles reads the tree cursor to know which directory to list, and the
  // status it draws depends on the active pane.
  Browser.tree = ListViewRecord{1, 1, DirTree.Count, kBrowserPaneRows};
  Browser.pane = BrowserPane::kTree;
  DrawPane(BrowserPane::kTree, true);
  ListFiles();
}

// A key waiting at the keyboard is taken during a read: Esc cancels it, others are dropped.
bool EscWaiting() {
  platform::KeyStroke key;
  // The loop empties the keyboard queue up to the first Esc, so keys pressed during a long read do
  // not act on the browser afterwards.
  while (platform::KeyboardReadNow(key)) {
    if (key.character == static_cast<uint8_t>(kEsc)) return true;
  }
  return false;
}

void ShowFoundDirectory(std::string_view path) {
  // The path without its leading and trailing "\".
  std::string_view shown = path.substr(path.empty() ? 0 : 1);
  if (!shown.empty()) shown.remove_suffix(1);
  // Centres the path: "DOS\UTIL" has 8 characters, so (40 - 8) / 2 = 16 blanks go before it. A
  // path longer than 40 gets none and loses its end in the resize.
  std::string line(
      static_cast<size_t>(std::max(0, (kReadingWidth - static_cast<int>(shown.size())) / 2)), ' ');
  line += shown;
  line.resize(kReadingWidth, ' ');
  Print(kReadingRow, kReadingColumn, line, kReadingForeground, kReadingBackground);
}

// Reads drive d behind a notice that stays up for the whole read, with ShowFoundDirectory drawing
// progress and EscWaiting polled for a cancel. Only a failure is reported here; callers look at
// DirTree.Drive, which is empty when there is no tree to show.
void ReadTree(char d) {
  std::string notice = kReadingNotice;
  MessageBox(notice, "", kMessageShowOnly);
  TreeReadHooks hooks;
  hooks.found = ShowFoundDirectory;
  hooks.cancel = EscWaiting;
  const TreeReadResult result = ReadDirectoryTree(d, hooks);
  // The notice is closed before the failure message opens, so the two boxes do not pile up.
  CloseScreen();
  if (result != TreeReadResult::kFailed) return;
  // Only a drive whose root cannot be searched fails; the owner is told why.
  std::string why =
      std::string(" Drive ") + d +
      (DirTree.ReadError == platform::kDosInvalidDrive ? ": is not there " : ": cannot be read ");
  MessageBox(why, "", kMessageNotice);
}

// Moves the cursor of a pane by one step and draws what changed.
void MovePane(BrowserPane pane, const ListStepRecord& step) {
  ListViewRecord& view = pane == BrowserPane::kTree ? Browser.tree : Browser.files;
  // view refers into Browser and is overwritten below, so the old cursor row has to be copied
  // first.
  const ListViewRecord before = view;
  const int column = pane == BrowserPane::kTree ? kTreeColumn : kFileColumn;
  const int last_column = column + (pane == BrowserPane::kTree ? kTreeWidth : kFileWidth) - 1;
  const auto draw = [pane](int r, bool highlighted) {
    if (pane == BrowserPane::kTree) {
      DrawTreeRow(r, highlighted ? RowStyle::kHighlighted : RowStyle::kPlain);
    } else {
      DrawFileRow(r, highlighted);
    }
  };
  view = step.view;
  switch (step.change) {
    case ListChange::kNone:
      // A key at the end of the list changes nothing, and leaving here spares reading the files
      // again.
      return;
    case ListChange::kCursor:
      draw(before.row, false);
      draw(view.row, true);
      break;
    case ListChange::kScrollUp:
      // Pane rows 2 to the last move up by one, so the old cursor line now stands at before.row -
      // 1 and is repainted there without its highlight. If it was on row 1 it has scrolled away,
      // and only the new cursor row is drawn.
      ScrollRegion(column, kFirstPaneRow + 1, last_column, kFirstPaneRow + kBrowserPaneRows - 1, 2,
                   -1);
      if (before.row > 1) draw(before.row - 1, false);
      draw(view.row, true);
      break;
    case ListChange::kScrollDown:
      // The mirror image: all rows but the last move down by one, and the old cursor line lands on
      // before.row + 1 unless it was on the last row.
      ScrollRegion(column, kFirstPaneRow, last_column, kFirstPaneRow + kBrowserPaneRows - 2, 2, 1);
      if (before.row < kBrowserPaneRows) draw(before.row + 1, false);
      draw(view.row, true);
      break;
    case ListChange::kRedraw:
      DrawPane(pane, true);
      break;
  }
  // Another directory means another file list, and ListFiles also draws the status; within the
  // file pane only the status changes.
  if (pane == BrowserPane::kTree) {
    ListFiles();
  } else {
    ShowStatus();
  }
}

// The first entry from `first` whose text, from character `skip`, starts with a character not
// below c; 0 when there is none.
int FirstNotBelow(const std::vector<std::string>& texts, int first, int count, size_t skip,
                  char c) {
  for (int i = first; i <= count; ++i) {
    const std::string& text = texts[static_cast<size_t>(i)];
    // Texts too short to have a character at skip are passed over. The comparison is unsigned so
    // that characters from 0x80 up rank above the letters instead of below them.
    if (text.size() > skip &&
        static_cast<unsigned char>(text[skip]) >= static_cast<unsigned char>(c))
      return i;
  }
  return 0;
}

void SwitchPane() {
  if (Browser.pane == BrowserPane::kTree) {
    // Without files there is nothing for the cursor to stand on, so the tree stays active.
    if (DirTree.FileCount == 0) return;
    // The tree row keeps a mark without the cursor background, to show whose files are listed.
    DrawTreeRow(Browser.tree.row, RowStyle::kMarked);
    DrawFileRow(Browser.files.row, true);
    Browser.pane = BrowserPane::kFiles;
  } else {
    DrawFileRow(Browser.files.row, false);
    Browser.pane = BrowserPane::kTree;
    DrawTreeRow(Browser.tree.row, RowStyle::kHighlighted);
  }
  // ShowStatus goes by the active pane, so it has to follow the change.
  ShowStatus();
}

// F5: true when the browser is to leave cancelled (the new drive could not be read).
bool ChangeDrive(std::string& drive) {
  std::string notice = kDriveNotice;
  MessageBox(notice, "", kMessageShowOnly);
  std::string key;
  for (;;) {
    key = UpperKey(ReadKey());
    // Other keys are ignored, and the notice stays up until a letter or Esc comes.
    if (IsCharacterKey(key, kEsc) || (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')) break;
  }
  CloseScreen();
  if (IsCharacterKey(key, kEsc)) return false;
  // This is the caller's string, so the letter chosen is passed back even when the read that
  // follows fails.
  drive = key;
  // Choosing the drive already shown keeps the tree and both cursors as they are.
  if (drive == DirTree.Drive) return false;
  ReadTree(drive[0]);
  if (DirTree.Drive.empty()) return true;
  Browser.drive = drive[0];
  ShowDrive();
  return false;
}

}  // namespace

bool OpenDirBrowser(const std::string& drive) {
  ShowScreenFile(kBrowserScreenFile, kKeepEveryEntry);
  // Two lines side by side, at x = 410 and 411, make the separator two pixels wide.
  for (int x = kSeparatorX; x <= kSeparatorX + 1; ++x)
    DrawLine(x, kSeparatorTop, x, kSeparatorBottom, kSeparatorColour, "");
  PasswordState = 0;
  const std::string letter = UpperKey(drive.substr(0, 1));
  // A tree still loaded for this drive is used again without a new read.
  if (!letter.empty() && letter != DirTree.Drive) ReadTree(letter[0]);
  // The screen is already open here, so it is closed before reporting failure; the caller closes
  // it only after success.
  if (letter.empty() || DirTree.Drive.empty()) {
    CloseScreen();
    return false;
  }
  Browser.drive = DirTree.Drive[0];
  ShowDrive();
  return true;
}

void DirBrowser(std::string& drive, std::string& out_drive, std::string& out_directory,
                std::string& out_file) {
  // Clearing the results first means that every way out except Enter on a file leaves them empty.
  out_drive.clear();
  out_directory.clear();
  out_file.clear();
  if (!OpenDirBrowser(drive)) return;

  for (;;) {
    std::string key;
    RunForm(0, key, 0);
    key = UpperKey(key);
    if (IsCharacterKey(key, kEsc)) break;
    const bool in_tree = Browser.pane == BrowserPane::kTree;
    if (IsCharacterKey(key, kEnter)) {
      // The row counting the programs left out is no file to choose.
      if (in_tree || ListCurrent(Browser.files) > DirTree.FileCount) continue;
      out_drive = std::string(1, Browser.drive);
      const std::string path =
          TrimTrailingBlanks(DirTree.Paths[static_cast<size_t>(ListCurrent(Browser.tree))]);
      // Cuts the leading and trailing "\": "\DOS\UTIL\" gives "DOS\UTIL". The root is a single
      // "\", too short to cut at both ends, and gives an empty directory.
      out_directory = path.size() >= 2 ? path.substr(1, path.size() - 2) : std::string();
      out_file =
          TrimTrailingBlanks(DirTree.FileNames[static_cast<size_t>(ListCurrent(Browser.files))]);
      break;
    }
    // With only two panes, forward and backward come to the same thing, so all four keys toggle.
    if (IsCharacterKey(key, kTab) || IsExtendedKey(key, kScanRight) ||
        IsExtendedKey(key, kScanShiftTab) || IsExtendedKey(key, kScanLeft)) {
      SwitchPane();
      continue;
    }
    if (IsExtendedKey(key, kScanF5)) {
      // Leaving is the only way on here: the old tree is gone and the new drive gave none.
      if (ChangeDrive(drive)) break;
      continue;
    }
    const BrowserPane pane = Browser.pane;
    ListViewRecord& view = in_tree ? Browser.tree : Browser.files;
    const struct {
      uint8_t scan;
      ListKey key;
    } moves[] = {{kScanUp, ListKey::kUp},       {kScanDown, ListKey::kDown},
                 {kScanPgUp, ListKey::kPageUp}, {kScanPgDn, ListKey::kPageDown},
                 {kScanHome, ListKey::kHome},   {kScanEnd, ListKey::kEnd}};
    bool moved = false;
    for (const auto& move : moves) {
      if (!IsExtendedKey(key, move.scan)) continue;
      // StepListView works out the new position and MovePane stores it, so the view must not be
      // changed in between.
      MovePane(pane, StepListView(view, move.key, ListPaging::kWindow));
      moved = true;
      break;
    }
    if (moved || key.size() != 1) continue;
    const char c = key[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) continue;
    // In the tree the search starts at entry 2 and compares the character after the leading "\";
    // file names are compared from their first character. With "\BIN\" and "\DOS\", typing C lands
    // on "\DOS\". When nothing is found the cursor stays put.
    const int found = in_tree ? FirstNotBelow(DirTree.Paths, 2, DirTree.Count, 1, c)
                              : FirstNotBelow(DirTree.FileNames, 1, DirTree.FileCount, 0, c);
    if (found != 0) MovePane(pane, JumpListView(view, found));
  }
  CloseScreen();
}

}  // namespace launchr
