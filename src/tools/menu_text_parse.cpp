// Reading a menu tree's TOML text (toml++) and checking all of it before anything is applied:
// field lengths, kinds, drive letters, record numbers, sub-menu links. The first fault is given
// with its line.
#include <toml++/toml.h>
#include <algorithm>
#include <map>
#include <set>

#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_tree.h"
#include "platform/core/cp437_glyphs.h"
#include "tools/menu_import.h"
#include "tools/menu_text.h"

namespace lnrmenu {

namespace {

// A fault found while reading; thrown to the top, which turns it into the message.
struct Fault {
  // Line in the TOML text, counted from 1; ParseMenuToml puts it in front of the reason.
  int line{0};
  std::string reason;
};

// Never returns, which lets callers use a pointer right after checking it for null. For a missing
// key, callers pass the surrounding table, so the message points at the table's own line.
[[noreturn]] void Refuse(const toml::node& node, const std::string& reason) {
  throw Fault{static_cast<int>(node.source().begin.line), reason};
}

// UTF-8 back to code page 437; a character the code page lacks is a fault.
std::string Cp437(const toml::node& node, const std::string& utf8, const std::string& what) {
  // Decodes one character per round. For an e with acute accent, the bytes C3 A9 give 3 from the
  // lead byte, then (3 << 6) | 0x29 = 0xE9; the glyph table holds that value at 0x82, so the
  // single byte 0x82 is added.
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    uint32_t cp = lead;
    size_t length = 1;
    if (lead >= 0xF0) {
      cp = lead & 0x07;
      length = 4;
    } else if (lead >= 0xE0) {
      cp = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xC0) {
      cp = lead & 0x1F;
      length = 2;
    }
    // Each continuation byte adds six bits. The second condition keeps the read inside the string
    // if a sequence is cut short at its end.
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += length;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // Codes below 0x80 were passed through above, so the search covers the upper half of the table
    // alone and takes the first match.
    int byte = -1;
    for (int b = 0x80; b < 0x100 && byte < 0; ++b) {
      if (platform::kCp437Glyphs[b] == cp) byte = b;
    }
    if (byte < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", cp);
      Refuse(node, what + " holds " + code + ", which code page 437 lacks");
    }
    out += static_cast<char>(byte);
  }
  return out;
}

// Reads a string field as code page 437 text without trailing blanks, and refuses one wider than
// its field instead of cutting it.
std::string Text(const toml::node& node, const std::string& what, size_t width) {
  const auto* value = node.as_string();
  if (value == nullptr) Refuse(node, what + " must be a string");
  // Converted before it is measured, so the width counts code page bytes, not UTF-8 bytes: eight
  // accented letters fit a field of 8 although they take 16 bytes in the file. Trailing blanks are
  // dropped first and do not count either.
  std::string text = Cp437(node, value->get(), what);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > width)
    Refuse(node, what + " is " + std::to_string(text.size()) + " characters long, at most " +
                     std::to_string(width) + " fit");
  return text;
}

// Both limits are themselves allowed. A value such as 3.0 is a float in TOML, not an integer, and
// is refused.
int64_t Number(const toml::node& node, const std::string& what, int64_t low, int64_t high) {
  const auto* value = node.as_integer();
  if (value == nullptr) Refuse(node, what + " must be a whole number");
  const int64_t n = value->get();
  if (n < low || n > high)
    Refuse(node, what + " " + std::to_string(n) + " is outside " + std::to_string(low) + " to " +
                     std::to_string(high));
  return n;
}

// Refuses a key outside the list, so that a misspelt name such as "descripton" stops the run
// instead of being silently ignored.
void OnlyKeys(const toml::table& table, std::initializer_list<std::string_view> keys,
              const std::string& where) {
  for (auto&& [key, value] : table) {
    if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
      Refuse(value, "unknown key \"" + std::string(key.str()) + "\" in " + where);
  }
}

