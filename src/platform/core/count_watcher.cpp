// The count watcher's thread: a vectored futex wait on the shared count and its own stop word.
#include "platform/core/count_watcher.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

uint32_t* FutexWord(std::atomic<uint32_t>& word) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return reinterpret_cast<uint32_t*>(&word);
}

}  // namespace

CountWatcher::CountWatcher(std::atomic<uint32_t>& count, std::atomic<uint32_t>* watchers)
    : count_(count), watchers_(watchers) {
  fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd_ < 0) return;
  // Registered before the count is read, so that a writer either sees the registration and wakes
  // the thread or has moved the count on before it was read.
  if (watchers_ != nullptr) watchers_->fetch_add(1, std::memory_order_seq_cst);
  // The count is taken here, before the caller looks at what it counts, so that a change from now
  // on is signalled even if the thread starts late.
  const uint32_t seen = count_.load(std::memory_order_seq_cst);
  try {
    thread_ = std::thread([this, seen] { Watch(seen); });
  } catch (...) {
    if (watchers_ != nullptr) watchers_->fetch_sub(1, std::memory_order_seq_cst);
    close(fd_);
    fd_ = -1;
  }
}

CountWatcher::~CountWatcher() {
  if (thread_.joinable()) {
    stop_.store(1, std::memory_order_release);
    syscall(SYS_futex, FutexWord(stop_), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
    thread_.join();
    if (watchers_ != nullptr) watchers_->fetch_sub(1, std::memory_order_seq_cst);
  }
  if (fd_ >= 0) close(fd_);
}

void CountWatcher::Clear() {
  uint64_t signals = 0;
  while (read(fd_, &signals, sizeof signals) < 0 && errno == EINTR) {
  }
}

// Sleeps on two words at once, the count (shared with the PC) and the stop word (this process's
// own), so that neither a change nor the end is ever missed between a look and the sleep.
void CountWatcher::Watch(uint32_t seen) {
  while (stop_.load(std::memory_order_acquire) == 0) {
    futex_waitv words[2] = {};
    words[0].val = seen;
    words[0].uaddr = reinterpret_cast<uintptr_t>(FutexWord(count_));
    words[0].flags = FUTEX_32;
    words[1].val = 0;
    words[1].uaddr = reinterpret_cast<uintptr_t>(FutexWord(stop_));
    words[1].flags = FUTEX_32 | FUTEX_PRIVATE_FLAG;
    const long woken = syscall(SYS_futex_waitv, words, 2, 0, nullptr, CLOCK_MONOTONIC);
    if (woken < 0 && errno == ENOSYS) {
      // A kernel without the vectored wait: one word, woken by every change.
      timespec tick{0, 10'000'000};
      syscall(SYS_futex, FutexWord(count_), FUTEX_WAIT, seen, &tick, nullptr, 0);
    }
    const uint32_t now = count_.load(std::memory_order_acquire);
    if (now != seen) {
      seen = now;
      const uint64_t one = 1;
      while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
      }
    }
  }
}

}  // namespace platform
