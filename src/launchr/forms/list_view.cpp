/*
 * Works out where the window and cursor of a list stand after a key, without drawing anything.
 * StepListView changes a copy of the view, and Moved compares it with the old one to name the
 * least redrawing that will do. A key that cannot move leaves the copy alone and so yields kNone.
 */
#include "launchr/forms/list_view.h"

#include <algorithm>

namespace launchr {
namespace {

constexpr int kMaintenancePageOn = 28;
constexpr int kMaintenancePageBack = 15;

// Going from top 5 to top 6 on the same row is kScrollUp; if the row changes as well, or top moves
// further, all rows are redrawn.
ListStepRecord Moved(const ListViewRecord& before, const ListViewRecord& after) {
  ListStepRecord step{after, ListChange::kNone};
  if (after.top == before.top && after.row == before.row) return step;
  if (after.top == before.top) {
    step.change = ListChange::kCursor;
  } else if (after.top == before.top + 1 && after.row == before.row) {
    step.change = ListChange::kScrollUp;
  } else if (after.top == before.top - 1 && after.row == before.row) {
    step.change = ListChange::kScrollDown;
  } else {
    step.change = ListChange::kRedraw;
  }
  return step;
}

}  // namespace

ListStepRecord StepListView(const ListViewRecord& view, ListKey key, ListPaging paging) {
  ListViewRecord next = view;
  const int current = ListCurrent(view);
  switch (key) {
    case ListKey::kUp:
      if (current <= 1) break;
      if (next.row > 1) {
        --next.row;
      } else {
        --next.top;
      }
      break;
    case ListKey::kDown:
      if (current >= view.count) break;
      if (next.row < view.rows) {
        ++next.row;
      } else {
        ++next.top;
      }
      break;
    case ListKey::kPageUp:
      if (paging == ListPaging::kMenu) {
        // With the cursor on row 5 of the first page, top stays 1 and only the row changes, so the
        // step comes out as kCursor.
        if (current == 1) break;
        next.top = std::max(1, view.top - view.rows);
      } else if (paging == ListPaging::kMaintenance) {
        if (current <= 1) break;
        // current - row is top - 1, so from top 40 the window goes back to 39 - 15 = 24, whatever
        // row the cursor is on.
        next.top = std::max(1, current - view.row - kMaintenancePageBack);
      } else {
        if (view.top <= 1) break;
        next.top = std::max(1, view.top - view.rows);
      }
      next.row = 1;
      break;
    case ListKey::kPageDown:
      if (paging == ListPaging::kMenu) {
        if (current == view.count) break;
        next.top = view.top + view.rows;
        // With 25 entries, 10 rows and top 11, the next top of 21 would leave a part page, so it
        // becomes 16 and the cursor lands on row 10, entry 25.
        if (next.top + view.rows > view.count) next.top = std::max(1, view.count - view.rows + 1);
        next.row = std::min(next.top + view.rows - 1, view.count) - next.top + 1;
      } else if (paging == ListPaging::kMaintenance) {
        if (current >= view.count) break;
        // With 100 entries, 20 rows and top 1, the target is entry 28, placed on row 20 with top
        // 9.
        const int entry = std::min(view.count, current - view.row + kMaintenancePageOn);
        next.row = std::min(view.rows, entry);
        next.top = entry - next.row + 1;
      } else {
        // Once the last entry is in the window nothing moves, not even the cursor.
        if (view.top + view.rows > view.count) break;
        next.top = std::min(view.top + view.rows, view.count - view.rows + 1);
        next.row = 1;
      }
      break;
    case ListKey::kHome:
      next.top = 1;
      next.row = 1;
      break;
    case ListKey::kEnd:
      if (view.count < 1) break;
      // A list shorter than the window keeps top 1: 4 entries in 10 rows put the cursor on row 4.
      next.top = std::max(1, view.count - view.rows + 1);
      next.row = view.count - next.top + 1;
      break;
  }
  return Moved(view, next);
}

ListStepRecord JumpListView(const ListViewRecord& view, int entry) {
  ListViewRecord next = view;
  next.top = std::max(1, entry);
  next.row = 1;
  return Moved(view, next);
}

}  // namespace launchr
