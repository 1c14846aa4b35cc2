/*
 * Lets the user search the whole menu tree by typing, with the search state kept in the global
 * FindLine. OpenFindLine draws the window and puts in the first character; after that each edit
 * goes through Refresh, which matches again, resets the view and repaints, while the movement keys
 * go through MoveInMatches. Enter and a click on a match meet in GoToCurrentMatch, which closes
 * the window before GoToIndexedEntry walks the menus. Matches holds positions in MenuIndex, so the
 * index has to be built before matching. The row and field drawing helpers leave the mouse pointer
 * alone; their callers hide and show it.
 */
#include "launchr/shell/find_line.h"

#include <algorithm>
#include <cstdio>

#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_find.h"
#include "launchr/data/menu_index.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "launchr/shell/main_menu.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/mouse.h"

namespace launchr {

// CloseFindLine clears only Open; the text, matches and view stay until the next OpenFindLine
// replaces them.
FindLineRecord FindLine;

namespace {

// The window's text cells and its colours as a screen-definition header gives them: black text on
// the light grey fill, the title (and the bar on the current match) white on blue, the typed text
// black on white.
constexpr int kTop = 4;
constexpr int kLeft = 19;
constexpr int kBottom = 20;
constexpr int kRight = 64;
constexpr int kFieldRow = 6;
constexpr int kStatusRow = 19;
constexpr int kBodyColour = 0;
constexpr int kFillColour = 7;
constexpr int kTitleColour = 15;
constexpr int kTitleBarColour = 1;
constexpr int kFieldForeground = 0;
constexpr int kFieldBackground = 15;
constexpr int kSeparatorRows[] = {7, 18};
constexpr const char* kStatusKeys = "Enter Go  Esc Close  F1 Help";

constexpr uint8_t kFirstPrintable = 33;  // a blank typed first would find nothing
constexpr uint8_t kLastAscii = 126;
constexpr uint8_t kFirstHigh = 128;
constexpr uint8_t kLastHigh = 254;  // 255 is a blank too

// The window as a screen-definition header line gives it (columns 1-8 the window, 9-12 body and
// fill colours, 17-20 the title's colours, 22 HeaderDigit 0, the title from column 47).
std::string FindHeader() {
  char line[64]{};
  // Six two-digit numbers fill columns 1-12, " 0 0" 13-16, the title colours 17-20 and "10" 21-22.
  // The empty string padded to 24 fills 23-46, which puts FIND at 47. A number of three digits
  // would shift all columns after it.
  std::snprintf(line, sizeof line, "%2d%2d%2d%2d%2d%2d 0 0%2d%2d10%24sFIND", kTop, kLeft, kBottom,
                kRight, kBodyColour, kFillColour, kTitleColour, kTitleBarColour, "");
  return line;
}

// Codes 127 and 255 fail for both callers. OpensFindLine passes 33 as `first` and FindLineKey
// passes a blank, so a blank counts only once the window is open.
bool Printable(uint8_t c, uint8_t first) {
  return (c >= first && c <= kLastAscii) || (c >= kFirstHigh && c <= kLastHigh);
}

// Cuts as well as pads, so the result has exactly `width` characters and overwrites a longer text
// printed there before.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void DrawSeparator(int row) {
  const int x1 = CellX(kLeft) + 6;
  const int x2 = CellX(kRight) + kCellWidth - 1 - 6;
  const int y = CellY(row);
  for (int d = 6; d <= 7; ++d) DrawLine(x1, y + d, x2, y + d, 7, kLineStraight);
  for (int d = 8; d <= 9; ++d) DrawLine(x1, y + d, x2, y + d, 4, kLineStraight);
}

// The typed text in its field, its last characters when it is longer than the field, and a
// caret (the lower three pixel rows of the cell) after it.
void DrawTyped() {
  // One cell is kept for the caret: of 45 characters the last 41 would be shown from column 21,
  // with the caret in column 62, the field's last.
  const size_t room = kFindTextWidth - 1;
  const std::string& typed = FindLine.Typed;
  const std::string shown = typed.size() > room ? typed.substr(typed.size() - room) : typed;
  DrawField(kFieldRow, kFindTextColumn, kFindTextWidth, MapFormColour(kFieldForeground),
            MapFormColour(kFieldBackground), shown, kFieldSunken, kFieldText);
  const int x = CellX(kFindTextColumn + static_cast<int>(shown.size()));
  const int y = CellY(kFieldRow) + kCellHeight - 3;
  DrawLine(x, y, x + kCellWidth - 1, y + 2, MapFormColour(kFieldForeground), kLineFilledBox);
}

// Row r shows match top + r - 1: with top 4, row 3 shows match 6. Rows past the last match are
// printed blank, which wipes what an earlier, longer list left there.
void DrawMatchRow(int r) {
  const int n = FindLine.View.top + r - 1;
  std::string text;
  if (n >= 1 && n <= static_cast<int>(FindLine.Matches.size())) {
    text = FitPath(IndexPath(FindLine.Matches[static_cast<size_t>(n - 1)]), kFindTextWidth);
  }
  // The count test keeps the bar off an empty list, whose view still has row 1.
  const bool current = r == FindLine.View.row && n <= FindLine.View.count;
  const int fg = MapFormColour(current ? kTitleColour : kBodyColour);
  const int bg = MapFormColour(current ? kTitleBarColour : kFillColour);
  SetTextColour(fg, bg);
  SetTextCursor(kFindFirstRow + r - 1, kFindTextColumn);
  PrintText(Padded(text, kFindTextWidth));
}

void DrawMatchRows() {
  for (int r = 1; r <= kFindRows; ++r) DrawMatchRow(r);
}

void DrawStatus() {
  std::string count;
  // Blanks can be typed once Backspace has emptied the text, so a blank text asks for a name
  // instead of reporting that nothing was found.
  if (FindLine.Typed.find_first_not_of(' ') == std::string::npos) {
    count = "Type a name";
  } else if (FindLine.Matches.empty()) {
    count = "Not found";
  } else {
    count = std::to_string(FindLine.Matches.size()) + " found";
  }
  const std::string keys = kStatusKeys;
  SetTextColour(MapFormColour(kBodyColour), MapFormColour(kFillColour));
  SetTextCursor(kStatusRow, kFindTextColumn);
  // The keys take 28 of the 42 columns and leave 14 for the count, so they stay in place as the
  // count changes. Keys longer than the field would make the subtraction wrap round.
  PrintText(Padded(count, kFindTextWidth - keys.size()) + keys);
}

// Matches the typed text afresh, the bar on the best match.
void Refresh() {
  FindMatches(FindLine.Typed, FindLine.Matches);
  // The position starts again together with the count, since the old one could lie past the end of
  // a shorter list.
  FindLine.View = ListViewRecord{1, 1, static_cast<int>(FindLine.Matches.size()), kFindRows};
  MouseHide();
  DrawTyped();
  DrawMatchRows();
  DrawStatus();
  MouseShow();
}

void MoveInMatches(ListKey key) {
  const ListStepRecord step = StepListView(FindLine.View, key, ListPaging::kWindow);
  if (step.change == ListChange::kNone) return;
  // DrawMatchRow reads FindLine.View, so the old row is remembered and the new view stored before
  // drawing. A plain cursor step then repaints just the row that loses the bar and the row that
  // gains it.
  const int old_row = FindLine.View.row;
  FindLine.View = step.view;
  MouseHide();
  if (step.change == ListChange::kCursor) {
    DrawMatchRow(old_row);
    DrawMatchRow(FindLine.View.row);
  } else {
    DrawMatchRows();
  }
  MouseShow();
}

void GoToCurrentMatch() {
  const int n = ListCurrent(FindLine.View);
  // With no matches Enter ends here and the window stays open.
  if (n < 1 || n > static_cast<int>(FindLine.Matches.size())) return;
  const int32_t item = FindLine.Matches[static_cast<size_t>(n - 1)];
  // Closing puts back the pixels beneath the window, so it has to come before the menus are
  // redrawn; afterwards it would paint the old menu over the new one.
  CloseFindLine();
  GoToIndexedEntry(item);
}

void ShowFindHelp() {
  std::string name = kFindHelpName;
  MouseHide();
  MessageBox(name, "", kMessageHelpFile);
  MouseShow();
}

// The bar of the menu on screen moves to `entry`, scrolling the panel when it is not shown.
void PutBarOn(int entry) {
  if (entry == CurrentEntry) return;
  RemoveHighlight();
  CurrentEntry = entry;
  // The panel shows kVisibleRows entries from FirstVisible: from 5 these are 5 to 4 +
  // kVisibleRows, and an entry outside them needs a scroll and a full redraw.
  if (CurrentEntry < MenuPanel.FirstVisible ||
      CurrentEntry - MenuPanel.FirstVisible >= kVisibleRows) {
    MenuPanel.FirstVisible = FirstVisibleFor(CurrentEntry);
    DrawMenuPanel();
  }
  HighlightEntry();
}

// Whether the menu on screen still holds the item as the index saw it.
bool ShownAsIndexed(const MenuIndexItem& item) {
  // The entry number is checked against the panel before EntryOf uses it. Descriptions are not
  // compared, so an entry that was only reworded still passes.
  if (CurrentMenu != item.Menu || item.Entry > MenuPanel.EntryCount) return false;
  const MenuEntry& entry = EntryOf(CurrentMenuRecord, item.Entry);
  if (entry.Kind != item.Kind) return false;
  return item.Kind != kEntrySubMenu || item.SubMenu == 0 || entry.SubMenu == item.SubMenu;
}

}  // namespace

