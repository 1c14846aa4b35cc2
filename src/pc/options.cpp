/*
 * Turns the command line into a PcOptions value, one argument after another, and stops at the
 * first one it can't use, with a message in `error`. Each option name is looked up in a single
 * table, where it leads either to a bool that is switched on or to a step function that checks a
 * value and stores it. The steps share the digit, clock and address parsers at the top, which
 * write their result only once the whole text has passed. Whether a headless PC has a script or a
 * viewer is a separate check, made on the finished options, because it depends on several of them
 * together.
 */
#include "pc/options.h"
#include "platform/core/ascii.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

namespace pc {
namespace {

// True for a count of 0 as well, so callers with text of variable length test for empty first. A
// range that runs past the end of the string is false, never read.
bool AllDigits(const std::string& s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    // The cast matters: isdigit is undefined for a negative char, which bytes above 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// Checks nothing: the range must have passed AllDigits. Callers pass at most five digits, so the
// int can't overflow.
int Number(const std::string& s, size_t from, size_t count) {
  int n = 0;
  for (size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

// `month` must be 1 to 12, as it indexes the table; ParseClock tests the month before it calls
// this. 2000 is a leap year through the 400 rule, 2023 is not, so its February has 28 days.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool ListenAddress::Loopback() const {
  in_addr addr{};
  return inet_pton(AF_INET, host.c_str(), &addr) == 1 && (ntohl(addr.s_addr) >> 24) == 127;
}

bool ParseListenAddress(const std::string& text, ListenAddress& address) {
  ListenAddress parsed;
  std::string port = text;
  const size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    parsed.host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (parsed.host == "localhost") parsed.host = "127.0.0.1";
    // No names are looked up, so "localhost" is replaced first. An empty ADDR, as in ":5901",
    // fails here too.
    in_addr addr{};
    if (inet_pton(AF_INET, parsed.host.c_str(), &addr) != 1) return false;
  }
  // Five digits at most keep Number in range; "99999" gets through here and is refused by the
  // range test below.
  if (port.empty() || port.size() > 5 || !AllDigits(port, 0, port.size())) return false;
  parsed.port = Number(port, 0, port.size());
  if (parsed.port < 1 || parsed.port > 65535) return false;
  address = parsed;
  return true;
}

// `clock` is written only when every test has passed. "2023-02-29 10:00:00" has the right shape
// but fails, since 29 is more than that month's 28 days.
bool ParseClock(const std::string& text, ClockStart& clock) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return false;
  // Digits alone are accepted, so no field can be negative and the hour, minute and second need
  // only an upper limit below.
  if (!AllDigits(text, 0, 4) || !AllDigits(text, 5, 2) || !AllDigits(text, 8, 2) ||
      !AllDigits(text, 11, 2) || !AllDigits(text, 14, 2) || !AllDigits(text, 17, 2))
    return false;
  ClockStart c;
  c.year = Number(text, 0, 4);
  c.month = Number(text, 5, 2);
  c.day = Number(text, 8, 2);
  c.hour = Number(text, 11, 2);
  c.minute = Number(text, 14, 2);
  c.second = Number(text, 17, 2);
  if (c.year < 1980 || c.year > 2099 || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour > 23 || c.minute > 59 || c.second > 59)
    return false;
  clock = c;
  return true;
}

namespace {

// An option's step: what its value (or, for a flag, its being given) sets in the options; false
// with a message when the value is not one it takes. `name` is the option as given.
using OptionStep = bool (*)(const std::string& name, const std::string& value, PcOptions& options,
                            std::string& error);

bool TakeDrive(const std::string&, const std::string& value, PcOptions& options,
               std::string& error) {
  // At least three characters, so "C=" without a directory is refused. The size test comes first
  // because the others index into the value.
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    error =
        "--drive wants L=DIR (a drive letter A to Z, '=', a host directory), not \"" + value + "\"";
    return false;
  }
  const int drive = platform::AsciiUpper(value[0]) - 'A';
  // isalpha follows the locale, so this keeps the index inside the 26 drives whatever it accepted.
  // "c=/srv" gives 2.
  if (drive < 0 || drive >= 26) {
    error = "--drive: no such drive letter in \"" + value + "\"";
    return false;
  }
  // A drive given twice keeps its last directory.
  options.drives[drive] = value.substr(2);
  return true;
}

// False with a message when the file name an option wants is empty.
bool NeedFileName(const std::string& name, const std::string& value, std::string& error) {
  if (!value.empty()) return true;
  error = name + " needs a file name";
  return false;
}

bool TakeScript(const std::string& name, const std::string& value, PcOptions& options,
                std::string& error) {
  if (!NeedFileName(name, value, error)) return false;
  options.script_path = value;
  options.headless = true;
  return true;
}

bool TakeClock(const std::string&, const std::string& value, PcOptions& options,
               std::string& error) {
  ClockStart clock;
  if (!ParseClock(value, clock)) {
    error = "--clock wants \"YYYY-MM-DD HH:MM:SS\" (a real date, years 1980 to 2099), not \"" +
            value + "\"";
    return false;
  }
  options.clock = clock;
  return true;
}

// --lpt1, --lpt2 or --lpt3.
bool TakePrinter(const std::string& name, const std::string& value, PcOptions& options,
                 std::string& error) {
  if (value.empty() || value == "|") {
    error = name + " needs a file or |command";
    return false;
  }
  // The sixth character of the name picks the port: "--lpt2" gives '2' - '1' = 1. This holds only
  // while the names in kOptions that use this step have that shape and end in 1 to 3.
  options.printers[name[5] - '1'] = value;
  return true;
}

bool TakeNode(const std::string&, const std::string& value, PcOptions& options,
              std::string& error) {
  if (value.empty() || value.size() > 2 || !AllDigits(value, 0, value.size())) {
    error = "--node wants a workstation number of one or two digits, not \"" + value + "\"";
    return false;
  }
  // Keeps the node at two digits: "7" becomes "07".
  options.node = value.size() == 1 ? "0" + value : value;
  return true;
}

// --vnc or --vnc-web.
bool TakeListenAddress(const std::string& name, const std::string& value, PcOptions& options,
                       std::string& error) {
  // The name arrives without any "=VALUE", so comparing it whole is enough to choose the target.
  if (!ParseListenAddress(value, name == "--vnc" ? options.vnc : options.vnc_web)) {
    error =
        name + " wants [ADDR:]PORT (an IPv4 address and a port 1 to 65535), not \"" + value + "\"";
    return false;
  }
  return true;
}

bool TakeVncPasswordFile(const std::string& name, const std::string& value, PcOptions& options,
                         std::string& error) {
  if (!NeedFileName(name, value, error)) return false;
  options.vnc_password_file = value;
  return true;
}

bool TakeVncMaxViewers(const std::string&, const std::string& value, PcOptions& options,
                       std::string& error) {
  // std::stoi throws on text that isn't a number, so unfit values become 0 instead, which the
  // range test refuses along with a plain "0". Three digits at most also rule out overflow.
  const int most = value.empty() || value.size() > 3 || !AllDigits(value, 0, value.size())
                       ? 0
                       : std::stoi(value);
  if (most < 1 || most > kMostVncViewers) {
    error = "--vnc-max-viewers wants a number from 1 to " + std::to_string(kMostVncViewers) +
            ", not \"" + value + "\"";
    return false;
  }
  options.vnc_max_viewers = most;
  return true;
}

// An option is a flag, which sets one of the options and refuses "--flag=VALUE", or takes a value
// for its step.
struct Option {
  std::string_view name;
  bool PcOptions::*flag{nullptr};
  // Each entry of kOptions sets exactly one of `flag` and `step`; TakeOption calls `step` without
  // a null test when `flag` is null.
  OptionStep step{nullptr};
};

constexpr Option kOptions[] = {
    {.name = "--help", .flag = &PcOptions::show_help},
    {.name = "-h", .flag = &PcOptions::show_help},
    {.name = "--version", .flag = &PcOptions::show_version},
    {.name = "--headless", .flag = &PcOptions::headless},
    {.name = "--no-mouse", .flag = &PcOptions::no_mouse},
    {.name = "--drive", .step = TakeDrive},
    {.name = "--script", .step = TakeScript},
    {.name = "--clock", .step = TakeClock},
    {.name = "--lpt1", .step = TakePrinter},
    {.name = "--lpt2", .step = TakePrinter},
    {.name = "--lpt3", .step = TakePrinter},
    {.name = "--node", .step = TakeNode},
    {.name = "--vnc", .step = TakeListenAddress},
    {.name = "--vnc-web", .step = TakeListenAddress},
    {.name = "--vnc-password-file", .step = TakeVncPasswordFile},
    {.name = "--vnc-max-viewers", .step = TakeVncMaxViewers},
};

// Only the full name matches, not a shortened one. The pointer leads into the constant table, so
// it stays valid.
const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The value of an option given either as "--opt VALUE" or "--opt=VALUE"; false with a message
// when it is missing.
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
               const std::optional<std::string>& inline_value, std::string& value,
               std::string& error) {
  // "--opt=" counts as given, with an empty value; it is left to the option's step to refuse that.
  if (inline_value) {
    value = *inline_value;
    return true;
  }
  if (i + 1 >= args.size()) {
    error = "option " + name + " needs a value";
    return false;
  }
  // Advances the caller's loop index, so ParseOptions doesn't read the value as an option. The
  // next argument is taken whatever it looks like, even if it starts with "--".
  value = args[++i];
  return true;
}

// One option and, for one that takes a value, the value after it or after its "=".
bool TakeOption(const std::vector<std::string>& args, size_t& i, const Option& option,
                const std::string& name, const std::optional<std::string>& inline_value,
                PcOptions& options, std::string& error) {
  if (option.flag != nullptr) {
    if (inline_value) {
      error = "option " + name + " takes no value";
      return false;
    }
    options.*option.flag = true;
    return true;
  }
  std::string value;
  return TakeValue(args, i, name, inline_value, value, error) &&
         option.step(name, value, options, error);
}

}  // namespace

