/*
 * Checks that TestWaitFor returns true once its condition holds, whether or not the change was
 * announced with MarkVideoChanged, and false when the limit passes first. The fixture resets the
 * PC before each test.
 */
#include "platform/testing/test_pc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/bios/vga.h"

namespace {

class TestPcTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TestResetPc(); }
};

TEST_F(TestPcTest, WaitForEndsWhenAPictureChangeMakesItTrue) {
  std::atomic<bool> drawn{false};
  std::thread drawer([&] {
    // The flag is stored before the change is announced, so a waiter woken by the announcement
    // already finds it true.
    drawn.store(true);
    platform::MarkVideoChanged();
  });
  EXPECT_TRUE(platform::TestWaitFor([&] { return drawn.load(); }, std::chrono::seconds(30)));
  drawer.join();
}

TEST_F(TestPcTest, WaitForSeesWhatThePictureDoesNotShow) {
  std::atomic<bool> written{false};
  std::thread writer([&] { written.store(true); });
  EXPECT_TRUE(platform::TestWaitFor([&] { return written.load(); }, std::chrono::seconds(30)));
  writer.join();
}

TEST_F(TestPcTest, WaitForIsFalseWhenTheLimitPassesFirst) {
  int asked = 0;
  EXPECT_FALSE(platform::TestWaitFor(
      [&] {
        ++asked;
        return false;
      },
      std::chrono::milliseconds(50)));
  EXPECT_GE(asked, 2) << "asked again before giving up";
}

}  // namespace
