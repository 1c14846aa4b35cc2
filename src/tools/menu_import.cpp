/*
 * Turns an application's name, categories and command line into the fields of one menu entry, or
 * gives a reason when the arguments cannot be written as a DOS command. The words ExpandFieldCodes
 * returns suit DosCommandTail, and MakeImportedEntry expects that function's tail, already quoted
 * and with percent signs doubled. MakeImportedEntry gets its title and description from
 * CategoryTitle and MenuDescription and chooses between a direct command and a batch file.
 * ReservedWithMark and MarkOfReserved are a pair and must agree on the prefix and the place of the
 * code. No function keeps state between calls.
 */
#include "tools/menu_import.h"

#include <cstdio>

#include "platform/core/ascii.h"
#include "platform/core/cp437.h"

namespace lnrmenu {
namespace {

// The main categories of desktop entries and the sub-menus they become.
struct CategoryName {
  std::string_view category;
  std::string_view title;
};
// Matching is exact, case included. The three sound and video categories share one title, so an
// entry that lists several of them lands in the same sub-menu whichever comes first.
constexpr CategoryName kMainCategories[] = {
    {"AudioVideo", "SOUND & VIDEO"}, {"Audio", "SOUND & VIDEO"}, {"Video", "SOUND & VIDEO"},
    {"Development", "PROGRAMMING"},  {"Education", "EDUCATION"}, {"Game", "GAMES"},
    {"Graphics", "GRAPHICS"},        {"Network", "INTERNET"},    {"Office", "OFFICE"},
    {"Science", "SCIENCE"},          {"Settings", "SETTINGS"},   {"System", "SYSTEM"},
    {"Utility", "ACCESSORIES"},
};

constexpr char kMarkPrefix[] = "LNRMENU ";
// sizeof counts the closing zero byte, so 1 is taken off. That leaves 8, which is also the index
// of the mark's code.
constexpr size_t kMarkPrefixLength = sizeof kMarkPrefix - 1;

// UTF-8 to code page 437; `complete` false when a character had no place in the code page.
std::string ToCp437(std::string_view utf8, bool& complete) {
  std::string pending;
  std::string out = platform::Utf8ToCp437(utf8, pending);
  // Question marks are counted on both sides because one may stand in the name itself: "A?" giving
  // "A?" is complete, while one more coming out than went in means a character was replaced. Bytes
  // left in `pending` are an unfinished UTF-8 sequence at the end.
  size_t questions_in = 0;
  size_t questions_out = 0;
  for (char c : utf8) questions_in += c == '?';
  for (char c : out) questions_out += c == '?';
  complete = pending.empty() && questions_in == questions_out;
  return out;
}

}  // namespace

// The order of the application's list decides, not that of the table: "GTK;Graphics;Utility;"
// gives GRAPHICS, since GTK matches nothing and Graphics comes before Utility. Empty pieces match
// nothing.
std::string CategoryTitle(std::string_view categories) {
  size_t start = 0;
  while (start < categories.size()) {
    size_t end = categories.find(';', start);
    if (end == std::string_view::npos) end = categories.size();
    const std::string_view category = categories.substr(start, end - start);
    for (const CategoryName& main : kMainCategories) {
      if (main.category == category) return std::string(main.title);
    }
    start = end + 1;
  }
  return kOtherTitle;
}

std::string MenuDescription(std::string_view utf8_name) {
  bool complete = true;
  const std::string cp437 = ToCp437(utf8_name, complete);
  std::string text;
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == ' ') {
      // Adding a blank only after a non-blank both joins runs and drops leading blanks.
      if (!text.empty() && text.back() != ' ') text += ' ';
      continue;
    }
    text += platform::AsciiUpper(c);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() <= kDescriptionWidth) return text;
  // Cut at the last blank within the width when that keeps at least half of it.
  size_t cut = kDescriptionWidth;
  // The search starts at index 40, just past the width, so a word ending exactly there is kept
  // whole. A last blank at 25 cuts the text to 25 characters; one at 10 is under half, so the word
  // is split at 40.
  const size_t blank = text.rfind(' ', kDescriptionWidth);
  if (blank != std::string::npos && blank >= kDescriptionWidth / 2) cut = blank;
  text.resize(cut);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> ExpandFieldCodes(const std::vector<std::string>& args,
                                          const DesktopApp& app) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    if (arg == "%i") {
      if (!app.icon.empty()) {
        out.push_back("--icon");
        out.push_back(app.icon);
      }
      continue;
    }
    std::string expanded;
    bool removed_any = false;
    for (size_t i = 0; i < arg.size(); ++i) {
      if (arg[i] != '%' || i + 1 >= arg.size()) {
        if (arg[i] != '%') expanded += arg[i];  // a lone "%" at the end is no code: dropped
        continue;
      }
      const char code = arg[++i];
      switch (code) {
        case '%':
          expanded += '%';
          break;
        case 'c':
          // The name joins the current word, so a name with blanks stays one argument, which
          // DosCommandTail then quotes.
          expanded += app.name;
          break;
        case 'k':
          expanded += app.file;
          break;
        default:  // %f %F %u %U %d %D %n %N %v %m, %i inside a word, and unknown codes
          removed_any = true;
          break;
      }
    }
    // "%f" disappears, "--file=%f" stays as "--file=", and an argument that was empty from the
    // start is kept, because nothing was removed from it.
    if (expanded.empty() && removed_any) continue;  // the argument was only field codes
    out.push_back(expanded);
  }
  return out;
}