bool OpensFindLine(const std::string& key) {
  // Extended keys have two characters and fail the size test. The cast keeps codes from 128 up
  // positive where char is signed.
  return key.size() == 1 && Printable(static_cast<uint8_t>(key[0]), kFirstPrintable);
}

void OpenFindLine(const std::string& key) {
  // GoToIndexedEntry may have dropped the index since the last search, so it is ensured at each
  // opening.
  EnsureMenuIndex();
  MouseHide();
  ShowScreenHeader(FindHeader(), 0);
  for (int row : kSeparatorRows) DrawSeparator(row);
  MouseShow();
  FindLine.Open = true;
  FindLine.Typed = key;
  Refresh();
}

std::string FindLineKey(const std::string& key) {
  if (key.size() == 2 && key[0] == kExtendedKey) {
    switch (static_cast<uint8_t>(key[1])) {
      case kScanUp:
        MoveInMatches(ListKey::kUp);
        return {};
      case kScanDown:
        MoveInMatches(ListKey::kDown);
        return {};
      case kScanPgUp:
        MoveInMatches(ListKey::kPageUp);
        return {};
      case kScanPgDn:
        MoveInMatches(ListKey::kPageDown);
        return {};
      case kScanHome:
        MoveInMatches(ListKey::kHome);
        return {};
      case kScanEnd:
        MoveInMatches(ListKey::kEnd);
        return {};
      case kScanF1:
        ShowFindHelp();
        return {};
      case kScanF2:
      case kScanF3:
      case kScanF4:
      case kScanF8:
      case kScanF10:
        // The window closes before the key is handed back, so the main menu acts on a restored
        // screen.
        CloseFindLine();
        return key;
      default:
        // Other extended keys are swallowed and the window stays open.
        return {};
    }
  }
  if (key.size() != 1) return {};
  const auto c = static_cast<uint8_t>(key[0]);
  switch (key[0]) {
    case kEsc:
      CloseFindLine();
      return {};
    case kEnter:
      GoToCurrentMatch();
      return {};
    case kBackspace:
      if (!FindLine.Typed.empty()) {
        FindLine.Typed.pop_back();
        Refresh();
      }
      return {};
    case kCtrlC:
    case kCtrlD:
    case kCtrlO:
    case kCtrlT:
      CloseFindLine();
      return key;
    default:
      break;
  }
  // At the length limit further characters are ignored without a new search.
  if (Printable(c, ' ') && FindLine.Typed.size() < kFindTextLength) {
    FindLine.Typed += key;
    Refresh();
  }
  return {};
}