char KindCode(const toml::node& node) {
  // The limit of 40 leaves room for a misspelt name, which then gets the message at the end,
  // listing the valid kinds, rather than one about length. An empty or blank kind ends there too.
  const std::string kind = Text(node, "kind", 40);
  if (kind == "program") return launchr::kEntryProgram;
  if (kind == "submenu") return launchr::kEntrySubMenu;
  if (kind == "commands") return launchr::kEntryCommandList;
  if (kind == "unused") return launchr::kEntryUnused;
  // Any other one-character code is kept as it is (LAUNCHR treats it as an unused slot), except
  // the two the menu display appends, which are never stored.
  if (kind.size() == 1 && kind[0] != launchr::kEntryExitToDos &&
      kind[0] != launchr::kEntryPreviousMenu)
    return kind[0];
  Refuse(node, "kind \"" + kind + "\" is none of program, submenu, commands, unused");
}

// Turns the mark's name into the content of the reserved field, which is where menu entries carry
// it.
std::string MarkReserved(const toml::node& node) {
  const std::string mark = Text(node, "mark", 20);
  if (mark == "graphical") return ReservedWithMark(ImportMark::kGraphical);
  if (mark == "terminal") return ReservedWithMark(ImportMark::kTerminal);
  if (mark == "category") return ReservedWithMark(ImportMark::kCategory);
  if (mark == "more") return ReservedWithMark(ImportMark::kMore);
  Refuse(node, "mark \"" + mark + "\" is none of graphical, terminal, category, more");
}