// Options seen before an error stay set in `options`. When an option with a value is repeated, the
// later one replaces the earlier.
bool ParseOptions(const std::vector<std::string>& args, PcOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    if (name.rfind("--", 0) == 0) {
      // Only the first "=" splits, so "--drive=C=/srv" gives the name "--drive" and the value
      // "C=/srv". The value is copied before the name is cut.
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        inline_value = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    const Option* option = FindOption(name);
    if (option == nullptr) {
      error = name.rfind("-", 0) == 0 ? "unknown option " + name
                                      : "unexpected argument \"" + name + "\"";
      return false;
    }
    if (!TakeOption(args, i, *option, name, inline_value, options, error)) return false;
  }
  return true;
}

bool CheckHeadlessOptions(const PcOptions& options, std::string& error) {
  // Port 0 means that address isn't served, so either port being set counts as a viewer.
  if (!options.headless || !options.script_path.empty() || options.vnc.port != 0 ||
      options.vnc_web.port != 0) {
    return true;
  }
  error = "a headless PC needs a script (--script FILE) or a viewer (--vnc, --vnc-web)";
  return false;
}

std::string UsageText(const std::string& lpt1_default) {
  // The defaults in this text are written by hand: a change to kDefaultVncViewers or to the
  // default node must be made here as well.
  std::string text =
      "Usage: lnrpc [OPTION]...\n"
      "Starts the LAUNCHR PC: boots its C: drive and runs AUTOEXEC.BAT, in a window.\n"
      "\n"
      "  --drive L=DIR     map drive L: to host directory DIR (repeatable); an empty or\n"
      "                    missing C: directory is set up with COMMAND and LAUNCHR\n"
      "  --headless        run without a display (with --script, --vnc or --vnc-web)\n"
      "  --script FILE     follow the script FILE (implies --headless); exit 0 when\n"
      "                    every expectation held, 1 when one failed, 2 for a script\n"
      "                    error\n"
      "  --clock \"YYYY-MM-DD HH:MM:SS\"   start the PC's clock there (it runs on)\n"
      "  --lpt1 TARGET     where LPT1: leads: a file, or |command, run without a shell\n"
      "                    (|sh -c '...' for one); also --lpt2, --lpt3. Without it,\n"
      "                    LPT1 leads to the default printer (CUPS) when one is set\n"
      "                    up, else to printer-LPT1.txt in your documents folder\n"
      "  --node NN         workstation number, handed to programs as LNRNODE (default 01)\n"
      "  --no-mouse        a PC without a mouse driver\n"
      "  --vnc [ADDR:]PORT serve the screen, keys and mouse to VNC viewers (on\n"
      "                    127.0.0.1 unless ADDR is given)\n"
      "  --vnc-web [ADDR:]PORT   serve a browser client (noVNC) for the PC there\n"
      "  --vnc-password-file FILE   viewers must give the password on FILE's first\n"
      "                    line (8 characters count); FILE must be readable by its\n"
      "                    owner only. Needed when listening on other than 127.0.0.1\n"
      "  --vnc-max-viewers N   take at most N viewers at once (default 32)\n"
      "  --help            show this text\n"
      "  --version         show the version\n"
      "\n"
      "Defaults: C: is $XDG_DATA_HOME/launchr/drive_c (~/.local/share/launchr/drive_c),\n"
      "D: is your home directory, Z: the host's root directory. In the window, Alt+Enter\n"
      "switches full screen on and off.\n";
  if (!lpt1_default.empty()) text += "On this host LPT1 leads to " + lpt1_default + ".\n";
  return text;
}

}  // namespace pc
