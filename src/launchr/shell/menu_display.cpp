/*
 * Turns a menu record into the ten-row panel and moves the selection bar over it. ShowMenu reads
 * the record, rewrites it in place for display and fits the position to it before drawing; later
 * moves step the position through the list view and repaint from that same copy. CurrentEntry and
 * MenuPanel are the shared state from which the bar's row is worked out.
 */
#include "launchr/shell/menu_display.h"

#include <algorithm>

#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "launchr/shell/mouse.h"

namespace launchr {

MenuPanelRecord MenuPanel;

namespace {

// The panel's box and the strip the bar covers.
constexpr int kPanelLeft = 145;
constexpr int kPanelTop = 43;
constexpr int kPanelRight = 490;
constexpr int kPanelBottom = 420;
constexpr int kBarLeft = 148;

std::string DescriptionOf(int entry) {
  return RawFixedText(EntryOf(CurrentMenuRecord, entry).Description, kDescriptionWidth);
}

// The bar's entry, kept on a row of the panel and inside the record whatever put it elsewhere.
void KeepPositionInPanel() {
  // PrepareDisplayCopy appends an entry even to a blank record, so EntryCount is at least 1 and
  // the clamp has a valid range.
  CurrentEntry = std::clamp(CurrentEntry, 1, MenuPanel.EntryCount);
  if (MenuPanel.FirstVisible < 1 || CurrentEntry < MenuPanel.FirstVisible ||
      CurrentEntry - MenuPanel.FirstVisible >= kVisibleRows) {
    // Reached when the bar would fall outside the ten rows; otherwise the first row is kept, so
    // redrawing a menu does not scroll it.
    MenuPanel.FirstVisible = FirstVisibleFor(CurrentEntry);
  }
}

}  // namespace

int SettingColour(int value) {
  return value & 15;
}

std::string CentreDescription(std::string_view text) {
  const std::string trimmed = TrimTrailingBlanks(text);
  const size_t width = kDescriptionWidth;
  // The size test keeps the unsigned subtraction from wrapping on long text. "EXIT TO DOS" has 11
  // characters: (40 - 11) / 2 = 14 blanks go in front, and the resize adds 15 behind.
  std::string centred(trimmed.size() < width ? (width - trimmed.size()) / 2 : 0, ' ');
  centred += trimmed;
  centred.resize(width, ' ');
  return centred;
}

std::string CaptionLine(std::string_view text) {
  const size_t width = kCaptionWidth;
  std::string line(text.size() < width ? (width - text.size()) / 2 : 0, ' ');
  line += text;
  line.resize(width, ' ');
  return line;
}

std::string TitleCaption(std::string_view company, std::string_view title) {
  std::string spaced;
  for (char c : title) {
    spaced += c;
    spaced += ' ';
  }
  // Trimming drops the blank after the last letter, which would count towards the centring. A
  // title of 23 characters spaces out to 45 and just fits; a longer one loses its end.
  return CaptionLine(TrimTrailingBlanks(company)) + "|" + CaptionLine(TrimTrailingBlanks(spaced));
}

// Needs a freshly read record: a second pass could take the appended entry for a used one and
// append another.
void PrepareDisplayCopy(MenuRecord& record, int menu) {
  MenuPanel.ParentMenu = record.ParentMenu;
  MenuPanel.ParentEntry = record.ParentEntry;
  MenuPanel.Title = FixedText(record.Title, sizeof record.Title);
  int last = 0;
  // Starts one below the last slot to leave room for the appended entry. Blank entries between
  // used ones stay and are counted.
  for (int i = kMenuEntryCount - 1; i >= 1; --i) {
    if (!IsBlankText(RawFixedText(EntryOf(record, i).Description, kDescriptionWidth))) {
      last = i;
      break;
    }
  }
  MenuEntry& appended = EntryOf(record, last + 1);
  PutFixedText(appended.Description, kDescriptionWidth,
               menu == 1 ? "EXIT TO DOS" : "PREVIOUS MENU");
  appended.Kind = menu == 1 ? kEntryExitToDos : kEntryPreviousMenu;
  MenuPanel.EntryCount = last + 1;
  for (int i = 1; i <= MenuPanel.EntryCount; ++i) {
    MenuEntry& entry = EntryOf(record, i);
    const std::string centred =
        CentreDescription(RawFixedText(entry.Description, kDescriptionWidth));
    PutFixedText(entry.Description, kDescriptionWidth, centred);
  }
}

// An entry past the tenth lands on the bottom row: 14 gives 14 - 9 = 5, so the panel shows 5 to
// 14.
int FirstVisibleFor(int entry) {
  return entry <= kVisibleRows ? 1 : entry - (kVisibleRows - 1);
}

ListViewRecord MenuListView() {
  return ListViewRecord{.top = MenuPanel.FirstVisible,
                        .row = CurrentEntry - MenuPanel.FirstVisible + 1,
                        .count = MenuPanel.EntryCount,
                        .rows = kVisibleRows};
}

// With FirstVisible 5, entry 7 stands on row 2 * (7 - 5) + 5 = 9.
int EntryRow(int entry) {
  return kEntryRowStep * (entry - MenuPanel.FirstVisible) + kFirstEntryRow;
}

void ShowMenu() {
  ReadMenuRecord(CurrentMenu);
  PrepareDisplayCopy(CurrentMenuRecord, CurrentMenu);
  KeepPositionInPanel();
  DrawMenuPanel();
  HighlightEntry();
}

void DrawMenuPanel() {
  MouseHide();
  const int back = SettingColour(Settings.BackColour);
  DrawLine(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, back, kLineFilledBox);
  const std::string caption = TitleCaption(
      RawFixedText(Settings.CompanyName, sizeof Settings.CompanyName), MenuPanel.Title);
  DrawButton(kTitleRow, kTitleColumn, 0, SettingColour(Settings.TitleColour), caption);
  SetTextColour(SettingColour(Settings.TextColour), back);
  for (int k = 1; k <= kVisibleRows; ++k) {
    const int n = MenuPanel.FirstVisible + k - 1;
    SetTextCursor(kFirstEntryRow + kEntryRowStep * (k - 1), kEntryColumn);
    if (n <= kMenuEntryCount) {
      PrintText(n <= MenuPanel.EntryCount ? DescriptionOf(n) : std::string(kDescriptionWidth, ' '));
    }
  }
  MouseShow();
}

void HighlightEntry() {
  MouseHide();
  DrawButton(EntryRow(CurrentEntry), kEntryColumn, 0, SettingColour(Settings.BarColour),
             DescriptionOf(CurrentEntry));
  MouseShow();
}

void RemoveHighlight() {
  MouseHide();
  const int row = EntryRow(CurrentEntry);
  const int y = CellY(row);
  const int back = SettingColour(Settings.BackColour);
  // The strip starts 4 pixels above the row's top and ends 20 below it, clearing the bar's frame
  // as well as its text.
  DrawLine(kBarLeft, y - 4, kPanelRight, y + 20, back, kLineFilledBox);
  SetTextColour(SettingColour(Settings.TextColour), back);
  SetTextCursor(row, kEntryColumn);
  PrintText(DescriptionOf(CurrentEntry));
  MouseShow();
}

void MoveEntry(int delta) {
  const ListStepRecord step =
      StepListView(MenuListView(), delta < 0 ? ListKey::kUp : ListKey::kDown, ListPaging::kMenu);
  if (step.change == ListChange::kNone) return;
  // Erased while CurrentEntry and FirstVisible still give the old row, and before scrolling, which
  // would carry the bar along.
  RemoveHighlight();
  MouseHide();
  // The scroll moves the nine rows that stay in view; HighlightEntry then paints the entry that
  // comes in, with the bar on it.
  if (step.change == ListChange::kScrollUp) ScrollRegion(20, 7, 60, 23, 2, -2);
  if (step.change == ListChange::kScrollDown) ScrollRegion(20, 5, 60, 21, 2, 2);
  MouseShow();
  MenuPanel.FirstVisible = step.view.top;
  CurrentEntry = ListCurrent(step.view);
  HighlightEntry();
}

void PageMenu(ListKey key) {
  const ListStepRecord step = StepListView(MenuListView(), key, ListPaging::kMenu);
  if (step.change == ListChange::kNone) return;
  MenuPanel.FirstVisible = step.view.top;
  CurrentEntry = ListCurrent(step.view);
  DrawMenuPanel();
  HighlightEntry();
}

}  // namespace launchr