TextEntry ReadEntry(const toml::table& table) {
  OnlyKeys(table,
           {"kind", "description", "drive", "directory", "command", "submenu", "mark", "reserved",
            "password", "has_help", "help"},
           "an entry");
  TextEntry entry;
  entry.line = static_cast<int>(table.source().begin.line);
  // An entry that gives neither mark nor reserved counts as unmarked; the two keys further down
  // overwrite this.
  entry.reserved = ReservedWithMark(ImportMark::kNone);
  const toml::node* kind = table.get("kind");
  if (kind == nullptr) Refuse(table, "an entry needs a kind");
  entry.kind = KindCode(*kind);
  if (const toml::node* n = table.get("description"))
    entry.description = Text(*n, "description", 40);
  if (const toml::node* n = table.get("drive")) {
    // Text drops trailing blanks, so "" and " " both arrive empty and become a blank drive.
    // Letters keep the case they were written in.
    const std::string drive = Text(*n, "drive", 1);
    const char letter = drive.empty() ? ' ' : drive[0];
    if (letter != ' ' && !((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
      Refuse(*n, "drive \"" + drive + "\" is no drive letter");
    entry.drive = letter;
  }
  if (const toml::node* n = table.get("directory")) entry.directory = Text(*n, "directory", 50);
  if (const toml::node* n = table.get("command")) entry.command = Text(*n, "command", 50);
  if (const toml::node* n = table.get("submenu")) {
    // A string links by the target menu's id, an integer by its record number. CheckLinks resolves
    // both once all menus are known.
    if (n->is_string()) {
      entry.submenu_id = Text(*n, "submenu", 40);
      if (entry.submenu_id.empty()) Refuse(*n, "submenu names no menu");
    } else {
      // The limits are those of a signed 16-bit number. Negative and zero values get through here;
      // for a submenu entry, CheckLinks then requires the number to be the record of some menu.
      entry.submenu = static_cast<int>(Number(*n, "submenu", -32768, 32767));
    }
  }
  // Zero stands for no link, so a submenu entry with submenu = 0 is refused just like one without
  // the key.
  if (entry.kind == launchr::kEntrySubMenu && entry.submenu == 0 && entry.submenu_id.empty())
    Refuse(table, "a submenu entry needs submenu = the record (or id) of its menu");
  if (entry.kind == launchr::kEntrySubMenu && entry.description.empty())
    Refuse(table, "a submenu entry needs a description");
  // submenu_id is filled from this key alone, so the node looked up here exists. A plain number is
  // still accepted on other kinds and kept in the entry.
  if (entry.kind != launchr::kEntrySubMenu && !entry.submenu_id.empty())
    Refuse(*table.get("submenu"), "only a submenu entry links to a menu by its id");
  const toml::node* mark = table.get("mark");
  const toml::node* reserved = table.get("reserved");
  // Both keys set the same field, so accepting the two together would let one silently win.
  if (mark != nullptr && reserved != nullptr) Refuse(*reserved, "give mark or reserved, not both");
  if (mark != nullptr) entry.reserved = MarkReserved(*mark);
  if (reserved != nullptr) {
    entry.reserved = Text(*reserved, "reserved", kReservedWidth);
    // Text removed the trailing blanks, and this pads the value back to its full width: "AB"
    // becomes AB followed by blanks up to kReservedWidth.
    entry.reserved.resize(kReservedWidth, ' ');
  }
  if (const toml::node* n = table.get("password")) entry.password = Text(*n, "password", 8);
  if (const toml::node* n = table.get("has_help")) {
    const auto* flag = n->as_boolean();
    if (flag == nullptr) Refuse(*n, "has_help must be true or false");
    entry.has_help = flag->get();
  }
  if (const toml::node* n = table.get("help")) {
    const auto* lines = n->as_array();
    if (lines == nullptr) Refuse(*n, "help must be a list of lines");
    // The number of lines is checked before any is read; each line then has its own width check,
    // and an empty line is allowed.
    if (lines->size() > size_t{launchr::kMaxHelpLines})
      Refuse(*n, "help has " + std::to_string(lines->size()) + " lines, at most " +
                     std::to_string(launchr::kMaxHelpLines) + " fit");
    for (const toml::node& line : *lines)
      entry.help.push_back(Text(line, "a help line", launchr::kHelpTextWidth));
  }
  return entry;
}

TextMenu ReadMenu(const toml::table& table) {
  OnlyKeys(table, {"record", "id", "title", "entry"}, "a menu");
  TextMenu menu;
  menu.line = static_cast<int>(table.source().begin.line);
  // A menu may leave the record out. CheckLinks takes 0 as "no number given", which is why the
  // range here starts at 1.
  if (const toml::node* n = table.get("record"))
    menu.record = static_cast<int>(Number(*n, "record", 1, launchr::kMaxMenuRecords));
  if (const toml::node* n = table.get("id")) {
    menu.id = Text(*n, "id", 40);
    // Refused because an empty id means "no id" to CheckLinks, and the menu could then not be
    // found by it.
    if (menu.id.empty()) Refuse(*n, "id is empty");
  }
  const toml::node* title = table.get("title");
  if (title == nullptr) Refuse(table, "a menu needs a title");
  menu.title = Text(*title, "title", launchr::kMenuTitleWidth);
  // Text has removed trailing blanks, so a title made of blanks alone is caught here as well.
  if (menu.title.empty()) Refuse(*title, "a menu's title cannot be blank (a blank title frees it)");
  if (const toml::node* n = table.get("entry")) {
    const auto* entries = n->as_array();
    // Once this has passed, each element is a table, so as_table() in the loop below does not
    // return null.
    if (entries == nullptr || !entries->is_array_of_tables())
      Refuse(*n, "entries are written as [[menu.entry]] tables");
    if (entries->size() > size_t{launchr::kUpkeepEntries})
      Refuse(*n, "a menu holds at most " + std::to_string(launchr::kUpkeepEntries) + " entries");
    for (const toml::node& entry : *entries) menu.entries.push_back(ReadEntry(*entry.as_table()));
  }
  return menu;
}

// A password that is not given keeps the value ParseMenuToml reset it to; blanks at the end of a
// given one are dropped.
void ReadPasswords(const toml::table& table, TextPasswords& passwords) {
  OnlyKeys(table, {"run", "exit", "shell", "maintenance"}, "[passwords]");
  if (const toml::node* n = table.get("run")) passwords.run = Text(*n, "run", 8);
  if (const toml::node* n = table.get("exit")) passwords.exit = Text(*n, "exit", 8);
  if (const toml::node* n = table.get("shell")) passwords.shell = Text(*n, "shell", 8);
  if (const toml::node* n = table.get("maintenance"))
    passwords.maintenance = Text(*n, "maintenance", 8);
}

// The links of the whole tree: each sub-menu entry names a menu of the file, each menu is opened
// by at most one entry, and every menu is reached from the main menu.
void CheckLinks(const MenuText& text) {
  // Both maps lead to a position in text.menus. They are filled completely before any link is
  // followed, because an entry may name a menu that stands later in the file.
  std::map<int, size_t> by_record;
  std::map<std::string, size_t> by_id;
  for (size_t k = 0; k < text.menus.size(); ++k) {
    const TextMenu& menu = text.menus[k];
    // emplace reports false when the key is already there, which is how a duplicate shows. Menus
    // without a number or without an id are left out of the respective map.
    if (menu.record != 0 && !by_record.emplace(menu.record, k).second)
      throw Fault{menu.line, "record " + std::to_string(menu.record) + " is given to two menus"};
    if (!menu.id.empty() && !by_id.emplace(menu.id, k).second)
      throw Fault{menu.line, "id \"" + menu.id + "\" is given to two menus"};
  }
  if (by_record.count(1) == 0) throw Fault{1, "no menu has record = 1, the main menu"};
  // For each menu, the position of the menu that opens it, or -1 while none has been found.
  std::vector<int> parent(text.menus.size(), -1);
  for (size_t k = 0; k < text.menus.size(); ++k) {
    for (const TextEntry& entry : text.menus[k].entries) {
      // Submenu numbers on entries of other kinds are not treated as links and are not checked.
      if (entry.kind != launchr::kEntrySubMenu) continue;
      size_t target = 0;
      if (!entry.submenu_id.empty()) {
        const auto found = by_id.find(entry.submenu_id);
        if (found == by_id.end())
          throw Fault{entry.line, "submenu \"" + entry.submenu_id + "\" is no menu's id"};
        target = found->second;
      } else {
        const auto found = by_record.find(entry.submenu);
        if (found == by_record.end())
          throw Fault{entry.line,
                      "submenu " + std::to_string(entry.submenu) + " is no menu's record"};
        target = found->second;
      }
      // Keeps the main menu without a parent, so that the upward walk below has one fixed end.
      if (text.menus[target].record == 1)
        throw Fault{entry.line, "the main menu cannot be a sub-menu"};
      // A second link to the same menu finds the parent already set. One parent per menu is also
      // what makes the walk below unambiguous.
      if (parent[target] >= 0)
        throw Fault{entry.line, "the menu of line " + std::to_string(text.menus[target].line) +
                                    " is opened by two entries"};
      parent[target] = static_cast<int>(k);
    }
  }
  // With one parent each, a menu not reached from the main menu has none or sits on a loop.
  for (size_t k = 0; k < text.menus.size(); ++k) {
    // Climbs from parent to parent until it meets the main menu or a menu without a parent. The
    // step limit ends a loop: if two menus of a three-menu file open each other, the walk stops
    // after four moves on a menu that is not record 1, and the fault is raised.
    size_t at = k;
    size_t steps = 0;
    while (text.menus[at].record != 1 && parent[at] >= 0 && steps <= text.menus.size()) {
      at = static_cast<size_t>(parent[at]);
      ++steps;
    }
    // The fault names the menu the walk started from, not the one where it ended.
    if (text.menus[at].record != 1)
      throw Fault{text.menus[k].line,
                  "the menu \"" + text.menus[k].title + "\" is not reached from the main menu"};
  }
}

}  // namespace

// On failure the error holds "line: reason" and text may be partly filled, so callers must use it
// only after a true result.
bool ParseMenuToml(const std::string& toml_text, MenuText& text, std::string& error) {
  // Clears what an earlier call left, since the menus are appended below.
  text = MenuText{};
  try {
    const toml::table root = toml::parse(toml_text);
    OnlyKeys(root, {"menu", "passwords"}, "the file");
    if (const toml::node* n = root.get("passwords")) {
      if (!n->is_table()) Refuse(*n, "passwords is written as a [passwords] table");
      ReadPasswords(*n->as_table(), text.passwords);
    }
    const toml::node* menus = root.get("menu");
    if (menus == nullptr || !menus->is_array_of_tables())
      throw Fault{1, "the file holds no [[menu]] tables"};
    if (menus->as_array()->size() > size_t{launchr::kMaxMenuRecords})
      Refuse(*menus, "more menus than the menu file's " + std::to_string(launchr::kMaxMenuRecords) +
                         " records");
    for (const toml::node& menu : *menus->as_array())
      text.menus.push_back(ReadMenu(*menu.as_table()));
    // Runs last because links can be judged only against the complete list of menus.
    CheckLinks(text);
  } catch (const toml::parse_error& e) {
    // Syntax errors from toml++ get the same "line: reason" form as the faults raised here, so the
    // caller can put the file name before either.
    error = std::to_string(e.source().begin.line) + ": " + std::string(e.description());
    return false;
  } catch (const Fault& fault) {
    error = std::to_string(fault.line) + ": " + fault.reason;
    return false;
  }
  return true;
}

}  // namespace lnrmenu
