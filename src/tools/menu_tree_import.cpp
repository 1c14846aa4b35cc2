/*
 * Puts a list of programs into the menu file as category menus below the main menu, and replaces
 * what an earlier import left there. A mark in each entry's reserved field tells imported entries
 * from the owner's, which carry none and are kept. ReadPreviousImport gathers the old records and
 * the owner's entries in them, LayOutMenus builds a plan in memory, and WriteMenuPlan frees the
 * old records and writes the new ones. Planned menus refer to each other by position in the plan;
 * record numbers are given out during writing. The functions work on the menu file through launchr
 * calls and neither open nor lock it themselves.
 */
#include "tools/menu_tree_import.h"

#include <algorithm>

#include "launchr/base/fixed_text.h"

namespace lnrmenu {
namespace {

using launchr::FixedText;
using launchr::MenuEntry;
using launchr::MenuRecord;
using launchr::PutFixedText;

// The main menu has a fixed record, so the records handed out for imported menus start at 2.
constexpr int kMainMenu = 1;
constexpr int kMaxMenuRecords = 900;

ImportMark MarkOf(const MenuEntry& entry) {
  // The field has a fixed width, so its size is passed along rather than relying on a closing zero
  // byte.
  return MarkOfReserved(std::string_view(entry.Reserved, sizeof entry.Reserved));
}

// A zero byte as kind counts as an empty slot too, besides the regular unused code.
bool Used(const MenuEntry& entry) {
  return entry.Kind != launchr::kEntryUnused && entry.Kind != '\0';
}

// Leaves the link itself unset; WriteMenuPlan fills in SubMenu once the target has a record
// number.
MenuEntry SubMenuEntry(const std::string& title, ImportMark mark) {
  MenuEntry entry = launchr::BlankMenuEntry();
  PutFixedText(entry.Description, title);
  entry.Kind = launchr::kEntrySubMenu;
  PutFixedText(entry.Reserved, ReservedWithMark(mark));
  return entry;
}

// Collects the owner's entries of an imported menu and of its MORE menus, and the records seen.
void CollectImportedMenu(int record_number, std::vector<MenuEntry>& owner, std::set<int>& records) {
  // The set serves two ends: it stops a chain of MORE menus that loops, and it later tells
  // WriteMenuPlan which records to free. Record 1 is excluded, so the main menu can never be freed
  // this way.
  if (record_number < 2 || record_number > kMaxMenuRecords || records.count(record_number) != 0)
    return;  // a link out of range, or back to a record seen already: nothing more to follow
  MenuRecord record;
  if (!launchr::ReadMenuRecord(record_number, record) || !launchr::MenuRecordInFile(record_number))
    return;
  records.insert(record_number);
  for (int i = 1; i <= kEntriesPerMenu; ++i) {
    const MenuEntry& entry = launchr::EntryOf(record, i);
    if (!Used(entry)) continue;
    const ImportMark mark = MarkOf(entry);
    // MORE menus are followed because they merely continue this one. An owner's sub-menu is kept
    // as an entry and not followed, so its record stays out of the set and is not freed. Entries
    // with other marks are dropped, as the new import builds them afresh.
    if (mark == ImportMark::kMore && entry.Kind == launchr::kEntrySubMenu) {
      CollectImportedMenu(entry.SubMenu, owner, records);
    } else if (mark == ImportMark::kNone) {
      owner.push_back(entry);
    }
  }
}

// The lowest record from 2 to 900 that is past the end of the file or has a blank title and is
// not taken already; 0 when none is.
int FreeRecord(const std::set<int>& taken) {
  // Starts from 2 each time, so gaps are filled first: with 2 taken, 3 titled and 4 blank, the
  // result is 4.
  for (int n = 2; n <= kMaxMenuRecords; ++n) {
    if (taken.count(n) != 0) continue;
    if (!launchr::MenuRecordInFile(n)) return n;
    const std::string title = launchr::ReadMenuTitle(n);
    if (title.find_first_not_of(' ') == std::string::npos) return n;
  }
  return 0;
}

// Tells an owner's sub-menu where its entry now stands, and passes the entry's description as its
// title. Entries that link to no menu need nothing and count as success.
bool Relink(const MenuEntry& entry, int parent_menu, int parent_entry) {
  if (entry.Kind != launchr::kEntrySubMenu || entry.SubMenu < 1) return true;
  return launchr::WriteMenuHead(
      entry.SubMenu, std::string_view(entry.Description, sizeof entry.Description),
      static_cast<int16_t>(parent_menu), static_cast<int16_t>(parent_entry));
}

// One entry's line: its description, and for a program where it lives and how it starts.
std::string DescribeEntry(const MenuEntry& e, int depth) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += FixedText(e.Description);
  if (e.Kind == launchr::kEntryProgram) {
    // Pads to column 46 so that the paths line up; a longer description pushes its path to the
    // right.
    if (line.size() < 46) line.resize(46, ' ');
    line += std::string(1, e.Drive) + ":\\" + FixedText(e.Directory);
    // With drive C, directory DOS and command EDIT.COM the line shows C:\DOS\EDIT.COM. An empty
    // directory already ends in a backslash and gets no second one.
    if (line.back() != '\\') line += '\\';
    line += FixedText(e.Command);
  }
  if (MarkOf(e) == ImportMark::kTerminal) line += "  (terminal)";
  if (MarkOf(e) == ImportMark::kNone) line += "  (kept)";
  return line + "\n";
}

// Follows the child positions and indents each deeper menu by two more blanks. The recursion ends
// because LayOutMenus places a child after its parent in the plan.
void Describe(const MenuPlan& plan, int menu, int depth, std::string& out) {
  for (const PlannedItem& item : plan.menus[static_cast<size_t>(menu)].items) {
    if (item.child >= 0) {
      out += std::string(static_cast<size_t>(depth) * 2, ' ') + FixedText(item.entry.Description) +
             "\n";
      Describe(plan, item.child, depth + 1, out);
      continue;
    }
    out += DescribeEntry(item.entry, depth);
  }
}

}  // namespace

