// A descriptor for a poll set that becomes readable when a count in the PC's block moves on: the
// key ring's store count, the mouse's change count. A thread sleeps on the count (a futex shared
// with the PC) and signals an eventfd; it ends with the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace platform {

class CountWatcher {
 public:
  // Watches `count` from the value it has now. `watchers`, when given, is the count's register of
  // sleepers: writers wake sleepers only while it is above zero, so it is raised for the
  // watcher's life.
  explicit CountWatcher(std::atomic<uint32_t>& count, std::atomic<uint32_t>* watchers = nullptr);
  ~CountWatcher();
  CountWatcher(const CountWatcher&) = delete;
  CountWatcher& operator=(const CountWatcher&) = delete;

  int fd() const { return fd_; }  // -1 when no watcher could be set up
  void Clear();                   // takes the signal, after what it tells of has been looked at

 private:
  void Watch(uint32_t seen);

  std::atomic<uint32_t>& count_;
  std::atomic<uint32_t>* watchers_{nullptr};
  int fd_{-1};
  std::atomic<uint32_t> stop_{0};
  std::thread thread_;
};

}  // namespace platform