bool DosCommandTail(const std::vector<std::string>& args, std::string& tail, std::string& why) {
  tail.clear();
  for (const std::string& arg : args) {
    // These checks see UTF-8 bytes; those from 0x80 up pass here and are judged by the conversion
    // below. On failure `tail` still holds the words before the failing argument.
    for (unsigned char c : arg) {
      if (c == '<' || c == '>' || c == '|') {
        why = "an argument holds " + std::string(1, static_cast<char>(c)) +
              ", which the command interpreter takes as redirection";
        return false;
      }
      if (c == '"') {
        why = "an argument holds a double quote";
        return false;
      }
      if (c < 0x20 || c == 0x7F) {
        why = "an argument holds a control character";
        return false;
      }
    }
    bool complete = true;
    const std::string cp437 = ToCp437(arg, complete);
    if (!complete) {
      why = "an argument holds a character code page 437 lacks";
      return false;
    }
    std::string word;
    for (char c : cp437) word += c == '%' ? std::string("%%") : std::string(1, c);
    // An empty argument is written as a pair of quotes so that it keeps its place. No word added
    // is therefore empty, and an empty tail can only mean the first word.
    const bool quote = word.empty() || word.find(' ') != std::string::npos;
    if (!tail.empty()) tail += ' ';
    tail += quote ? "\"" + word + "\"" : word;
  }
  return true;
}

std::string DosPath(const DosLocation& location) {
  std::string path(1, location.drive);
  path += ":\\";
  // A program in the root has an empty directory; leaving this part out avoids a second backslash,
  // as in C:\NAME.EXE.
  if (!location.directory.empty()) path += location.directory + "\\";
  return path + location.name;
}

std::string BatchFileName(std::string_view id, uint32_t attempt) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : id) {
    hash ^= c;
    hash *= 16777619u;
  }
  char name[16];
  // Keeping 24 bits gives six digits, so the name has the full 8 characters before the dot. Each
  // further attempt takes the next number, and FFFFFF wraps to 000000.
  std::snprintf(name, sizeof name, "LM%06X.BAT",
                static_cast<unsigned>((hash + attempt) & 0xFFFFFF));
  return name;
}

ImportedEntry MakeImportedEntry(const DesktopApp& app, const DosLocation& program,
                                const std::string& tail, const DosLocation& work,
                                const DosLocation& installation, const std::string& batch_name) {
  ImportedEntry entry;
  entry.id = app.id;
  entry.category = CategoryTitle(app.categories);
  entry.description = MenuDescription(app.name);
  entry.terminal = app.terminal;
  const std::string command = tail.empty() ? program.name : program.name + " " + tail;
  // A command of exactly 50 characters still goes straight into the entry; 51 need the batch file.
  // In the direct case the batch fields stay empty and `batch_name` is not used.
  if (work.drive == 0 && command.size() <= kCommandWidth &&
      program.directory.size() <= kDirectoryWidth) {
    entry.drive = program.drive;
    entry.directory = program.directory;
    entry.command = command;
    return entry;
  }
  // The batch file changes to the working directory (the program's own unless the entry names
  // one) and runs the program by its full path; the launch batch file changes back afterwards.
  const DosLocation& cd = work.drive != 0 ? work : program;
  // The id goes into a REM line, where a line break would start a new command, so control
  // characters, blanks, percent signs and bytes outside ASCII each become an underscore.
  std::string id;
  for (unsigned char c : app.id)
    id += c > 0x20 && c < 0x7F && c != '%' ? static_cast<char>(c) : '_';
  entry.batch_name = batch_name;
  // The drive is selected on a line of its own because CD with a drive letter sets that drive's
  // directory without making the drive current.
  entry.batch_text = "@ECHO OFF\r\nREM lnrmenu " + id + "\r\n" + std::string(1, cd.drive) +
                     ":\r\nCD " + std::string(1, cd.drive) + ":\\" + cd.directory + "\r\n" +
                     DosPath(program) + (tail.empty() ? "" : " " + tail) + "\r\n";
  entry.drive = installation.drive;
  entry.directory = installation.directory;
  entry.command = batch_name;
  return entry;
}

std::string ReservedWithMark(ImportMark mark) {
  std::string reserved(kReservedWidth, ' ');
  if (mark == ImportMark::kNone) return reserved;
  // Eight characters replace eight, so the length stays 30: kGraphical gives "LNRMENU G" and 21
  // blanks.
  reserved.replace(0, kMarkPrefixLength, kMarkPrefix);
  reserved[kMarkPrefixLength] = static_cast<char>(mark);
  return reserved;
}

ImportMark MarkOfReserved(std::string_view reserved) {
  // The length must exceed the prefix, as the byte after it is read next.
  if (reserved.size() <= kMarkPrefixLength || reserved.substr(0, kMarkPrefixLength) != kMarkPrefix)
    return ImportMark::kNone;
  const char code = reserved[kMarkPrefixLength];
  for (const ImportMark mark :
       {ImportMark::kGraphical, ImportMark::kTerminal, ImportMark::kCategory, ImportMark::kMore}) {
    if (code == static_cast<char>(mark)) return mark;
  }
  return ImportMark::kNone;
}

}  // namespace lnrmenu