// The mark set here is what lets the next import recognise the entry as its own and replace it.
MenuEntry ProgramMenuEntry(const ImportedEntry& imported) {
  MenuEntry entry = launchr::BlankMenuEntry();
  PutFixedText(entry.Description, imported.description);
  entry.Drive = imported.drive;
  PutFixedText(entry.Directory, imported.directory);
  PutFixedText(entry.Command, imported.command);
  entry.Kind = launchr::kEntryProgram;
  PutFixedText(entry.Reserved, ReservedWithMark(imported.terminal ? ImportMark::kTerminal
                                                                  : ImportMark::kGraphical));
  return entry;
}

PreviousImport ReadPreviousImport() {
  PreviousImport previous;
  MenuRecord main;
  if (!launchr::ReadMenuRecord(kMainMenu, main)) return previous;
  for (int i = 1; i <= kEntriesPerMenu; ++i) {
    const MenuEntry& entry = launchr::EntryOf(main, i);
    if (entry.Kind != launchr::kEntrySubMenu || MarkOf(entry) != ImportMark::kCategory) continue;
    // Categories with the same title share one list. A category without owner entries still gets
    // an empty list, which LayOutMenus passes over.
    std::vector<MenuEntry>& owner = previous.owner_entries[FixedText(entry.Description)];
    CollectImportedMenu(entry.SubMenu, owner, previous.records);
  }
  return previous;
}

