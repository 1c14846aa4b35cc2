// The menu tree as text: every menu reachable from the main menu, with its entries and their help
// lines, read from the menu and help files and written as TOML (lnrmenu export), and a TOML file
// checked and applied back to the files (lnrmenu apply).
//
// Text in the model is code page 437 without the fields' trailing blanks; the TOML file holds it
// as UTF-8.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launchr/data/menu_file.h"

namespace lnrmenu {

struct TextEntry {
  char kind{launchr::kEntryUnused};  // one of launchr's kEntry codes, or another code
  std::string description;
  char drive{' '};
  std::string directory;
  std::string command;
  int submenu{0};                // the SubMenu field: the linked record of a sub-menu entry
  std::string submenu_id;        // a parsed file's link to a menu by its id (record not known yet)
  std::optional<bool> has_help;  // the HasHelp flag when it differs from "has help lines"
  std::optional<std::string> password;  // absent: the stored password stays
  std::string reserved;                 // all 30 bytes as stored
  std::vector<std::string> help;        // its help lines, without trailing blanks
  int line{0};                          // where a parsed file gives it
};

struct TextMenu {
  int record{0};   // 0 in a parsed file: a free record is chosen on applying
  std::string id;  // a parsed file's name for the menu, for links to a menu without a record
  std::string title;
  std::vector<TextEntry> entries;  // entries 1 to at most 100, in order
  int line{0};
};

// The settings' passwords; absent ones stay as stored.
struct TextPasswords {
  std::optional<std::string> run;
  std::optional<std::string> exit;
  std::optional<std::string> shell;
  std::optional<std::string> maintenance;
};

struct MenuText {
  std::vector<TextMenu> menus;  // the main menu first, then the others in tree order
  TextPasswords passwords;
};

// The help file's records in memory, changed there and written back whole.
class HelpImage {
 public:
  HelpImage() = default;
  explicit HelpImage(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& Bytes() const { return bytes_; }

  // The lines of every (menu, entry) pair that has some, in file order, at most 21 a pair, each the
  // whole 78-character field; read in one pass.
  std::map<std::pair<int, int>, std::vector<std::string>> LinesByEntry() const;
  // Every entry number of menu m that has lines.
  std::vector<int> EntriesOf(int m) const;
  // Replaces the lines of (m, e) as the help file's own writer does: the pair's records and free
  // records are reused in file order, then records are appended; left-over ones become free.
  // True when a byte of the file changed.
  bool Replace(int m, int e, const std::vector<std::string>& lines);

 private:
  std::string bytes_;
};

// Reads the tree from the menu file's bytes and the help file: every record reachable from record
// 1 through sub-menu links, each once; a link out of range, to a free record or to a record already
// taken is kept as it stands and not followed. Entries run to the last one that is not blank. The
// settings' passwords are not read here.
MenuText ReadMenuText(const std::string& menu_bytes, const HelpImage& help);

// The TOML text of a tree. Passwords are written only when `with_passwords` is set.
std::string WriteMenuToml(const MenuText& text, bool with_passwords);

// Parses and checks a TOML text. False with "LINE: reason" of the first fault in `error`.
bool ParseMenuToml(const std::string& toml, MenuText& text, std::string& error);

}  // namespace lnrmenu
