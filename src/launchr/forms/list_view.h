// A list view: a window of `rows` rows onto a list of `count` entries, the first shown entry
// `top` and the cursor on row `row`. One pure step takes a key to the new view and says how the
// rows on screen change; the screen that owns the list draws its rows.
#pragma once

namespace launchr {

struct ListViewRecord {
  int top{1};    // entry shown on row 1
  int row{1};    // cursor row, 1 to rows
  int count{0};  // entries in the list
  int rows{1};   // rows of the window
};

// The entry under the cursor.
inline int ListCurrent(const ListViewRecord& view) {
  return view.top + view.row - 1;
}

enum class ListKey { kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

// How paging moves: the browser's panes page by a window's height and keep the last page full;
// the maintenance list jumps from the last row a page on (entry - row + 28 at most) and back from
// the first row by a page and two (entry - row - 15 at least 1); the main menu pages by a window's
// height too, keeping the last page full, but Page Down puts the cursor on the last row and Page Up
// on the first, and both move the cursor alone when there is no page to go to.
enum class ListPaging { kWindow, kMaintenance, kMenu };

// What the screen must draw after a step.
enum class ListChange {
  kNone,        // nothing moved
  kCursor,      // the cursor moved to another row of the same window
  kScrollUp,    // the window moved one entry on: rows move up, the last row is new
  kScrollDown,  // the window moved one entry back: rows move down, the first row is new
  kRedraw,      // the window shows other entries: every row is drawn again
};

struct ListStepRecord {
  ListViewRecord view;
  ListChange change{ListChange::kNone};
};

ListStepRecord StepListView(const ListViewRecord& view, ListKey key, ListPaging paging);

// Shows entry `entry` on row 1 (the rows below may be past the end of the list).
ListStepRecord JumpListView(const ListViewRecord& view, int entry);

}  // namespace launchr
