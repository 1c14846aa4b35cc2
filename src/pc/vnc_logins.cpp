/*
 * Keeps a failure count and an earliest next try for each address, and sums failures into an
 * occasional report line. A caller asks for the wait before checking a password, then records the
 * outcome. One mutex guards all the state, and times must come from one steady clock.
 */
#include "pc/vnc_logins.h"

#include <algorithm>

namespace pc {

int64_t LoginThrottle::WaitBeforeTrying(const std::string& address, int64_t now_ms) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = addresses_.find(address);
  if (it == addresses_.end()) return 0;
  return std::max<int64_t>(it->second.next_try_ms - now_ms, 0);
}

std::string LoginThrottle::Failed(const std::string& address, int64_t now_ms) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (addresses_.size() >= kLoginAddressesKept && addresses_.find(address) == addresses_.end()) {
    // The table is full: the address that failed longest ago makes room.
    const auto oldest =
        std::min_element(addresses_.begin(), addresses_.end(), [](const auto& a, const auto& b) {
          return a.second.last_failure_ms < b.second.last_failure_ms;
        });
    addresses_.erase(oldest);
  }
  Address& entry = addresses_[address];
  // The cap stops the counter from growing without end; the delay has reached its limit long
  // before 30.
  entry.failures = std::min(entry.failures + 1, 30);
  // A first mistake costs nothing; then 1 second, 2, 4 and so on.
  int64_t delay = entry.failures == 1 ? 0 : kFirstLoginDelayMs;
  // The third failure doubles once, to 2000 ms; the eighth reaches 64000, which the next line cuts
  // to 60000.
  for (int n = 2; n < entry.failures && delay < kLongestLoginDelayMs; ++n) delay *= 2;
  entry.next_try_ms = now_ms + std::min(delay, kLongestLoginDelayMs);
  entry.last_failure_ms = now_ms;
  ++unreported_;
  last_address_ = address;
  if (now_ms - last_report_ms_ < kLoginReportEveryMs) return "";
  last_report_ms_ = now_ms;
  return Report();
}

void LoginThrottle::Succeeded(const std::string& address) {
  const std::lock_guard<std::mutex> lock(mutex_);
  addresses_.erase(address);
}

std::string LoginThrottle::TakeReport() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return Report();
}

// Expects the caller to hold mutex_, which is not recursive, so locking it here would deadlock.
std::string LoginThrottle::Report() {
  if (unreported_ == 0) return "";
  const std::string line = "lnrpc: " + std::to_string(unreported_) + " failed VNC login" +
                           (unreported_ == 1 ? "" : "s") + ", the last from " + last_address_ +
                           "\n";
  unreported_ = 0;
  return line;
}

}  // namespace pc
