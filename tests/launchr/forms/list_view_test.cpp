/*
 * Checks the stepping of a list view, a record of four numbers: the entry on the first row, the
 * cursor row, the entry count and the rows of the window. Each step is worked out as a value, from
 * record and key to new record and kind of change, so no screen or keyboard is set up here. One
 * table-driven test sends keys through StepListView under both paging rules. A second checks
 * JumpListView, which may leave the view in a place the paging keys would not choose.
 */
#include "launchr/forms/list_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace launchr {
namespace {

// One keystroke: `before` is the view it acts on, and `top`, `row` and `change` are the expected
// outcome. Entries and rows count from 1, so the current entry is top + row - 1; top 5 with row 3
// stands on entry 7.
struct StepCase {
  const char* name;
  ListViewRecord before;
  ListKey key;
  ListPaging paging;
  int top;
  int row;
  ListChange change;
};

TEST(ListViewTest, KeysMoveTheViewAsTheTablesSay) {
  constexpr ListPaging kWin = ListPaging::kWindow;
  constexpr ListPaging kMaint = ListPaging::kMaintenance;
  // With window paging a page moves `top` by the window's rows and puts the cursor on row 1; from
  // top 20, 20 + 13 = 33 is cut to 40 - 13 + 1 = 28. With maintenance paging, page down ends on
  // the last row (top 80 + 14 = 94 is cut to 87, entry 100), while page up takes 16 off `top`, 40
  // to 24. A step that cannot move keeps the row as well and reports kNone.
  const std::vector<StepCase> cases{
      {.name = "up inside the window",
       .before = {.top = 5, .row = 3, .count = 40, .rows = 13},
       .key = ListKey::kUp,
       .paging = kWin,
       .top = 5,
       .row = 2,
       .change = ListChange::kCursor},
      {.name = "up on row 1 scrolls",
       .before = {.top = 5, .row = 1, .count = 40, .rows = 13},
       .key = ListKey::kUp,
       .paging = kWin,
       .top = 4,
       .row = 1,
       .change = ListChange::kScrollDown},
      {.name = "up on the first entry",
       .before = {.top = 1, .row = 1, .count = 40, .rows = 13},
       .key = ListKey::kUp,
       .paging = kWin,
       .top = 1,
       .row = 1,
       .change = ListChange::kNone},
      {.name = "down inside the window",
       .before = {.top = 1, .row = 1, .count = 40, .rows = 13},
       .key = ListKey::kDown,
       .paging = kWin,
       .top = 1,
       .row = 2,
       .change = ListChange::kCursor},
      {.name = "down below the last row scrolls",
       .before = {.top = 1, .row = 13, .count = 40, .rows = 13},
       .key = ListKey::kDown,
       .paging = kWin,
       .top = 2,
       .row = 13,
       .change = ListChange::kScrollUp},
      {.name = "down on the last entry",
       .before = {.top = 28, .row = 13, .count = 40, .rows = 13},
       .key = ListKey::kDown,
       .paging = kWin,
       .top = 28,
       .row = 13,
       .change = ListChange::kNone},
      {.name = "down in a short list stops at its end",
       .before = {.top = 1, .row = 3, .count = 3, .rows = 13},
       .key = ListKey::kDown,
       .paging = kWin,
       .top = 1,
       .row = 3,
       .change = ListChange::kNone},
      {.name = "page up a window",
       .before = {.top = 20, .row = 5, .count = 40, .rows = 13},
       .key = ListKey::kPageUp,
       .paging = kWin,
       .top = 7,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "page up stops at 1",
       .before = {.top = 5, .row = 5, .count = 40, .rows = 13},
       .key = ListKey::kPageUp,
       .paging = kWin,
       .top = 1,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "page up at the top",
       .before = {.top = 1, .row = 5, .count = 40, .rows = 13},
       .key = ListKey::kPageUp,
       .paging = kWin,
       .top = 1,
       .row = 5,
       .change = ListChange::kNone},
      {.name = "page down a window",
       .before = {.top = 1, .row = 4, .count = 40, .rows = 13},
       .key = ListKey::kPageDown,
       .paging = kWin,
       .top = 14,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "page down keeps the last page full",
       .before = {.top = 20, .row = 4, .count = 40, .rows = 13},
       .key = ListKey::kPageDown,
       .paging = kWin,
       .top = 28,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "page down with the end shown",
       .before = {.top = 30, .row = 4, .count = 40, .rows = 13},
       .key = ListKey::kPageDown,
       .paging = kWin,
       .top = 30,
       .row = 4,
       .change = ListChange::kNone},
      {.name = "home",
       .before = {.top = 20, .row = 4, .count = 40, .rows = 13},
       .key = ListKey::kHome,
       .paging = kWin,
       .top = 1,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "end of five",
       .before = {.top = 1, .row = 1, .count = 5, .rows = 13},
       .key = ListKey::kEnd,
       .paging = kWin,
       .top = 1,
       .row = 5,
       .change = ListChange::kCursor},
      {.name = "end of forty",
       .before = {.top = 1, .row = 1, .count = 40, .rows = 13},
       .key = ListKey::kEnd,
       .paging = kWin,
       .top = 28,
       .row = 13,
       .change = ListChange::kRedraw},
      {.name = "end of nothing",
       .before = {.top = 1, .row = 1, .count = 0, .rows = 13},
       .key = ListKey::kEnd,
       .paging = kWin,
       .top = 1,
       .row = 1,
       .change = ListChange::kNone},
      // The maintenance list of 100 entries in 14 rows.
      {.name = "page down from entry 1",
       .before = {.top = 1, .row = 1, .count = 100, .rows = 14},
       .key = ListKey::kPageDown,
       .paging = kMaint,
       .top = 15,
       .row = 14,
       .change = ListChange::kRedraw},
      {.name = "page up from entry 28",
       .before = {.top = 15, .row = 14, .count = 100, .rows = 14},
       .key = ListKey::kPageUp,
       .paging = kMaint,
       .top = 1,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "page up moves 16 back",
       .before = {.top = 40, .row = 1, .count = 100, .rows = 14},
       .key = ListKey::kPageUp,
       .paging = kMaint,
       .top = 24,
       .row = 1,
       .change = ListChange::kRedraw},
      {.name = "page down stops at 100",
       .before = {.top = 80, .row = 3, .count = 100, .rows = 14},
       .key = ListKey::kPageDown,
       .paging = kMaint,
       .top = 87,
       .row = 14,
       .change = ListChange::kRedraw},
      {.name = "page down on entry 100",
       .before = {.top = 87, .row = 14, .count = 100, .rows = 14},
       .key = ListKey::kPageDown,
       .paging = kMaint,
       .top = 87,
       .row = 14,
       .change = ListChange::kNone},
      {.name = "page up on entry 1",
       .before = {.top = 1, .row = 1, .count = 100, .rows = 14},
       .key = ListKey::kPageUp,
       .paging = kMaint,
       .top = 1,
       .row = 1,
       .change = ListChange::kNone},
  };
  for (const StepCase& c : cases) {
    const ListStepRecord step = StepListView(c.before, c.key, c.paging);
    EXPECT_EQ(step.view.top, c.top) << c.name;
    EXPECT_EQ(step.view.row, c.row) << c.name;
    // The kind of change depends on whether `top` moved: End in a list of five goes to row 5 under
    // the same top and is only kCursor, while in a list of forty the top becomes 28 and it is
    // kRedraw.
    EXPECT_EQ(step.change, c.change) << c.name;
    // A step moves only the view; the length of the list has to come through unchanged.
    EXPECT_EQ(step.view.count, c.before.count) << c.name;
  }
}

TEST(ListViewTest, JumpShowsTheEntryOnRowOne) {
  // The braces give top 1, row 4, count 40 and rows 13. Entry 33 becomes the top although only
  // entries 33 to 40 are left for 13 rows: a jump is not held to the full last page at 28.
  const ListStepRecord step = JumpListView({1, 4, 40, 13}, 33);
  EXPECT_EQ(step.view.top, 33);
  EXPECT_EQ(step.view.row, 1);
  EXPECT_EQ(ListCurrent(step.view), 33);
  EXPECT_EQ(step.change, ListChange::kRedraw);
  // A jump to the entry already on row 1 changes nothing, so it reports kNone and not a redraw.
  EXPECT_EQ(JumpListView({33, 1, 40, 13}, 33).change, ListChange::kNone);
}

}  // namespace
}  // namespace launchr
