// Clicks on forms: a push button of the group shown stands for its key, a click on an input field
// asks for the focus there; the pointer shows while the form waits.
#include "launchr/forms/form_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/pc_waits.h"
#include "platform/bios/mouse.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace launchr {
namespace {

// A push button line: key code or scan code, its group, its caption in brackets.
std::string ButtonLine(int row, int column, int code, int scan, int group,
                       const std::string& caption) {
  return "2" + Columns(row, 2) + Columns(column, 2) + " 0 7" + Columns(code, 3) + Columns(scan, 3) +
         " 10 10  00" + Columns(group, 3) + "0N0000000" + caption;
}

// The middle of a text cell, in pixels.
int CellMidX(int column) {
  return (column - 1) * 8 + 4;
}
int CellMidY(int row) {
  return 40 + (row - 1) * 16 + 8;
}

class FormMouseTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    ShowScreenHeader(HeaderOf(3, 5, 12, 60, 0, 15, 0, 0, 0, ""), kFieldEntries);
    FieldSpec check = InputField(6, 10, 2, 1);
    check.kind = 'C';
    FieldLine[1] = FieldLineOf(InputField(5, 10, 10, 20));
    FieldLine[2] = FieldLineOf(check);
    FieldLine[3] = FieldLineOf(InputField(7, 10, 30, 4));  // drawn 4 wide: its length
    FieldLine[4] = ButtonLine(9, 10, 0, 68, 1, "[F10-SAVE]");
    FieldLine[5] = ButtonLine(9, 30, 27, 0, 1, "[ESC-CANCEL]");
    FieldLine[6] = ButtonLine(9, 50, 89, 0, 2, "[Yes]");  // another group: not shown
    FormState.FirstInput = 1;
    FormState.LastInput = 3;
    FormState.FieldCount = 6;
    ShowButtonGroup(1);
  }
  void TearDown() override {
    if (clicker_.joinable()) clicker_.join();
    MouseAvailable = false;
    FormsTest::TearDown();
  }
  // A driver with the pointer kept on the screen, hidden as the main menu leaves it around a form.
  static void StartMouse() {
    platform::TestSetMousePresent(true);
    MouseAvailable = true;
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    platform::MouseInterrupt(ax, bx, cx, dx);
    ax = 7, cx = 0, dx = 639;
    platform::MouseInterrupt(ax, bx, cx, dx);
    ax = 8, cx = 0, dx = 479;
    platform::MouseInterrupt(ax, bx, cx, dx);
  }
  static int ShowCounter() { return platform::Pc().mouse.show_counter.load(); }
  // Once the form shows the pointer, the left button goes down on one cell and, once the form has
  // read it, comes up on another; once the form has read that too (or has ended), `then` is typed
  // (a safety net that ends a wait).
  void ClickLater(int down_row, int down_column, int up_row, int up_column, std::string then) {
    clicker_ = std::thread([=, this] {
      pointer_shown_ = platform::TestWaitFor([] { return ShowCounter() == 0; });
      platform::TestSetMouse(CellMidX(down_column), CellMidY(down_row), 1);
      launchr_test::MouseStatusAsked(launchr_test::kLeftButton);
      platform::TestSetMouse(CellMidX(up_column), CellMidY(up_row), 0);
      launchr_test::MouseStatusAsked(launchr_test::kRightButton, [] { return ShowCounter() != 0; });
      platform::TestPushKey(static_cast<uint8_t>(then[0]), 0);
    });
  }
  std::thread clicker_;
  std::atomic<bool> pointer_shown_{false};
};

