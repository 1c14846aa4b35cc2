// Failed VNC logins, per viewer address: after a second failure an address waits 1 second before
// its next password is tried, and after each further one twice as long as before, up to a minute;
// the failures are summed for a line on standard error at most once a minute.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace pc {

inline constexpr int64_t kFirstLoginDelayMs = 1000;
inline constexpr int64_t kLongestLoginDelayMs = 60'000;
inline constexpr int64_t kLoginReportEveryMs = 60'000;
inline constexpr size_t kLoginAddressesKept = 256;

class LoginThrottle {
 public:
  // Milliseconds the address must still wait at `now_ms` before its password is tried (0: now).
  int64_t WaitBeforeTrying(const std::string& address, int64_t now_ms);
  // A password tried and found wrong: the address's wait doubles. Returns the line for standard
  // error when one is due (the first failure, then one a minute with the count since), else "".
  std::string Failed(const std::string& address, int64_t now_ms);
  // The right password: the address starts afresh.
  void Succeeded(const std::string& address);
  // The failures not yet reported, as a line ("" when none), and the count starts afresh.
  std::string TakeReport();

 private:
  struct Address {
    int failures{0};
    int64_t next_try_ms{0};
    int64_t last_failure_ms{0};
  };
  std::string Report();

  std::mutex mutex_;
  std::map<std::string, Address> addresses_;
  int unreported_{0};
  std::string last_address_;
  int64_t last_report_ms_{-kLoginReportEveryMs};
};

}  // namespace pc
