// The stop watcher: a readable descriptor at each stop of a child, once the stop before was taken,
// never at its end, and an end of its own that never waits on a child still running.
#include "platform/dos/child_stop_watcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/testing/test_waits.h"

namespace platform {
namespace {

TEST(ChildStopWatcher, SignalsEachStopOnceTakenAndNeverTheEnd) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    raise(SIGSTOP);
    raise(SIGSTOP);
    _exit(3);
  }
  const int child_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(child_fd, 0);
  {
    ChildStopWatcher stops(child_fd);
    ASSERT_GE(stops.fd(), 0);
    for (int stop = 0; stop < 2; ++stop) {
      ASSERT_TRUE(TestReadable(stops.fd(), std::chrono::seconds(10))) << "stop " << stop;
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
      ASSERT_TRUE(WIFSTOPPED(status)) << "stop " << stop;
      stops.Clear();
      EXPECT_FALSE(TestReadable(stops.fd())) << "stop " << stop;
      kill(pid, SIGCONT);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    EXPECT_FALSE(TestReadable(stops.fd())) << "the end is not a stop";
    stops.NoteEnded();
  }
  close(child_fd);
}

TEST(ChildStopWatcher, EndsAtOnceWhileTheChildStillRuns) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (;;) pause();
  }
  const int child_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(child_fd, 0);
  // Should the watcher's end wait on the child, the child is killed after a bound to release it.
  std::promise<void> ended;
  bool killed = false;
  std::thread guard([&, done = ended.get_future()] {
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      killed = kill(pid, SIGKILL) == 0;
    }
  });
  {
    ChildStopWatcher stops(child_fd);
    EXPECT_GE(stops.fd(), 0);
  }
  ended.set_value();
  guard.join();
  EXPECT_FALSE(killed) << "the watcher's end waited on the running child";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(child_fd);
}

}  // namespace
}  // namespace platform
