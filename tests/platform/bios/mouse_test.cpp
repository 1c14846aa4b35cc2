// The interrupt 33h mouse driver: each function as a table of register cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/bios/mouse.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace platform {
namespace {

struct Registers {
  uint16_t ax{0}, bx{0}, cx{0}, dx{0};
};

Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r{ax, bx, cx, dx};
  MouseInterrupt(r.ax, r.bx, r.cx, r.dx);
  return r;
}

uint16_t U(int value) {
  return static_cast<uint16_t>(value);
}

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPc(); }
};

TEST_F(MouseTest, ResetAnswersAndRestoresTheDriverState) {
  EXPECT_TRUE(MouseDriverInstalled());
  // Spoil everything reset restores.
  Call(7, 0, 100, 200);
  Call(8, 0, 50, 60);
  Call(1);
  Call(4, 0, 150, 55);
  const Registers r = Call(0, 7, 8, 9);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  const MouseState& mouse = Pc().mouse;
  EXPECT_EQ(mouse.show_counter.load(), -1);
  EXPECT_EQ(mouse.x.load(), 320);
  EXPECT_EQ(mouse.y.load(), 240);
  EXPECT_EQ(mouse.min_x.load(), 0);
  EXPECT_EQ(mouse.max_x.load(), 639);
  EXPECT_EQ(mouse.min_y.load(), 0);
  EXPECT_EQ(mouse.max_y.load(), 479);
  // After a reset the whole screen is reachable again.
  Call(4, 0, 639, 479);
  const Registers status = Call(3);
  EXPECT_EQ(status.cx, 639);
  EXPECT_EQ(status.dx, 479);
}

TEST_F(MouseTest, WithoutADriverNothingAnswers) {
  TestSetMousePresent(false);
  EXPECT_FALSE(MouseDriverInstalled());
  const int16_t x_before = Pc().mouse.x.load();
  for (uint16_t function : {0, 1, 2, 3, 4, 7, 8, 9}) {
    const Registers r = Call(function, 11, 22, 33);
    EXPECT_EQ(r.ax, function) << "function " << function;
    EXPECT_EQ(r.bx, 11) << "function " << function;
    EXPECT_EQ(r.cx, 22) << "function " << function;
    EXPECT_EQ(r.dx, 33) << "function " << function;
  }
  EXPECT_EQ(Pc().mouse.x.load(), x_before);
  EXPECT_EQ(Pc().mouse.show_counter.load(), -1);
}

TEST_F(MouseTest, ShowAndHideAreCounted) {
  // Each step: the function called and the counter after it. Show never lifts it above 0.
  struct Step {
    uint16_t function;
    int counter;
  };
  const std::vector<Step> steps = {
      {1, 0}, {1, 0}, {2, -1}, {2, -2}, {2, -3}, {1, -2}, {1, -1}, {1, 0}, {2, -1}, {0, -1},
  };
  Call(0);
  for (size_t i = 0; i < steps.size(); ++i) {
    Call(steps[i].function);
    EXPECT_EQ(Pc().mouse.show_counter.load(), steps[i].counter) << "step " << i;
  }
  // A hide far below any show never wraps round to visible.
  Pc().mouse.show_counter.store(INT16_MIN + 1);
  Call(2);
  Call(2);
  EXPECT_EQ(Pc().mouse.show_counter.load(), INT16_MIN);
}

TEST_F(MouseTest, StatusReportsButtonsAndPosition) {
  struct Case {
    int x, y;
    uint16_t buttons;
  };
  const std::vector<Case> cases = {
      {.x = 0, .y = 0, .buttons = 0},    {.x = 632, .y = 424, .buttons = 1},
      {.x = 0, .y = 40, .buttons = 2},   {.x = 639, .y = 479, .buttons = 3},
      {.x = 17, .y = 300, .buttons = 0},
  };
  for (const Case& c : cases) {
    TestSetMouse(c.x, c.y, c.buttons);
    const Registers r = Call(3, 0xAAAA, 0xBBBB, 0xCCCC);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.bx, c.buttons) << c.x << "," << c.y;
    EXPECT_EQ(r.cx, c.x);
    EXPECT_EQ(r.dx, c.y);
  }
}