// Makes a chain of one or more menus for each category and touches no file. The start of each
// chain is noted in plan.categories.
MenuPlan LayOutMenus(const std::vector<ImportedEntry>& entries,
                     const std::map<std::string, std::vector<MenuEntry>>& owner_entries) {
  std::map<std::string, std::vector<const ImportedEntry*>> by_category;
  for (const ImportedEntry& entry : entries) by_category[entry.category].push_back(&entry);
  for (const auto& [title, owner] : owner_entries) {
    // The bare index adds the title with no programs, so a category whose programs are all gone
    // survives while the owner has entries in it.
    if (!owner.empty()) by_category[title];  // kept for the owner's entries alone
  }
  MenuPlan plan;
  for (auto& [title, apps] : by_category) {  // std::map: sorted by title
    // Programs with equal descriptions are ordered by id, so the layout does not depend on the
    // order of the input.
    std::stable_sort(apps.begin(), apps.end(), [](const ImportedEntry* a, const ImportedEntry* b) {
      return a->description != b->description ? a->description < b->description : a->id < b->id;
    });
    std::vector<MenuEntry> items;
    // The owner's entries come first, in the order they were collected, and the programs follow.
    if (const auto owner = owner_entries.find(title); owner != owner_entries.end())
      items = owner->second;
    for (const ImportedEntry* app : apps) items.push_back(ProgramMenuEntry(*app));

    plan.categories.push_back(static_cast<int>(plan.menus.size()));
    size_t next = 0;
    std::string menu_title = title;
    for (;;) {
      PlannedMenu menu;
      menu.title = menu_title;
      const size_t left = items.size() - next;
      // The last place goes to MORE only when the rest does not fit. If a menu held 10 entries, 23
      // items would become 9 and MORE, 9 and MORE, then 5, while exactly 10 would fill one menu
      // without MORE.
      const bool more = left > static_cast<size_t>(kEntriesPerMenu);
      const size_t take = more ? kEntriesPerMenu - 1 : left;
      for (size_t k = 0; k < take; ++k) menu.items.push_back(PlannedItem{items[next + k], -1});
      next += take;
      if (more) {
        // The present menu is not in the plan yet, so it will take position size() and its
        // continuation size() + 1. This holds only while the continuation is the very next menu
        // added.
        menu.items.push_back(PlannedItem{SubMenuEntry(kMoreTitle, ImportMark::kMore),
                                         static_cast<int>(plan.menus.size()) + 1});
      }
      plan.menus.push_back(std::move(menu));
      if (!more) break;
      menu_title = kMoreTitle;
    }
  }
  return plan;
}

