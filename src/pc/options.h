// lnrpc's command line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct ClockStart {
  int year{1980};
  int month{1};
  int day{1};
  int hour{0};
  int minute{0};
  int second{0};
};

// Where a remote display listens: an IPv4 address (127.0.0.1 unless one is given) and a port.
struct ListenAddress {
  std::string host{"127.0.0.1"};
  int port{0};  // 0 = not serving
  bool Loopback() const;
};

// Parses "[ADDR:]PORT" (ADDR an IPv4 address or "localhost", PORT 1 to 65535).
bool ParseListenAddress(const std::string& text, ListenAddress& address);

inline constexpr int kDefaultVncViewers = 32;
inline constexpr int kMostVncViewers = 500;  // each costs descriptors and a thread

struct PcOptions {
  // Host directory of each drive A: to Z: ("" = not given on the command line).
  std::array<std::string, 26> drives{};
  bool headless{false};
  std::string script_path;  // "" = none
  std::optional<ClockStart> clock;
  std::array<std::string, 3> printers{};  // LPT1..LPT3 targets, "" = not given
  std::string node{"01"};                 // two digits
  bool no_mouse{false};
  ListenAddress vnc;                        // --vnc
  ListenAddress vnc_web;                    // --vnc-web
  std::string vnc_password_file;            // "" = no password
  int vnc_max_viewers{kDefaultVncViewers};  // --vnc-max-viewers
  bool show_help{false};
  bool show_version{false};
};

// Parses argv (without argv[0]). On a bad option returns false with a message for the user.
bool ParseOptions(const std::vector<std::string>& args, PcOptions& options, std::string& error);

// A headless PC shows nothing by itself: it needs a script to follow or a viewer (--vnc,
// --vnc-web) to be of any use. False with a message otherwise.
bool CheckHeadlessOptions(const PcOptions& options, std::string& error);

// Parses "YYYY-MM-DD HH:MM:SS" (DOS's years 1980 to 2099, real dates only).
bool ParseClock(const std::string& text, ClockStart& clock);

// The text --help prints; `lpt1_default` says where LPT1 leads without --lpt1 ("" leaves it out).
std::string UsageText(const std::string& lpt1_default = "");

}  // namespace pc