TEST_F(FormMouseTest, ACellStandsForTheButtonOrFieldOnIt) {
  struct Case {
    int row, column;
    std::string key;
  };
  const Case cases[] = {
      {.row = 9, .column = 10, .key = kF10Key},      // first cell of F10-SAVE
      {.row = 9, .column = 19, .key = kF10Key},      // its last cell
      {.row = 9, .column = 20, .key = ""},           // just past it
      {.row = 9, .column = 41, .key = kEscKey},      // ESC-CANCEL
      {.row = 9, .column = 52, .key = ""},           // a button of a group not shown
      {.row = 8, .column = 12, .key = ""},           // above a button
      {.row = 5, .column = 10, .key = FocusKey(1)},  // the first field, first and last cells
      {.row = 5, .column = 19, .key = FocusKey(1)}, {.row = 5, .column = 20, .key = ""},
      {.row = 6, .column = 11, .key = FocusKey(2)},  // the check box
      {.row = 7, .column = 13, .key = FocusKey(3)},  // a field drawn as wide as its length
      {.row = 7, .column = 14, .key = ""},          {.row = 0, .column = 0, .key = ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClickKeyAt(c.row, c.column), c.key) << c.row << "," << c.column;
  }
}

TEST_F(FormMouseTest, NextFieldGivesTheClickedFieldTheFocusWhereTheMaskOpensIt) {
  struct Case {
    int field;
    std::string mask;
    int focus;
  };
  const Case cases[] = {
      {.field = 3, .mask = "XXX", .focus = 3},
      {.field = 2, .mask = "X X", .focus = 1},  // closed: the focus stays
      {.field = 9, .mask = "XXX", .focus = 1},  // no input field of this form
  };
  for (const Case& c : cases) {
    int index = 1;
    NextField(index, FocusKey(c.field), c.mask);
    EXPECT_EQ(index, c.focus) << c.field << " " << c.mask;
  }
  EXPECT_EQ(FocusKeyField(FocusKey(3)), 3);
  EXPECT_EQ(FocusKeyField(kF10Key), 0);
  EXPECT_EQ(FocusKeyField("abc"), 0);
}

TEST_F(FormMouseTest, AClickOnAButtonIsItsKeyAndThePointerShowsMeanwhile) {
  StartMouse();
  const int before = ShowCounter();
  ASSERT_LT(before, 0);
  ClickLater(9, 12, 9, 15, "x");
  std::string key;
  RunForm(0, key, 0);
  EXPECT_EQ(key, kF10Key);
  EXPECT_TRUE(pointer_shown_) << "the pointer shows while the form waits";
  EXPECT_EQ(ShowCounter(), before) << "and is hidden again as it was";
  clicker_.join();
  platform::KeyboardDiscard();
}

// Only the outermost form waiting shows the pointer, so a form one test left waiting would keep
// the pointer of every form of the tests after it off the screen; ResetFormEngine forgets it.
TEST_F(FormMouseTest, AFormLeftWaitingByAnEarlierTestHidesNoPointerAfterTheReset) {
  StartMouse();
  FormPointerOn();  // and never off
  TearDown();
  SetUp();  // the next test: ResetFormEngine with a fresh PC
  StartMouse();
  ClickLater(9, 12, 9, 15, "x");
  std::string key;
  RunForm(0, key, 0);
  EXPECT_EQ(key, kF10Key);
  EXPECT_TRUE(pointer_shown_) << "the pointer shows while the form waits";
  clicker_.join();
  platform::KeyboardDiscard();
}

TEST_F(FormMouseTest, AButtonLetGoElsewhereIsNoClickAndAFieldClickMovesTheFocus) {
  StartMouse();
  // Pressed on F10-SAVE, let go beside it: nothing; the key typed afterwards ends the wait.
  ClickLater(9, 12, 8, 12, "x");
  std::string key;
  RunForm(0, key, 0);
  EXPECT_EQ(key, "x");
  clicker_.join();
  // A click on the third field ends the first field's turn with the focus key.
  ClickLater(7, 11, 7, 12, "y");
  RunForm(1, key, 0);
  EXPECT_EQ(key, FocusKey(3));
  clicker_.join();
  platform::KeyboardDiscard();
}

}  // namespace
}  // namespace launchr
