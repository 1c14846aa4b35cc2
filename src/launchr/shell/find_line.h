// The find line of the main menu: a window over the menu panel where the user types part of a
// description or program name and picks one of the entries found in the whole menu tree.
//
// Any printable character the main menu has no use for (all but the blank) opens it with that
// character typed. Typing and Backspace refine the matches; Up, Down, PgUp, PgDn, Home and End
// move the bar in them; Enter or a click on a match goes to that entry, opening each sub-menu on
// the way as choosing it would (its password asked), and leaves the main menu's bar on it; Esc, the
// right button or a click outside the window closes it and leaves the menu as it was; F1 shows how
// to find. The function keys and Ctrl+C, Ctrl+D, Ctrl+O and Ctrl+T close it and then do what they
// do on the main menu; so does a change of the menu file a tool tells of.
//
// Window (text cells): rows 4 to 20, columns 19 to 64, titled FIND; the typed text in a field on
// row 6, the matches on rows 8 to 17 (each as its menu path), the count and the keys on row 19.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "launchr/forms/list_view.h"

namespace launchr {

inline constexpr int kFindRows = 10;
inline constexpr int kFindFirstRow = 8;
inline constexpr int kFindTextColumn = 21;
inline constexpr int kFindTextWidth = 42;
// The help file F1 shows, as MessageBox finds it (HelpFilePrefix + name + ".HLP").
inline constexpr const char* kFindHelpName = "FINDLINE";

struct FindLineRecord {
  bool Open{false};
  std::string Typed;
  std::vector<int32_t> Matches;  // items of MenuIndex, best first
  ListViewRecord View{1, 1, 0, kFindRows};
};
extern FindLineRecord FindLine;

// Whether a key of the main menu opens the find line.
bool OpensFindLine(const std::string& key);
// Opens the window over the menu, building the index if needed, with `key` typed.
void OpenFindLine(const std::string& key);
// Acts on a key while the find line is open. Answers the key the main menu should act on after
// the find line closed for it, or the empty string.
std::string FindLineKey(const std::string& key);
// A left click on a text cell while the find line is open.
void FindLineClick(int row, int column);
// Closes the window; the pixels beneath come back.
void CloseFindLine();

// Goes to an item of the index: from the menu on screen when it lies on the item's way, else from
// the main menu, each sub-menu entry on the way is highlighted and chosen (its password asked), and
// the bar ends on the item's entry. False when a password was refused (the bar stays on that
// sub-menu's entry) or the menu file no longer holds the way (the index is dropped).
bool GoToIndexedEntry(int32_t item);

// A menu path cut to `width` characters from the front, so the entry's own name stays: "..." then
// the rest.
std::string FitPath(const std::string& path, size_t width);

}  // namespace launchr
