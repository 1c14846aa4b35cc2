// Writing imported applications into LAUNCHR's menu file, keeping the owner's own entries and
// menus: what an earlier import made is found by the marks it left, and only that is replaced.
// Works on the menu file the data layer has open (in the current DOS directory).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "launchr/data/menu_file.h"
#include "tools/menu_import.h"

namespace lnrmenu {

// A menu the import lays out. An item that opens another planned menu names it by its index.
struct PlannedItem {
  launchr::MenuEntry entry;  // as it is stored; SubMenu of a planned child is filled in on writing
  int child{-1};             // index in MenuPlan::menus, -1 for none
};
struct PlannedMenu {
  std::string title;
  std::vector<PlannedItem> items;  // at most kEntriesPerMenu
};
struct MenuPlan {
  std::vector<PlannedMenu> menus;  // every category menu and its MORE menus
  std::vector<int> categories;     // the category menus, sorted by title
};

// What an earlier import left in the file: its category sub-menus by title, the owner's entries
// inside them (in their order, MORE menus included), and every record it made.
struct PreviousImport {
  std::map<std::string, std::vector<launchr::MenuEntry>> owner_entries;  // by category title
  std::set<int> records;
};
PreviousImport ReadPreviousImport();

// Lays the categories out: each category's owner entries first, then its applications sorted by
// name; a menu that would hold more than 100 entries holds 99 and a MORE entry that opens the
// rest. A category of no applications stays only while it holds owner entries.
MenuPlan LayOutMenus(const std::vector<ImportedEntry>& entries,
                     const std::map<std::string, std::vector<launchr::MenuEntry>>& owner_entries);

struct WriteSummary {
  int menus{0};                                 // records written
  int programs{0};                              // imported program entries written
  std::vector<std::string> dropped_categories;  // no room left in the main menu
};

// Replaces the previous import with the plan: frees the records it made, writes the planned
// menus into free records, and puts the category entries into the main menu (keeping the
// owner's entries where they are, and the categories of a previous import in their places).
// Owner sub-menus that move are relinked. False when the file cannot be written.
bool WriteMenuPlan(const MenuPlan& plan, const PreviousImport& previous, WriteSummary& summary,
                   std::string& error);

// The owner's own entries of the main menu (those no import made), in their order: an import
// keeps them where they are.
std::vector<launchr::MenuEntry> OwnerMainMenuEntries();

// The tree the plan gives, one line an entry, indented by depth, as --dry-run prints it: the
// owner's own main-menu entries first, then the categories; every entry of the owner's is marked
// "(kept)".
std::string DescribeMenuPlan(const MenuPlan& plan,
                             const std::vector<launchr::MenuEntry>& owner_main_entries = {});

// A blank entry with the given fields.
launchr::MenuEntry ProgramMenuEntry(const ImportedEntry& entry);

}  // namespace lnrmenu
