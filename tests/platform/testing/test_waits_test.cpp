/*
 * Exercises the test waits against real events: a child process ending, a file appearing, keyboard
 * and mouse input, a thread blocking, and a picture change. Helper threads or a child cause the
 * events, and pipes held open keep a process or thread blocked until the test lets go. Long limits
 * only bound a failure, while the short ones are meant to run out.
 */
#include "platform/testing/test_waits.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(TestWaits, ExitEndsWithTheProcessAndNotBefore) {
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    // The child must drop its inherited write end, or its own copy would keep the pipe open and
    // the read below would never see end of file.
    close(hold[1]);
    _exit(read(hold[0], &byte, 1) == 0 ? 0 : 1);  // ends once the parent lets go of the pipe
  }
  close(hold[0]);
  EXPECT_FALSE(platform::TestWaitForExit(child, milliseconds(30))) << "still running";
  close(hold[1]);
  EXPECT_TRUE(platform::TestWaitForExit(child, seconds(30)));
  int status = -1;
  // waitpid returns the child's id only while it is unreaped, which shows the wait did not collect
  // it. This call does, so the next wait finds no such process.
  EXPECT_EQ(waitpid(child, &status, WNOHANG), child) << "left for the caller to reap";
  EXPECT_TRUE(platform::TestWaitForExit(child, milliseconds(0))) << "no such process any more";
}

TEST(TestWaits, InFolderLooksAgainAtEachChangeThere) {
  char pattern[] = "/tmp/lnr-waits-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::filesystem::path file = dir / "made.txt";
  std::thread writer([&] { std::ofstream(file) << "done\n"; });
  std::error_code missing;
  EXPECT_TRUE(platform::TestWaitInFolder(
      dir.string(), [&] { return std::filesystem::file_size(file, missing) == 5; }, seconds(30)));
  writer.join();
  int asked = 0;
  EXPECT_FALSE(platform::TestWaitInFolder(
      dir.string(),
      [&] {
        ++asked;
        return false;
      },
      milliseconds(30)));
  EXPECT_EQ(asked, 1) << "nothing changed after the first look";
  std::filesystem::remove_all(dir);
}

TEST(TestWaits, ForInputWakesOnAStoredKeyAndAMouseChange) {
  platform::TestResetPc();
  std::thread typist([] { platform::TestPushKey('k', 0x25); });
  EXPECT_TRUE(
      platform::TestWaitForInput([] { return platform::KeyboardWaiting() == 1; }, seconds(30)));
  typist.join();
  std::thread hand([] { platform::MouseSetButtons(platform::Pc().mouse, 1); });
  EXPECT_TRUE(platform::TestWaitForInput([] { return platform::Pc().mouse.buttons.load() == 1; },
                                         seconds(30)));
  hand.join();
  EXPECT_FALSE(platform::TestWaitForInput([] { return false; }, milliseconds(30)));
}

TEST(TestWaits, ThreadsAndUntilAsleepSeeAThreadBlockedInAWait) {
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  const std::vector<pid_t> before = platform::TestThreads();
  EXPECT_NE(std::find(before.begin(), before.end(), gettid()), before.end());
  std::promise<pid_t> tid;
  std::thread reader([&] {
    tid.set_value(gettid());
    char byte = 0;
    EXPECT_EQ(read(hold[0], &byte, 1), 0);
  });
  // Blocks until the reader has published its id, so the thread is sure to be in the list taken
  // next. It may not have reached its read yet, hence the wait for sleep.
  const pid_t reading = tid.get_future().get();
  const std::vector<pid_t> now = platform::TestThreads();
  EXPECT_EQ(now.size(), before.size() + 1);
  EXPECT_NE(std::find(now.begin(), now.end(), reading), now.end());
  EXPECT_TRUE(platform::TestWaitUntilAsleep(reading, seconds(30)));
  // Closing the only write end makes the blocked read return 0; joining first would hang.
  close(hold[1]);
  reader.join();
  close(hold[0]);
  EXPECT_FALSE(platform::TestWaitUntilAsleep(gettid(), milliseconds(5))) << "this one runs";
}

TEST(TestWaits, WaitForEndsWhenAPictureChangeMakesItTrue) {
  platform::TestResetPc();
  std::atomic<bool> drawn{false};
  std::thread drawer([&] {
    drawn.store(true);
    platform::MarkVideoChanged();
  });
  EXPECT_TRUE(platform::TestWaitFor([&] { return drawn.load(); }, std::chrono::seconds(30)));
  drawer.join();
}

TEST(TestWaits, WaitForSeesWhatThePictureDoesNotShow) {
  std::atomic<bool> written{false};
  std::thread writer([&] { written.store(true); });
  EXPECT_TRUE(platform::TestWaitFor([&] { return written.load(); }, std::chrono::seconds(30)));
  writer.join();
}

TEST(TestWaits, WaitForIsFalseWhenTheLimitPassesFirst) {
  int asked = 0;
  EXPECT_FALSE(platform::TestWaitFor(
      [&] {
        ++asked;
        return false;
      },
      std::chrono::milliseconds(50)));
  // Nothing announces a change here, so the repeated look comes without one.
  EXPECT_GE(asked, 2) << "asked again before giving up";
}

}  // namespace
