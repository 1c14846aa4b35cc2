// A tiny spin lock over a word of the PC's memory, shared between processes.
//
// Critical sections under it are a handful of loads and stores. A holder that dies inside one would
// otherwise leave the lock taken for ever, so a waiter that has waited far longer than any critical
// section can last takes the lock over: the PC must stay usable whatever a program does.
#pragma once

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

class SpinLockGuard {
 public:
  explicit SpinLockGuard(std::atomic<uint32_t>& word) : word_(word) {
    if (word_.exchange(1, std::memory_order_acquire) == 0) return;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t tries = 1;; ++tries) {
      if (word_.load(std::memory_order_relaxed) == 0 &&
          word_.exchange(1, std::memory_order_acquire) == 0) {
        return;
      }
      if (tries % 64 == 0) {
        sched_yield();
        if (std::chrono::steady_clock::now() - start > kAbandonedAfter) {
          word_.store(1, std::memory_order_seq_cst);  // the holder is gone: take it over
          return;
        }
      }
    }
  }
  ~SpinLockGuard() { word_.store(0, std::memory_order_release); }
  SpinLockGuard(const SpinLockGuard&) = delete;
  SpinLockGuard& operator=(const SpinLockGuard&) = delete;

 private:
  static constexpr std::chrono::milliseconds kAbandonedAfter{200};
  std::atomic<uint32_t>& word_;
};

}  // namespace platform
