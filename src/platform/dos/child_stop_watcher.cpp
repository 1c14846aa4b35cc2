// The stop watcher's thread: a blocking waitid on the child's process descriptor that leaves the
// report in place (WNOWAIT), and a handshake with the caller before the next wait.
#include "platform/dos/child_stop_watcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

namespace platform {

// What the thread and the watcher share; the thread keeps it while it runs, so that a thread left
// to end on its own never uses what is gone.
struct ChildStopWatcher::Shared {
  int child_fd{-1};  // the thread's own copy of the child's process descriptor
  int event_fd{-1};
  std::mutex lock;
  std::condition_variable changed;
  bool taken{false};    // the caller has looked at the child since the last stop was signalled
  bool closing{false};  // the watcher has ended: so does the thread
  ~Shared() {
    if (child_fd >= 0) close(child_fd);
    if (event_fd >= 0) close(event_fd);
  }
};

ChildStopWatcher::ChildStopWatcher(int child_fd) : shared_(std::make_shared<Shared>()) {
  shared_->child_fd = fcntl(child_fd, F_DUPFD_CLOEXEC, 0);
  shared_->event_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (shared_->child_fd < 0 || shared_->event_fd < 0) return;
  // The thread blocks every signal, so that those meant for the process reach the threads that
  // expect them.
  sigset_t all;
  sigset_t old_mask;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old_mask);
  try {
    thread_ = std::thread(Watch, shared_);
    fd_ = shared_->event_fd;
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

ChildStopWatcher::~ChildStopWatcher() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(shared_->lock);
    shared_->closing = true;
  }
  shared_->changed.notify_one();
  // Once the child is reaped the thread's wait fails at once. A thread asleep on a child still
  // there would wake only at its next stop or its end: it is left to end on its own then.
  if (ended_) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void ChildStopWatcher::Clear() {
  uint64_t signals = 0;
  while (read(fd_, &signals, sizeof signals) < 0 && errno == EINTR) {
  }
  {
    const std::lock_guard<std::mutex> hold(shared_->lock);
    shared_->taken = true;
  }
  shared_->changed.notify_one();
}

void ChildStopWatcher::Watch(const std::shared_ptr<Shared>& shared) {
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PIDFD, static_cast<id_t>(shared->child_fd), &info, WSTOPPED | WEXITED | WNOWAIT) !=
        0) {
      if (errno == EINTR) continue;
      return;  // reaped already (ECHILD), or a kernel without this wait
    }
    // The child's end is told by its process descriptor.
    if (info.si_code == CLD_EXITED || info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) {
      return;
    }
    std::unique_lock<std::mutex> hold(shared->lock);
    if (shared->closing) return;
    shared->taken = false;
    const uint64_t one = 1;
    while (write(shared->event_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    // The report stays until the caller reaps it: waiting again before the caller has looked
    // would find the same stop at once.
    shared->changed.wait(hold, [&] { return shared->taken || shared->closing; });
    if (shared->closing) return;
  }
}

}  // namespace platform
