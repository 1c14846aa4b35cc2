// The menu importer's rules: how an installed application's desktop entry becomes a LAUNCHR menu
// entry. Pure procedures over plain records; reading the entries (GLib) and writing the menu file
// live beside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lnrmenu {

// One application as its desktop entry describes it, read and localised.
struct DesktopApp {
  std::string id;          // desktop file id, "org.example.App.desktop"
  std::string file;        // host path of the desktop file (the %k field code)
  std::string name;        // Name in the user's language, UTF-8
  std::string icon;        // Icon, "" when none
  std::string exec;        // Exec as written, field codes included
  std::string path;        // Path (working directory), "" when none
  std::string categories;  // "A;B;C;"
  bool terminal{false};
  bool shown{true};  // false: NoDisplay, or OnlyShowIn / NotShowIn rule it out here
};

// Menu widths of the fields the importer fills.
inline constexpr size_t kDescriptionWidth = 40;
inline constexpr size_t kDirectoryWidth = 50;
inline constexpr size_t kCommandWidth = 50;
// Entries a menu record holds (slot 101 stays free for the display's own entry).
inline constexpr int kEntriesPerMenu = 100;

inline constexpr const char kMoreTitle[] = "MORE";
inline constexpr const char kOtherTitle[] = "OTHER";

// The sub-menu an application goes to: the first main category its Categories list names
// ("Utility" -> "ACCESSORIES", "Network" -> "INTERNET", ...), OTHER when it names none.
std::string CategoryTitle(std::string_view categories);

// A name as a menu shows it: code page 437, ASCII letters in upper case, control characters and
// runs of blanks as one blank, cut to 40 characters at the last blank that keeps at least half
// of them (else at 40). "" when nothing is left.
std::string MenuDescription(std::string_view utf8_name);

// The Exec line's arguments with its field codes removed or expanded as desktop entries define
// them: %f %F %u %U %d %D %n %N %v %m go (an argument of nothing else goes whole), %i becomes
// "--icon" and the icon (nothing without one), %c the name, %k the desktop file, %% a percent
// sign; other codes are dropped. `args` is the Exec line already split into words.
std::vector<std::string> ExpandFieldCodes(const std::vector<std::string>& args,
                                          const DesktopApp& app);

// The arguments as a DOS command tail in code page 437, each separated by one blank; an argument
// with a blank in it is double-quoted, and "%" is doubled, since the tail is written into a batch
// file. False with the reason when an argument holds what the command interpreter would take as
// redirection (< > |), a double quote, a control character, or a character code page 437 lacks.
bool DosCommandTail(const std::vector<std::string>& args, std::string& tail, std::string& why);

// Where a program is as the PC sees it.
struct DosLocation {
  char drive{0};          // 'A' to 'Z'
  std::string directory;  // below the drive's root, no leading or trailing backslash
  std::string name;       // the 8.3 file name
};

// The full DOS path of a location, "Z:\USR\BIN\NAME.EXE".
std::string DosPath(const DosLocation& location);

// What one menu entry of an imported application holds.
struct ImportedEntry {
  std::string id;           // the desktop file id
  std::string category;     // its sub-menu's title
  std::string description;  // code page 437, at most 40 characters
  char drive{0};
  std::string directory;  // at most 50 characters
  std::string command;    // at most 50 characters
  bool terminal{false};
  std::string batch_name;  // "" unless a batch file carries the command
  std::string batch_text;  // that batch file, CR LF lines
};

// The 8.3 name of the batch file that carries an application's command: LM and six hexadecimal
// digits taken from its desktop file id, so that every import gives it the same name. `attempt`
// counts up past names another application of the same import already took.
std::string BatchFileName(std::string_view id, uint32_t attempt);

// The entry for a program at `program` run with `tail`, in working directory `work` (drive 0: the
// program's own directory). A command or directory longer than its field, or a working directory
// of its own, puts the command into the batch file `batch_name` in the installation's folder
// `installation` (drive and directory), which the entry then runs.
ImportedEntry MakeImportedEntry(const DesktopApp& app, const DosLocation& program,
                                const std::string& tail, const DosLocation& work,
                                const DosLocation& installation, const std::string& batch_name);

// The marks the importer leaves in an entry's 30 reserved bytes (which LAUNCHR never reads), so
// that a later import knows what it made: a graphical or terminal program, a category's sub-menu,
// a MORE sub-menu. kNone: the owner's own entry.
enum class ImportMark : char {
  kNone = 0,
  kGraphical = 'G',
  kTerminal = 'T',
  kCategory = 'S',
  kMore = 'M',
};
inline constexpr size_t kReservedWidth = 30;
std::string ReservedWithMark(ImportMark mark);  // 30 bytes
ImportMark MarkOfReserved(std::string_view reserved);

}  // namespace lnrmenu
