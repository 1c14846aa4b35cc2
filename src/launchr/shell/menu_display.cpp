#include "launchr/shell/menu_display.h"

#include <algorithm>

#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "launchr/shell/mouse.h"

namespace launchr {

int FirstVisible = 1;
int EntryCount = 1;
int DisplayParentMenu = 0;
int DisplayParentEntry = 0;
std::string DisplayTitle;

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
  CurrentEntry = std::clamp(CurrentEntry, 1, EntryCount);
  if (FirstVisible < 1 || CurrentEntry < FirstVisible ||
      CurrentEntry - FirstVisible >= kVisibleRows) {
    FirstVisible = FirstVisibleFor(CurrentEntry);
  }
}

}  // namespace

int SettingColour(int value) {
  return value & 15;
}

std::string CentreDescription(std::string_view text) {
  const std::string trimmed = TrimTrailingBlanks(text);
  const size_t width = kDescriptionWidth;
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
  return CaptionLine(TrimTrailingBlanks(company)) + "|" + CaptionLine(TrimTrailingBlanks(spaced));
}

void PrepareDisplayCopy(MenuRecord& record, int menu) {
  DisplayParentMenu = record.ParentMenu;
  DisplayParentEntry = record.ParentEntry;
  DisplayTitle = FixedText(record.Title, sizeof record.Title);
  int last = 0;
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
  EntryCount = last + 1;
  for (int i = 1; i <= EntryCount; ++i) {
    MenuEntry& entry = EntryOf(record, i);
    const std::string centred =
        CentreDescription(RawFixedText(entry.Description, kDescriptionWidth));
    PutFixedText(entry.Description, kDescriptionWidth, centred);
  }
}

int FirstVisibleFor(int entry) {
  return entry <= kVisibleRows ? 1 : entry - (kVisibleRows - 1);
}

bool PageView(PageKey key, int entry_count, MenuView& view) {
  switch (key) {
    case PageKey::kPageUp:
      if (view.current_entry == 1) return false;
      view.first_visible = std::max(1, view.first_visible - kVisibleRows);
      view.current_entry = view.first_visible;
      return true;
    case PageKey::kPageDown:
      if (view.current_entry == entry_count) return false;
      view.first_visible += kVisibleRows;
      if (view.first_visible + kVisibleRows > entry_count) {
        view.first_visible = std::max(1, entry_count - (kVisibleRows - 1));
      }
      view.current_entry = std::min(view.first_visible + kVisibleRows - 1, entry_count);
      return true;
    case PageKey::kHome:
      if (view.current_entry == 1) return false;
      view = MenuView{1, 1};
      return true;
    case PageKey::kEnd:
      if (view.current_entry == entry_count) return false;
      view.first_visible = std::max(1, entry_count - (kVisibleRows - 1));
      view.current_entry = entry_count;
      return true;
  }
  return false;
}

int EntryRow(int entry) {
  return kEntryRowStep * (entry - FirstVisible) + kFirstEntryRow;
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
  const std::string caption =
      TitleCaption(RawFixedText(Settings.CompanyName, sizeof Settings.CompanyName), DisplayTitle);
  DrawButton(kTitleRow, kTitleColumn, 0, SettingColour(Settings.TitleColour), caption);
  SetTextColour(SettingColour(Settings.TextColour), back);
  for (int k = 1; k <= kVisibleRows; ++k) {
    const int n = FirstVisible + k - 1;
    SetTextCursor(kFirstEntryRow + kEntryRowStep * (k - 1), kEntryColumn);
    if (n <= kMenuEntryCount) {
      PrintText(n <= EntryCount ? DescriptionOf(n) : std::string(kDescriptionWidth, ' '));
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
  DrawLine(kBarLeft, y - 4, kPanelRight, y + 20, back, kLineFilledBox);
  SetTextColour(SettingColour(Settings.TextColour), back);
  SetTextCursor(row, kEntryColumn);
  PrintText(DescriptionOf(CurrentEntry));
  MouseShow();
}

void MoveEntry(int delta) {
  const int next = CurrentEntry + delta;
  if (next < 1 || next > EntryCount) return;
  RemoveHighlight();
  MouseHide();
  if (next - FirstVisible == kVisibleRows) {
    ++FirstVisible;
    ScrollRegion(20, 7, 60, 23, 2, -2);
  } else if (next < FirstVisible) {
    --FirstVisible;
    ScrollRegion(20, 5, 60, 21, 2, 2);
  }
  MouseShow();
  CurrentEntry = next;
  HighlightEntry();
}

void PageMenu(PageKey key) {
  MenuView view{FirstVisible, CurrentEntry};
  if (!PageView(key, EntryCount, view)) return;
  FirstVisible = view.first_visible;
  CurrentEntry = view.current_entry;
  DrawMenuPanel();
  HighlightEntry();
}

}  // namespace launchr