// Needs the same previous import that supplied the owner's entries for the plan, since the records
// holding those entries are freed at the start.
bool WriteMenuPlan(const MenuPlan& plan, const PreviousImport& previous, WriteSummary& summary,
                   std::string& error) {
  summary = WriteSummary{};
  auto fail = [&](const std::string& what) {
    error = "cannot write the menu file (" + what + ")";
    return false;
  };
  // Freed before FreeRecord is first called, so that the new menus can use these numbers again.
  for (int record : previous.records) {
    if (!launchr::WriteBlankMenuHead(record)) return fail("freeing a record");
  }

  // The main menu: the owner's entries stay, a previous import's categories keep their places
  // while the plan still has them, new categories follow in order.
  MenuRecord main;
  if (!launchr::ReadMenuRecord(kMainMenu, main)) return fail("reading the main menu");
  std::map<std::string, int> category_of_title;
  // Category titles are unique in the plan because they were map keys there, so each one leads to
  // a single menu.
  for (int c : plan.categories) category_of_title[plan.menus[static_cast<size_t>(c)].title] = c;
  struct Slot {
    MenuEntry entry;
    int category{-1};     // planned category menu
    int old_position{0};  // an owner's entry: where it stood
  };
  std::vector<Slot> slots;
  std::set<int> placed;
  for (int i = 1; i <= kEntriesPerMenu; ++i) {
    const MenuEntry& entry = launchr::EntryOf(main, i);
    if (!Used(entry)) continue;
    if (entry.Kind == launchr::kEntrySubMenu && MarkOf(entry) == ImportMark::kCategory) {
      const auto found = category_of_title.find(FixedText(entry.Description));
      // Drops a category the plan no longer has, and a second main menu entry for one that is
      // already placed.
      if (found == category_of_title.end() || placed.count(found->second) != 0) continue;
      slots.push_back(Slot{entry, found->second, 0});
      placed.insert(found->second);
    } else {
      slots.push_back(Slot{entry, -1, i});
    }
  }
  for (int c : plan.categories) {
    if (placed.count(c) != 0) continue;
    // With the main menu full, a new category is reported in the summary instead of failing the
    // run. Its menus never enter the order list below, so they take no records.
    if (slots.size() >= static_cast<size_t>(kEntriesPerMenu)) {
      summary.dropped_categories.push_back(plan.menus[static_cast<size_t>(c)].title);
      continue;
    }
    slots.push_back(
        Slot{SubMenuEntry(plan.menus[static_cast<size_t>(c)].title, ImportMark::kCategory), c, 0});
    placed.insert(c);
  }

  // Records for every planned menu reached from a category that found room, claimed at once.
  std::vector<int> record_of(plan.menus.size(), 0);
  std::set<int> taken;
  std::vector<int> parent_menu(plan.menus.size(), 0);
  std::vector<int> parent_entry(plan.menus.size(), 0);
  std::vector<int> order;  // planned menus to write, parents first
  for (size_t s = 0; s < slots.size(); ++s) {
    if (slots[s].category < 0) continue;
    parent_menu[static_cast<size_t>(slots[s].category)] = kMainMenu;
    // Slots count from 0, menu entries from 1.
    parent_entry[static_cast<size_t>(slots[s].category)] = static_cast<int>(s) + 1;
    order.push_back(slots[s].category);
  }
  // The list grows while it is walked, as each menu adds its children at the end. That puts
  // parents before children, and it is why the loop goes by index: an iterator would not survive
  // the push_back.
  for (size_t k = 0; k < order.size(); ++k) {
    const auto menu = static_cast<size_t>(order[k]);
    const int n = FreeRecord(taken);
    if (n == 0) return fail("all 900 menu records are in use");
    // Remembered by plan position, which turns the plan's child positions into record numbers in
    // the passes below.
    record_of[menu] = n;
    taken.insert(n);
    const PlannedMenu& planned = plan.menus[menu];
    for (size_t i = 0; i < planned.items.size(); ++i) {
      const int child = planned.items[i].child;
      if (child < 0) continue;
      parent_entry[static_cast<size_t>(child)] = static_cast<int>(i) + 1;
      order.push_back(child);
    }
    // A record that holds just the title marks the number as used in the file itself; the full
    // content replaces it in the last pass.
    MenuRecord claim = launchr::BlankMenuRecord();
    PutFixedText(claim.Title, planned.title);
    if (!launchr::WriteMenuRecord(n, claim)) return fail("claiming a record");
  }
  // Children learn their parent's record number here. Category menus are no menu's child in the
  // plan and keep the main menu set above.
  for (const int m : order) {
    const auto menu = static_cast<size_t>(m);
    const PlannedMenu& planned = plan.menus[menu];
    for (size_t i = 0; i < planned.items.size(); ++i) {
      const int child = planned.items[i].child;
      if (child >= 0) parent_menu[static_cast<size_t>(child)] = record_of[menu];
    }
  }
  for (const int m : order) {
    const auto menu = static_cast<size_t>(m);
    const PlannedMenu& planned = plan.menus[menu];
    MenuRecord record = launchr::BlankMenuRecord();
    PutFixedText(record.Title, planned.title);
    record.ParentMenu = static_cast<int16_t>(parent_menu[menu]);
    record.ParentEntry = static_cast<int16_t>(parent_entry[menu]);
    for (size_t i = 0; i < planned.items.size(); ++i) {
      MenuEntry entry = planned.items[i].entry;
      // Each child already has its number, so the link can be written even though the child's own
      // full record follows later. Numbers go up to 900 and fit 16 bits.
      if (planned.items[i].child >= 0)
        entry.SubMenu =
            static_cast<int16_t>(record_of[static_cast<size_t>(planned.items[i].child)]);
      // Counts imported programs alone; owner entries and MORE links carry other marks.
      if (MarkOf(entry) == ImportMark::kGraphical || MarkOf(entry) == ImportMark::kTerminal)
        ++summary.programs;
      launchr::EntryOf(record, static_cast<int>(i) + 1) = entry;
    }
    if (!launchr::WriteMenuRecord(record_of[menu], record)) return fail("writing a menu");
    ++summary.menus;
    // The owner's sub-menus inside an imported menu now hang from here.
    for (size_t i = 0; i < planned.items.size(); ++i) {
      // Entries with a child are the MORE links, whose menus get their parent from this same pass.
      // An owner's sub-menu at place 2 of new record 7 is told that its parent is now menu 7,
      // entry 2.
      const MenuEntry& entry = planned.items[i].entry;
      if (planned.items[i].child < 0 && MarkOf(entry) == ImportMark::kNone &&
          !Relink(entry, record_of[menu], static_cast<int>(i) + 1))
        return fail("relinking a sub-menu");
    }
  }

  // Clears the entries but keeps the rest of the record as read, such as the title. Without this,
  // places beyond the new last slot would still show old entries.
  for (int i = 1; i <= launchr::kMenuEntryCount; ++i)
    launchr::EntryOf(main, i) = launchr::BlankMenuEntry();
  for (size_t s = 0; s < slots.size(); ++s) {
    MenuEntry entry = slots[s].entry;
    // A category that kept its place still holds the number of its old, freed record, so the link
    // is always set anew.
    if (slots[s].category >= 0)
      entry.SubMenu = static_cast<int16_t>(record_of[static_cast<size_t>(slots[s].category)]);
    launchr::EntryOf(main, static_cast<int>(s) + 1) = entry;
  }
  if (!launchr::WriteMenuRecord(kMainMenu, main)) return fail("writing the main menu");
  // An owner's entry moves up when a category before it goes: with A, a dropped category and B, B
  // shifts from 3 to 2 and its sub-menu must be told. Categories are skipped because their parent
  // was written with their records.
  for (size_t s = 0; s < slots.size(); ++s) {
    const int position = static_cast<int>(s) + 1;
    if (slots[s].category < 0 && slots[s].old_position != position &&
        !Relink(slots[s].entry, kMainMenu, position))
      return fail("relinking a sub-menu");
  }
  return true;
}