void FindLineClick(int row, int column) {
  if (row < kTop || row > kBottom || column < kLeft || column > kRight) {
    CloseFindLine();
    return;
  }
  // Screen row 8 becomes list row 1 and row 17 list row 10. Clicks elsewhere inside the window do
  // nothing.
  const int r = row - kFindFirstRow + 1;
  if (r < 1 || r > kFindRows || column < kFindTextColumn ||
      column >= kFindTextColumn + kFindTextWidth) {
    return;
  }
  if (FindLine.View.top + r - 1 > FindLine.View.count) return;
  // GoToCurrentMatch takes its match from the view, so the row is set first; no repaint is needed
  // because the window closes.
  FindLine.View.row = r;
  GoToCurrentMatch();
}

void CloseFindLine() {
  // A repeated call does nothing, so CloseScreen is not run twice for one opening.
  if (!FindLine.Open) return;
  FindLine.Open = false;
  MouseHide();
  CloseScreen();
  MouseShow();
}

bool GoToIndexedEntry(int32_t item) {
  if (!MenuIndex.Built || item < 0 || item >= static_cast<int32_t>(MenuIndex.Items.size())) {
    return false;
  }
  const std::vector<int32_t> way = IndexWay(item);
  const auto step = [&way](size_t k) -> const MenuIndexItem& {
    return MenuIndex.Items[static_cast<size_t>(way[k])];
  };
  // way.size() stands for "not on the way". If the way runs through menus 1, 4 and 9 and menu 4 is
  // on screen, `from` becomes 1 and the password leading into menu 4 is not asked again.
  size_t from = way.size();
  for (size_t k = 0; k < way.size(); ++k) {
    if (step(k).Menu == CurrentMenu) from = k;
  }
  if (from == way.size()) {
    from = 0;
    CurrentMenu = step(0).Menu;
    CurrentEntry = step(0).Entry;
    MenuPanel.FirstVisible = FirstVisibleFor(CurrentEntry);
    ShowMenu();
  }
  for (size_t k = from;; ++k) {
    if (!ShownAsIndexed(step(k))) {
      DropMenuIndex();
      return false;
    }
    PutBarOn(step(k).Entry);
    // The last entry is only highlighted, not chosen, so finding a program does not launch it.
    if (k + 1 == way.size()) return true;
    ActOnChoice(step(k).Entry);
    // The outcome of ActOnChoice does not tell whether the sub-menu opened, since both cases give
    // kStay; CurrentMenu does. After a refused password it is unchanged and the walk stops with
    // the index kept.
    if (CurrentMenu != step(k).SubMenu) return false;
  }
}

std::string FitPath(const std::string& path, size_t width) {
  if (path.size() <= width) return path;
  constexpr std::string_view kCut = "...";
  // There is no room for the dots here, and below three the subtraction in the next line would
  // wrap. At width 42 a path of 50 characters becomes "..." and its last 39.
  if (width <= kCut.size()) return path.substr(path.size() - width);
  return std::string(kCut) + path.substr(path.size() - (width - kCut.size()));
}

}  // namespace launchr
