/*
 * Tests list movement as plain arithmetic, without a screen or a PC. A ListViewRecord is filled in
 * the order top entry, cursor row, entry count and visible rows, with entries and rows counted
 * from 1, so the current entry is top + row - 1. StepListView and JumpListView take such a view
 * and return the new one together with the cheapest change that brings the screen up to date.
 */
#include "launchr/forms/list_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace launchr {
namespace {

// The last three members are the expected result. The entry count has no expected value of its own
// because a step must leave it alone.
struct StepCase {
  const char* name;
  ListViewRecord before;
  ListKey key;
  ListPaging paging;
  int top;
  int row;
  ListChange change;
};

// Scroll names tell which way the contents move: going up from row 1 lowers the top entry, so the
// lines already shown move down. When neither top nor row changes the answer is kNone, so that
// nothing is drawn.
TEST(ListViewTest, KeysMoveTheViewAsTheTablesSay) {
  constexpr ListPaging kWin = ListPaging::kWindow;
  constexpr ListPaging kMaint = ListPaging::kMaintenance;
  // Window paging moves the top by the 13 visible rows, puts the cursor on row 1 and stops at the
  // last full page: 20 + 13 = 33 is cut to 40 - 13 + 1 = 28. Maintenance paging is uneven: down
  // moves the top by 14 and puts the cursor on the last row, up moves it by 16 and puts the cursor
  // on row 1.
  const std::vector<StepCase> cases{
      {"up inside the window", {5, 3, 40, 13}, ListKey::kUp, kWin, 5, 2, ListChange::kCursor},
      {"up on row 1 scrolls", {5, 1, 40, 13}, ListKey::kUp, kWin, 4, 1, ListChange::kScrollDown},
      {"up on the first entry", {1, 1, 40, 13}, ListKey::kUp, kWin, 1, 1, ListChange::kNone},
      {"down inside the window", {1, 1, 40, 13}, ListKey::kDown, kWin, 1, 2, ListChange::kCursor},
      {"down below the last row scrolls",
       {1, 13, 40, 13},
       ListKey::kDown,
       kWin,
       2,
       13,
       ListChange::kScrollUp},
      {"down on the last entry", {28, 13, 40, 13}, ListKey::kDown, kWin, 28, 13, ListChange::kNone},
      {"down in a short list stops at its end",
       {1, 3, 3, 13},
       ListKey::kDown,
       kWin,
       1,
       3,
       ListChange::kNone},
      {"page up a window", {20, 5, 40, 13}, ListKey::kPageUp, kWin, 7, 1, ListChange::kRedraw},
      {"page up stops at 1", {5, 5, 40, 13}, ListKey::kPageUp, kWin, 1, 1, ListChange::kRedraw},
      {"page up at the top", {1, 5, 40, 13}, ListKey::kPageUp, kWin, 1, 5, ListChange::kNone},
      {"page down a window", {1, 4, 40, 13}, ListKey::kPageDown, kWin, 14, 1, ListChange::kRedraw},
      {"page down keeps the last page full",
       {20, 4, 40, 13},
       ListKey::kPageDown,
       kWin,
       28,
       1,
       ListChange::kRedraw},
      {"page down with the end shown",
       {30, 4, 40, 13},
       ListKey::kPageDown,
       kWin,
       30,
       4,
       ListChange::kNone},
      {"home", {20, 4, 40, 13}, ListKey::kHome, kWin, 1, 1, ListChange::kRedraw},
      {"end of five", {1, 1, 5, 13}, ListKey::kEnd, kWin, 1, 5, ListChange::kCursor},
      {"end of forty", {1, 1, 40, 13}, ListKey::kEnd, kWin, 28, 13, ListChange::kRedraw},
      {"end of nothing", {1, 1, 0, 13}, ListKey::kEnd, kWin, 1, 1, ListChange::kNone},
      // The maintenance list of 100 entries in 14 rows.
      {"page down from entry 1",
       {1, 1, 100, 14},
       ListKey::kPageDown,
       kMaint,
       15,
       14,
       ListChange::kRedraw},
      {"page up from entry 28",
       {15, 14, 100, 14},
       ListKey::kPageUp,
       kMaint,
       1,
       1,
       ListChange::kRedraw},
      {"page up moves 16 back",
       {40, 1, 100, 14},
       ListKey::kPageUp,
       kMaint,
       24,
       1,
       ListChange::kRedraw},
      {"page down stops at 100",
       {80, 3, 100, 14},
       ListKey::kPageDown,
       kMaint,
       87,
       14,
       ListChange::kRedraw},
      {"page down on entry 100",
       {87, 14, 100, 14},
       ListKey::kPageDown,
       kMaint,
       87,
       14,
       ListChange::kNone},
      {"page up on entry 1", {1, 1, 100, 14}, ListKey::kPageUp, kMaint, 1, 1, ListChange::kNone},
  };
  for (const StepCase& c : cases) {
    const ListStepRecord step = StepListView(c.before, c.key, c.paging);
    EXPECT_EQ(step.view.top, c.top) << c.name;
    EXPECT_EQ(step.view.row, c.row) << c.name;
    EXPECT_EQ(step.change, c.change) << c.name;
    EXPECT_EQ(step.view.count, c.before.count) << c.name;
  }
}

// Unlike paging, a jump may pass the last full page: entry 33 comes to the top although only 8 of
// the 13 rows are then filled. Paging down must cope with such a view, as the case that starts at
// top 30 shows.
TEST(ListViewTest, JumpShowsTheEntryOnRowOne) {
  const ListStepRecord step = JumpListView({1, 4, 40, 13}, 33);
  EXPECT_EQ(step.view.top, 33);
  EXPECT_EQ(step.view.row, 1);
  EXPECT_EQ(ListCurrent(step.view), 33);
  EXPECT_EQ(step.change, ListChange::kRedraw);
  // The entry is already current on row 1, so there is nothing to redraw.
  EXPECT_EQ(JumpListView({33, 1, 40, 13}, 33).change, ListChange::kNone);
}

}  // namespace
}  // namespace launchr
