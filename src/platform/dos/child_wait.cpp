/*
 * Runs the wait for a child as a loop of sleep, look and feed. SleepAndServe polls the descriptors
 * and moves terminal traffic, Look reaps the child's state without blocking, and FeedTerminal
 * passes keys and mouse on once the attach grace is over. The look follows every wake-up, whatever
 * its cause, so a timeout or an interrupted poll needs no handling of its own. The watchers that
 * FeedTerminal creates join the poll set on the next round.
 */
#include "platform/dos/child_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/pc.h"

namespace platform {
namespace {

// Only where the kernel gives no process descriptor (or no stop, key or mouse watcher could be set
// up): how often the wait looks at the child, the keys and the mouse.
constexpr int kNoPidfdPollMs = 5;

}  // namespace

ChildWait::ChildWait(pid_t pid, TerminalConsole& console, uint32_t attaches,
                     std::chrono::steady_clock::time_point started)
    : pid_(pid),
      child_fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))),
      console_(console),
      attaches_(attaches),
      started_(started) {
  if (child_fd_ >= 0) stops_ = std::make_unique<ChildStopWatcher>(child_fd_);
}

ChildWait::~ChildWait() {
  // The stop watcher polls its own duplicate, so closing this one does not disturb its thread.
  if (child_fd_ >= 0) close(child_fd_);
}

int ChildWait::Wait() {
  int status = 0;
  for (;;) {
    SleepAndServe();
    const ChildState state = Look(status);
    // Must follow Look: Clear lets the watcher's thread wait again, and it would find the same
    // stop if that were not yet reaped.
    if (stop_signalled_) {
      stops_->Clear();  // the look above has taken the stop
      stop_signalled_ = false;
    }
    if (state == ChildState::kEnded) {
      if (stops_) stops_->NoteEnded();
      return status;
    }
    if (state == ChildState::kRunning) FeedTerminal();
  }
}

void ChildWait::SleepAndServe() {
  pollfd ready[6] = {};
  int count = 0;
  int stop_slot = -1;
  int output_slot = -1;
  int room_slot = -1;
  int keys_slot = -1;
  int mouse_slot = -1;
  if (child_fd_ >= 0) ready[count++] = pollfd{child_fd_, POLLIN, 0};
  if (stops_ && stops_->fd() >= 0) {
    stop_slot = count;
    ready[count++] = pollfd{stops_->fd(), POLLIN, 0};
  }
  if (terminal_open_) {
    output_slot = count;
    ready[count++] = pollfd{console_.OutputFd(), POLLIN, 0};
    // Asked for only while bytes are held back, since a writable terminal would otherwise end each
    // poll at once.
    if (console_.HasBytesForProgram()) {
      room_slot = count;
      ready[count++] = pollfd{console_.fd(), POLLOUT, 0};
    }
  }
  if (keys_ && keys_->fd() >= 0) {
    keys_slot = count;
    ready[count++] = pollfd{keys_->fd(), POLLIN, 0};
  }
  if (mouse_ && mouse_->fd() >= 0) {
    mouse_slot = count;
    ready[count++] = pollfd{mouse_->fd(), POLLIN, 0};
  }
  const int wait_ms = SleepBoundMs(keys_slot >= 0, mouse_slot >= 0);
  if (poll(ready, static_cast<nfds_t>(count), wait_ms) <= 0) return;
  if (stop_slot >= 0 && ready[stop_slot].revents != 0) stop_signalled_ = true;
  if ((output_slot >= 0 && ready[output_slot].revents != 0) ||
      (room_slot >= 0 && ready[room_slot].revents != 0)) {
    // Once this turns false the terminal leaves the poll set, and the loop goes on for the child
    // alone.
    terminal_open_ = console_.Read();
  }
  if (keys_slot >= 0 && ready[keys_slot].revents != 0) keys_->Clear();
  if (mouse_slot >= 0 && ready[mouse_slot].revents != 0) mouse_->Clear();
}

int ChildWait::SleepBoundMs(bool keys_watched, bool mouse_watched) const {
  const auto since_start = std::chrono::steady_clock::now() - started_;
  const bool feeding = !attached_ && since_start >= kAttachGrace;
  const bool unwatched = feeding && (!keys_watched || (mouse_ && !mouse_watched));
  const bool child_watched = child_fd_ >= 0 && stops_ && stops_->fd() >= 0;
  // With the child watched, 120 ms after the start this gives -1, which the grace below bounds to
  // 180 ms; without a watcher it stays at 5. Rounding up keeps a remainder of 0.4 ms from becoming
  // a zero timeout that spins.
  int wait_ms = child_watched && !unwatched ? -1 : kNoPidfdPollMs;
  if (!attached_ && since_start < kAttachGrace) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(kAttachGrace - since_start).count();
    wait_ms = wait_ms < 0 ? static_cast<int>(left) : std::min(wait_ms, static_cast<int>(left));
  }
  return wait_ms;
}

ChildWait::ChildState ChildWait::Look(int& status) {
  const pid_t done = waitpid(pid_, &status, WNOHANG | WUNTRACED);
  if (done == pid_ && WIFSTOPPED(status)) {
    kill(pid_, SIGCONT);
    return ChildState::kResumed;
  }
  return done == pid_ || (done < 0 && errno == ECHILD) ? ChildState::kEnded : ChildState::kRunning;
}

void ChildWait::FeedTerminal() {
  if (attached_) return;
  // Any move of the count since before the start is taken as the child attaching, and attached_
  // then stays set for the rest of the wait.
  attached_ = Pc().machine.attach_count.load(std::memory_order_acquire) != attaches_;
  if (attached_) {
    keys_.reset();  // the program reads the ring and the mouse itself
    mouse_.reset();
    return;
  }
  if (std::chrono::steady_clock::now() - started_ < kAttachGrace) return;
  if (!keys_) keys_ = std::make_unique<KeyStoreWatcher>();
  // Watched from before the mouse is looked at, so that no change after the look is missed.
  if (!console_.WantsMouse()) {
    mouse_.reset();
  } else if (!mouse_) {
    mouse_ = std::make_unique<MouseChangeWatcher>();
  }
  console_.SendKeys();
  console_.SendMouse();
}

}  // namespace platform