// Gives the main menu entries without an import mark, in menu order, or an empty list when the
// file has no main menu record or it cannot be read.
std::vector<MenuEntry> OwnerMainMenuEntries() {
  std::vector<MenuEntry> owner;
  MenuRecord main;
  if (!launchr::MenuRecordInFile(kMainMenu) || !launchr::ReadMenuRecord(kMainMenu, main)) {
    return owner;
  }
  for (int i = 1; i <= kEntriesPerMenu; ++i) {
    const MenuEntry& entry = launchr::EntryOf(main, i);
    if (Used(entry) && MarkOf(entry) == ImportMark::kNone) owner.push_back(entry);
  }
  return owner;
}

// Builds the text from its arguments alone, without reading the menu file. The owner's entries are
// listed ahead of the categories, whatever places they hold among them in the main menu.
std::string DescribeMenuPlan(const MenuPlan& plan,
                             const std::vector<MenuEntry>& owner_main_entries) {
  std::string out = "MAIN MENU\n";
  for (const MenuEntry& entry : owner_main_entries) out += DescribeEntry(entry, 1);
  for (int c : plan.categories) {
    out += "  " + plan.menus[static_cast<size_t>(c)].title + "\n";
    Describe(plan, c, 2, out);
  }
  return out;
}

}  // namespace lnrmenu
