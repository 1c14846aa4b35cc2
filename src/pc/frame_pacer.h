// Paces pictures to the display: at most one every frame interval (1/60 s unless told). A change
// that comes sooner waits for the interval's end and goes out then, together with whatever else
// changed meanwhile, so nothing is dropped and the last change is always sent.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

// The interval of a 60 Hz display.
constexpr int64_t kDisplayFrameNs = 1'000'000'000 / 60;

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(int64_t interval_ns = kDisplayFrameNs) : interval_ns_(interval_ns) {}

  // Nanoseconds from `now` until the next picture may go; 0 when it may go now.
  int64_t WaitNs(Clock::time_point now) const {
    if (!sent_) return 0;
    const int64_t since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
    return since >= interval_ns_ || since < 0 ? 0 : interval_ns_ - since;
  }

  // A picture went out at `now`.
  void Sent(Clock::time_point now) {
    last_ = now;
    sent_ = true;
  }

  int64_t interval_ns() const { return interval_ns_; }

 private:
  int64_t interval_ns_;
  Clock::time_point last_{};
  bool sent_{false};
};

}  // namespace pc
