// The menu panel of the main screen: the display copy of the current menu record, its title
// caption, the ten entry rows with the selection bar, and moving, paging and scrolling the bar.
//
// Entry row k (1 to 10) is text row 2k + 3 (rows 5, 7, ... 23), column 21, 40 characters wide, and
// shows entry MenuPanel.FirstVisible + k - 1. Always 1 <= FirstVisible and CurrentEntry -
// FirstVisible <= 9.
#pragma once

#include <string>
#include <string_view>

#include "launchr/data/menu_file.h"
#include "launchr/forms/list_view.h"

namespace launchr {

inline constexpr int kVisibleRows = 10;
inline constexpr int kDescriptionWidth = 40;
inline constexpr int kCaptionWidth = 45;

// Where the panel's parts stand, for drawing them and for telling what a click hit: the title
// caption's button at row 2 (two lines) from column 19, the entry rows every second row from row 5
// at column 21.
inline constexpr int kTitleRow = 2;
inline constexpr int kTitleColumn = 19;
inline constexpr int kFirstEntryRow = 5;
inline constexpr int kEntryRowStep = 2;
inline constexpr int kLastEntryRow = kFirstEntryRow + kEntryRowStep * (kVisibleRows - 1);
inline constexpr int kEntryColumn = 21;

// The panel's state from one drawing to the next; ResetLaunchr clears it.
struct MenuPanelRecord {
  // Number of the entry shown on the first of the ten rows.
  int FirstVisible{1};
  // Entries offered: the last used entry of the record plus the appended entry.
  int EntryCount{1};
  // The display copy is CurrentMenuRecord as ShowMenu prepared it: every description 1 to
  // EntryCount centred in 40 characters, the appended EXIT TO DOS (record 1, Kind "X") or
  // PREVIOUS MENU (Kind "L") entry after the last used one. ParentMenu and ParentEntry of the
  // record as read, and its title without trailing blanks.
  int ParentMenu{0};
  int ParentEntry{0};
  std::string Title;
};
extern MenuPanelRecord MenuPanel;

// Prepares `record`, read as menu `menu`, for display in place and sets EntryCount and the
// record's other values in MenuPanel.
void PrepareDisplayCopy(MenuRecord& record, int menu);
// Centres a description in 40 characters: trailing blanks removed, floor((40 - n) / 2) blanks in
// front, padded or cut to 40.
std::string CentreDescription(std::string_view text);
// One caption line centred in 45 characters (left-aligned when 45 or longer), padded or cut to 45.
std::string CaptionLine(std::string_view text);
// The two-line caption: company name, "|", the title with a blank after each character.
std::string TitleCaption(std::string_view company, std::string_view title);

// FirstVisible for a menu entered with `entry` highlighted.
int FirstVisibleFor(int entry);

// The panel as a list view: FirstVisible on row 1, the bar on CurrentEntry's row, EntryCount
// entries in kVisibleRows rows. Its keys step it with ListPaging::kMenu.
ListViewRecord MenuListView();

// Text row of entry `entry` with the current FirstVisible.
int EntryRow(int entry);

// Reads record CurrentMenu, prepares the display copy, draws the panel and the bar. CurrentEntry is
// kept within 1 to EntryCount and FirstVisible within the rule above.
void ShowMenu();
// The panel, its caption and the ten rows, with the pointer hidden.
void DrawMenuPanel();
void HighlightEntry();
void RemoveHighlight();
// Up (-1) and Down (+1): the bar does not wrap; it scrolls the rows by one entry at the ends.
void MoveEntry(int delta);
// Page Up, Page Down, Home and End: redraws the panel and the bar when the key changes something.
void PageMenu(ListKey key);

// A colour of the settings record as an attribute: its low four bits.
int SettingColour(int value);

}  // namespace launchr