// A press stays pressed to the driver until a program has asked once: a quick click between two
// polls is one click, and only one.
TEST_F(MouseTest, APressIsKeptUntilAProgramHasSeenIt) {
  MouseState& mouse = Pc().mouse;
  // held buttons set in turn (-1: a status call) -> the buttons each status call reports
  struct Case {
    const char* what;
    std::vector<int> steps;
    std::vector<uint16_t> reported;
  };
  const std::vector<Case> cases = {
      {.what = "a click between two polls", .steps = {1, 0, -1, -1}, .reported = {1, 0}},
      {.what = "a press held over polls", .steps = {1, -1, -1, 0, -1}, .reported = {1, 1, 0}},
      {.what = "left clicked while right is held",
       .steps = {2, 3, 2, -1, -1, 0, -1},
       .reported = {3, 2, 0}},
      {.what = "two clicks between polls are one",
       .steps = {1, 0, 1, 0, -1, -1},
       .reported = {1, 0}},
      {.what = "a release alone reports nothing", .steps = {0, -1}, .reported = {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestResetPc();
    Call(0);
    std::vector<uint16_t> reported;
    for (int step : c.steps) {
      if (step < 0) {
        reported.push_back(Call(3).bx);
      } else {
        MouseSetButtons(mouse, static_cast<uint16_t>(step));
      }
    }
    EXPECT_EQ(reported, c.reported);
  }
  MouseSetButtons(mouse, 1);
  MouseSetButtons(mouse, 0);
  Call(0);  // a reset forgets a press nobody saw
  EXPECT_EQ(Call(3).bx, 0);
}

TEST_F(MouseTest, SetPositionIsClampedIntoTheLimits) {
  struct Case {
    std::string name;
    int min_x, max_x, min_y, max_y;  // limits set with functions 7 and 8
    int x, y;                        // asked with function 4
    int got_x, got_y;                // reported by function 3
  };
  const std::vector<Case> cases = {
      {.name = "inside",
       .min_x = 0,
       .max_x = 639,
       .min_y = 0,
       .max_y = 479,
       .x = 100,
       .y = 200,
       .got_x = 100,
       .got_y = 200},
      {.name = "start-up limits, bottom left",
       .min_x = 0,
       .max_x = 632,
       .min_y = 40,
       .max_y = 424,
       .x = 1,
       .y = 480,
       .got_x = 1,
       .got_y = 424},
      {.name = "beyond the right and top",
       .min_x = 0,
       .max_x = 632,
       .min_y = 40,
       .max_y = 424,
       .x = 700,
       .y = 0,
       .got_x = 632,
       .got_y = 40},
      {.name = "negative",
       .min_x = 0,
       .max_x = 639,
       .min_y = 0,
       .max_y = 479,
       .x = -5,
       .y = -300,
       .got_x = 0,
       .got_y = 0},
      {.name = "large unsigned is negative",
       .min_x = 0,
       .max_x = 639,
       .min_y = 0,
       .max_y = 479,
       .x = 0xFFF0,
       .y = 0x8000,
       .got_x = 0,
       .got_y = 0},
      {.name = "on the edges",
       .min_x = 8,
       .max_x = 16,
       .min_y = 8,
       .max_y = 16,
       .x = 8,
       .y = 16,
       .got_x = 8,
       .got_y = 16},
      {.name = "reversed limits",
       .min_x = 632,
       .max_x = 0,
       .min_y = 424,
       .max_y = 40,
       .x = 1,
       .y = 480,
       .got_x = 1,
       .got_y = 424},
      {.name = "single point",
       .min_x = 300,
       .max_x = 300,
       .min_y = 200,
       .max_y = 200,
       .x = 0,
       .y = 479,
       .got_x = 300,
       .got_y = 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Call(0);
    Call(7, 0, U(c.min_x), U(c.max_x));
    Call(8, 0, U(c.min_y), U(c.max_y));
    Call(4, 0, U(c.x), U(c.y));
    const Registers r = Call(3);
    EXPECT_EQ(static_cast<int16_t>(r.cx), c.got_x);
    EXPECT_EQ(static_cast<int16_t>(r.dx), c.got_y);
  }
}

TEST_F(MouseTest, NewLimitsPullThePointerInAndKeepItThere) {
  Call(0);  // pointer at 320, 240
  Call(7, 0, 0, 200);
  EXPECT_EQ(Call(3).cx, 200);
  Call(8, 0, 300, 100);  // given reversed: 100..300
  EXPECT_EQ(Pc().mouse.min_y.load(), 100);
  EXPECT_EQ(Pc().mouse.max_y.load(), 300);
  EXPECT_EQ(Call(3).dx, 240);
  Call(8, 0, 400, 450);
  EXPECT_EQ(Call(3).dx, 400);
  // Hardware movement stays inside them too.
  TestSetMouse(639, 0, 0);
  const Registers r = Call(3);
  EXPECT_EQ(r.cx, 200);
  EXPECT_EQ(r.dx, 400);
}

TEST_F(MouseTest, AHardwareMoveTakesLimitsInEitherOrderFromTheBlock) {
  struct Case {
    std::string name;
    int16_t min_x, max_x, min_y, max_y;  // as they stand in the shared block
    int x, y;                            // where the hardware moves the pointer
    int got_x, got_y;
  };
  const std::vector<Case> cases = {
      {.name = "in order, inside",
       .min_x = 10,
       .max_x = 100,
       .min_y = 20,
       .max_y = 200,
       .x = 50,
       .y = 60,
       .got_x = 50,
       .got_y = 60},
      {.name = "in order, beyond both",
       .min_x = 10,
       .max_x = 100,
       .min_y = 20,
       .max_y = 200,
       .x = 500,
       .y = -5,
       .got_x = 100,
       .got_y = 20},
      {.name = "swapped, inside",
       .min_x = 100,
       .max_x = 10,
       .min_y = 200,
       .max_y = 20,
       .x = 50,
       .y = 60,
       .got_x = 50,
       .got_y = 60},
      {.name = "swapped, below both",
       .min_x = 100,
       .max_x = 10,
       .min_y = 200,
       .max_y = 20,
       .x = -50,
       .y = 0,
       .got_x = 10,
       .got_y = 20},
      {.name = "swapped, beyond both",
       .min_x = 100,
       .max_x = 10,
       .min_y = 200,
       .max_y = 20,
       .x = 700,
       .y = 479,
       .got_x = 100,
       .got_y = 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseState& mouse = Pc().mouse;
    mouse.min_x.store(c.min_x);
    mouse.max_x.store(c.max_x);
    mouse.min_y.store(c.min_y);
    mouse.max_y.store(c.max_y);
    MouseMoveTo(mouse, c.x, c.y);
    EXPECT_EQ(mouse.x.load(), c.got_x);
    EXPECT_EQ(mouse.y.load(), c.got_y);
  }
}

// Every step that moves the pointer or changes the buttons, and only such a step, moves the
// change count on.
TEST_F(MouseTest, EachRealChangeMovesTheChangeCountOn) {
  struct Case {
    std::string name;
    void (*step)();
    bool changes;
  };
  const std::vector<Case> cases = {
      {"hardware move", [] { MouseMoveTo(Pc().mouse, 100, 50); }, true},
      {"hardware move to where it is", [] { MouseMoveTo(Pc().mouse, 320, 240); }, false},
      {"move held at the limit", [] { MouseMoveTo(Pc().mouse, 900, 240); }, true},
      {"button pressed", [] { MouseSetButtons(Pc().mouse, 1); }, true},
      {"no button changed", [] { MouseSetButtons(Pc().mouse, 0); }, false},
      {"position set by a program", [] { Call(4, 0, 10, 20); }, true},
      {"reset when centred", [] { Call(0); }, false},
      {"limits that pull the pointer in", [] { Call(7, 0, 400, 500); }, true},
      {"limits it is already inside", [] { Call(8, 0, 0, 479); }, false},
      {"status asked", [] { Call(3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Call(0);  // centred, inside the whole screen
    MouseSetButtons(Pc().mouse, 0);
    const uint32_t before = Pc().mouse.changes.load();
    c.step();
    EXPECT_EQ(Pc().mouse.changes.load() != before, c.changes);
  }
  Call(4, 0, 5, 5);
  const uint32_t before = Pc().mouse.changes.load();
  Call(0);
  EXPECT_NE(Pc().mouse.changes.load(), before) << "a reset that centres the pointer";
}

// The watcher's descriptor becomes readable on a change made before its thread got going or while
// it slept, and only then; it is counted among the mouse's watchers while it lives.
TEST_F(MouseTest, AChangeWatcherSignalsMovesAndButtons) {
  {
    const std::vector<pid_t> before = TestThreads();
    MouseChangeWatcher watcher;
    ASSERT_GE(watcher.fd(), 0);
    pid_t watching = 0;  // the watcher's thread
    for (const pid_t thread : TestThreads()) {
      if (std::find(before.begin(), before.end(), thread) == before.end()) watching = thread;
    }
    ASSERT_GT(watching, 0);
    EXPECT_EQ(Pc().mouse.watchers.load(), 1u);
    MouseMoveTo(Pc().mouse, 7, 9);  // at once, maybe before the thread runs
    EXPECT_TRUE(TestReadable(watcher.fd(), std::chrono::seconds(5)));
    watcher.Clear();
    const uint32_t moved = Pc().mouse.changes.load();
    MouseMoveTo(Pc().mouse, 7, 9);  // no move
    EXPECT_EQ(Pc().mouse.changes.load(), moved);
    // A change would have woken the watcher's thread, which signals before it sleeps again.
    ASSERT_TRUE(TestWaitUntilAsleep(watching));
    EXPECT_FALSE(TestReadable(watcher.fd()));
    // The buttons change while the watcher's thread sleeps on the count and this one in poll.
    const pid_t test_thread = gettid();
    bool both_asleep = false;
    std::thread hand([&] {
      both_asleep = TestWaitUntilAsleep(watching) && TestWaitUntilAsleep(test_thread);
      MouseSetButtons(Pc().mouse, 2);
    });
    EXPECT_TRUE(TestReadable(watcher.fd(), std::chrono::seconds(5)));
    hand.join();
    EXPECT_TRUE(both_asleep);
    watcher.Clear();
    EXPECT_FALSE(TestReadable(watcher.fd()));
  }
  EXPECT_EQ(Pc().mouse.watchers.load(), 0u);
}

TEST_F(MouseTest, OtherFunctionsChangeNothing) {
  Call(0);
  for (uint16_t function : {5, 6, 9, 10, 11, 0x21, 0xFFFF}) {
    const Registers r = Call(function, 1, 2, 3);
    EXPECT_EQ(r.ax, function);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 2);
    EXPECT_EQ(r.dx, 3);
  }
  const MouseState& mouse = Pc().mouse;
  EXPECT_EQ(mouse.x.load(), 320);
  EXPECT_EQ(mouse.y.load(), 240);
  EXPECT_EQ(mouse.show_counter.load(), -1);
  EXPECT_EQ(mouse.max_x.load(), 639);
}

}  // namespace
}  // namespace platform
