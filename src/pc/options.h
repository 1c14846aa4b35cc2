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

struct PcOptions {
  // Host directory of each drive A: to Z: ("" = not given on the command line).
  std::array<std::string, 26> drives{};
  bool headless{false};
  std::string script_path;  // "" = none
  std::optional<ClockStart> clock;
  std::array<std::string, 3> printers{};  // LPT1..LPT3 targets, "" = not given
  std::string node{"01"};                 // two digits
  bool no_mouse{false};
  bool show_help{false};
  bool show_version{false};
};

// Parses argv (without argv[0]). On a bad option returns false with a message for the user.
bool ParseOptions(const std::vector<std::string>& args, PcOptions& options, std::string& error);

// Parses "YYYY-MM-DD HH:MM:SS" (DOS's years 1980 to 2099, real dates only).
bool ParseClock(const std::string& text, ClockStart& clock);

// The text --help prints.
std::string UsageText();

}  // namespace pc
