// Prompt expansion.
#include "command/prompt.h"

#include <cstdio>

#include "command/messages.h"
#include "command/output.h"
#include "platform/bios/clock.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace command {
namespace {

// Builds the prompt from the PROMPT variable's $ codes, taking the date, time, drive and directory
// afresh from the PC each time. ExpandPrompt only returns text; PromptText picks the format and
// EchoCommand prints the result. The day names start with Sunday as 0, the order DateText indexes
// them in.
constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string TimeText() {
  const platform::DosTime time = platform::ClockTime();
  char text[32];
  // The remainders keep each field within two digits. The hour is padded with a blank and the
  // others with zeros, as in " 9:05:07.03".
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", time.hour % 100, time.minute % 100,
                time.second % 100, time.hundredths % 100);
  return text;
}

}  // namespace

std::string DateText() {
  const platform::DosDate date = platform::ClockDate();
  char text[32];
  // The double remainder keeps the index within 0 to 6 even for a negative weekday: -1 becomes 6,
  // "Sat".
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kDayNames[(date.weekday % 7 + 7) % 7],
                date.month % 100, date.day % 100, date.year % 10000);
  return text;
}

std::string CurrentPathText() {
  const int drive = platform::GetCurrentDrive();
  std::string dir;
  static_cast<void>(platform::GetCurrentDirectory(-1, dir));  // a drive gone shows its root
  std::string text;
  // A drive number outside 0 to 25 is shown as C (2), so the letter is always valid.
  text.push_back(static_cast<char>('A' + (drive >= 0 && drive < 26 ? drive : 2)));
  text += ":\\";
  text += dir;
  return text;
}

std::string ExpandPrompt(std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '$') {
      out.push_back(format[i]);
      continue;
    }
    // Steps from the $ to its code letter; a lone $ at the end of the format shows nothing.
    if (++i >= format.size()) break;
    switch (format[i]) {
      case 'P':
      case 'p':
        out += CurrentPathText();
        break;
      case 'N':
      case 'n':
        out += CurrentPathText().substr(0, 1);
        break;
      case 'G':
      case 'g':
        out += '>';
        break;
      case 'L':
      case 'l':
        out += '<';
        break;
      case 'B':
      case 'b':
        out += '|';
        break;
      case 'Q':
      case 'q':
        out += '=';
        break;
      case '$':
        out += '$';
        break;
      case 'T':
      case 't':
        out += TimeText();
        break;
      case 'D':
      case 'd':
        out += DateText();
        break;
      case 'V':
      case 'v':
        out += kMsgVersion;
        break;
      case '_':
        out += "\r\n";
        break;
      case 'E':
      case 'e':
        out += '\x1b';
        break;
      case 'H':
      case 'h':
        // Steps back, overwrites with a blank and steps back again. Thus "$T$H$H$H" wipes the
        // ".03" from the time shown.
        out += "\b \b";
        break;  // erases the character before
      default:
        break;
    }
  }
  return out;
}

std::string PromptText() {
  const std::string format = platform::GetEnvironment("PROMPT");
  return ExpandPrompt(format.empty() ? kDefaultPrompt : format);
}

void EchoCommand(std::string_view line) {
  StartOfLine();
  // With the cursor already at column 0, this line break is what leaves the blank row above the
  // prompt.
  Print("\r\n");
  Print(PromptText());
  PrintLine(line);
}

}  // namespace command
