// The mouse layer: pixel to text-cell conversion, buttons, limits and the pointer counter, and
// doing nothing at all without a driver.
#include "launchr/shell/mouse.h"

#include <gtest/gtest.h>

#include "launchr/base/shared_state.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace {

using launchr::MouseAvailable;

// Each test starts from a freshly reset PC and shared state, so pointer position, limits and show
// counter never carry over from one test to the next.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TestResetPc();
    launchr::ResetSharedState();
    // The layer goes by this flag rather than asking the driver at each call, so it is set from
    // the driver's answer before the layer is used.
    MouseAvailable = launchr::MousePresent() == 1;
    launchr::MouseReset();
  }
};

// A cell is 8 pixels wide and 16 high, and row 1 starts at y = 40. So x = 519, y = 423 gives
// column 519 / 8 + 1 = 65 and row 383 / 16 + 1 = 24. Above the text the division must round down,
// not toward zero: y = 39 is row 0, and y = 0 is row -2.
TEST_F(MouseTest, PixelsBecomeTextCells) {
  struct Case {
    int x, y, row, column;
  };
  const Case cases[] = {
      {.x = 0, .y = 40, .row = 1, .column = 1},      {.x = 7, .y = 55, .row = 1, .column = 1},
      {.x = 8, .y = 56, .row = 2, .column = 2},      {.x = 632, .y = 424, .row = 25, .column = 80},
      {.x = 639, .y = 439, .row = 25, .column = 80}, {.x = 160, .y = 104, .row = 5, .column = 21},
      {.x = 0, .y = 39, .row = 0, .column = 1},      {.x = 0, .y = 0, .row = -2, .column = 1},
      {.x = 519, .y = 423, .row = 24, .column = 65},
  };
  for (const Case& c : cases) {
    const launchr::MouseCell cell = launchr::MouseCellOf(c.x, c.y);
    EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
  }
}

// Bit 0 of the buttons is the left one and bit 1 the right; a pressed button is reported as -1,
// not 1.
TEST_F(MouseTest, StatusReportsCellAndButtons) {
  struct Case {
    int x, y;
    uint16_t buttons;
    int row, column, left, right;
  };
  const Case cases[] = {
      {.x = 632, .y = 424, .buttons = 0, .row = 25, .column = 80, .left = 0, .right = 0},
      {.x = 0, .y = 40, .buttons = 1, .row = 1, .column = 1, .left = -1, .right = 0},
      {.x = 100, .y = 200, .buttons = 2, .row = 11, .column = 13, .left = 0, .right = -1},
      {.x = 100, .y = 200, .buttons = 3, .row = 11, .column = 13, .left = -1, .right = -1},
  };
  for (const Case& c : cases) {
    platform::TestSetMouse(c.x, c.y, c.buttons);
    // No case expects 99, so a result that MouseStatus failed to write would show.
    int row = 99, column = 99, left = 99, right = 99;
    launchr::MouseStatus(row, column, left, right);
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(column, c.column) << c.x << "," << c.y;
    EXPECT_EQ(left, c.left) << c.buttons;
    EXPECT_EQ(right, c.right) << c.buttons;
  }
}

TEST_F(MouseTest, LimitsOfTheMainScreenClampThePointer) {
  launchr::MouseLimits(1, 1, 25, 80);
  const platform::MouseState& mouse = platform::Pc().mouse;
  EXPECT_EQ(mouse.min_x.load(), 0);
  // Limits are given in cells and become the top left pixel of each: column 80 gives 79 * 8 = 632,
  // row 25 gives 40 + 24 * 16 = 424.
  EXPECT_EQ(mouse.max_x.load(), 632);
  EXPECT_EQ(mouse.min_y.load(), 40);
  EXPECT_EQ(mouse.max_y.load(), 424);
  // Only y lies outside the limits: 480 is pulled back to 424, while x stays at 1.
  launchr::MouseSetPos(1, 480);
  int row = 0, column = 0, left = 0, right = 0;
  launchr::MouseStatus(row, column, left, right);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(mouse.x.load(), 1);
  EXPECT_EQ(mouse.y.load(), 424);
}

// The pointer shows at 0 and is hidden below it, so two hides need two shows.
TEST_F(MouseTest, ShowsAndHidesArePairedThroughTheDriverCounter) {
  const platform::MouseState& mouse = platform::Pc().mouse;
  EXPECT_EQ(mouse.show_counter.load(), -1);  // hidden after a reset
  launchr::MouseShow();
  EXPECT_EQ(mouse.show_counter.load(), 0);
  launchr::MouseHide();
  launchr::MouseHide();
  EXPECT_EQ(mouse.show_counter.load(), -2);
  launchr::MouseShow();
  launchr::MouseShow();
  EXPECT_EQ(mouse.show_counter.load(), 0);
}

TEST_F(MouseTest, CallPassesRegistersBothWays) {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  // Function 0 resets the driver, which answers 0xFFFF in ax and the number of buttons in bx.
  launchr::MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, 0xFFFF);
  EXPECT_EQ(bx, 2);
  platform::TestSetMouse(300, 200, 1);
  // Function 3 returns the buttons in bx and the raw pixel position in cx and dx, not cells.
  ax = 3;
  launchr::MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 300);
  EXPECT_EQ(dx, 200);
}

TEST_F(MouseTest, WithoutADriverNothingHappensAndStatusKeepsItsResults) {
  platform::TestSetMousePresent(false);
  EXPECT_EQ(launchr::MousePresent(), 0);
  MouseAvailable = launchr::MousePresent() == 1;
  const platform::MouseState& mouse = platform::Pc().mouse;
  const int16_t counter = mouse.show_counter.load();
  launchr::MouseShow();
  launchr::MouseLimits(1, 1, 25, 80);
  EXPECT_EQ(mouse.show_counter.load(), counter);
  // The limit keeps its value from before the call; row 25 would have made it 424.
  EXPECT_EQ(mouse.max_y.load(), 479);
  platform::TestSetMouse(100, 200, 3);
  int row = 0, column = 0, left = 0, right = 0;
  launchr::MouseStatus(row, column, left, right);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
}

TEST_F(MouseTest, AvailableFlagAloneSilencesTheLayer) {
  // A driver is there, but the main screen found none: the layer does not touch it.
  MouseAvailable = false;
  platform::TestSetMouse(100, 200, 1);
  // With the flag set, the status would be row 11, column 13, left -1 and right 0, so a 7 left
  // standing proves the early return.
  int row = 7, column = 7, left = 7, right = 7;
  launchr::MouseStatus(row, column, left, right);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(left, 7);
}

}  // namespace
