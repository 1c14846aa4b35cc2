// A descriptor for a poll set that becomes readable when a child program stops (a SIGSTOP it
// raised itself, say): the child's process descriptor tells only of its end. A thread sleeps in
// waitid on the child, leaving the stop's report for the caller to reap, signals an eventfd, and
// sleeps again only once the caller has taken that stop, so that it never reports one stop twice.
#pragma once

#include <memory>
#include <thread>

namespace platform {

class ChildStopWatcher {
 public:
  // `child_fd` is the child's process descriptor; the watcher keeps a copy of its own.
  explicit ChildStopWatcher(int child_fd);
  ~ChildStopWatcher();
  ChildStopWatcher(const ChildStopWatcher&) = delete;
  ChildStopWatcher& operator=(const ChildStopWatcher&) = delete;

  int fd() const { return fd_; }  // -1 when no watcher could be set up
  // Takes the signal, after the caller has looked at the child (and reaped the stop's report).
  void Clear();
  // The caller has reaped the child (or found it gone): the thread is then sure to end, and the
  // watcher's end waits for it.
  void NoteEnded() { ended_ = true; }

 private:
  struct Shared;
  static void Watch(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared_;
  int fd_{-1};
  bool ended_{false};
  std::thread thread_;
};

}  // namespace platform
