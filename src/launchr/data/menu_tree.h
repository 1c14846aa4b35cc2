// Menu tree upkeep on the open menu file: saving a record closes its gaps, brings the back links
// of its sub-menus up to date and frees the sub-trees of sub-menu entries that are gone; new
// sub-menus take the first free record. Entry 101 of a record never takes part.
//
// The entries' help lines are keyed by (record, entry position) in the help file, so they move
// with their entries here: EntryHelp records, for each in-memory entry, where its lines are.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launchr/data/menu_file.h"

namespace launchr {

inline constexpr int kUpkeepEntries = 100;  // entries 1 to 100 are stored and moved
inline constexpr int kMaxMenuRecords = 900;

// Where the help lines of an in-memory entry of the record being edited are. from: the entry
// number under which they stand in the help file for that record (0: none there). carried: the
// entry brought its lines along (pasted), and they are in `lines`, not yet in the file under it.
struct EntryHelpRecord {
  int16_t from{0};
  bool carried{false};
  std::vector<std::string> lines;
};
// Index 1 to 100; index 0 and 101 are not used.
extern std::array<EntryHelpRecord, kMenuEntryCount + 1> EntryHelp;

// The sub-menus CurrentMenuRecord linked when it was read or last saved: a sub-menu entry the file
// has and the record in memory lacks was cut here when it is one of these, and was added by
// another workstation meanwhile when it is not.
extern std::vector<int16_t> LoadedSubMenus;

// Every entry's lines under its own number, nothing carried, and LoadedSubMenus taken: the record
// as just read.
void TrackHelpOfLoadedRecord();
// The lines an entry takes along when it is cut: its carried lines, or those in the help file
// under (m, its from), at most 21.
std::vector<std::string> HelpLinesOfEntry(int m, int i);

// Entry i (1 to 100) of CurrentMenuRecord leaves: entries i + 1 to 100 move up one place, entry
// 100 becomes blank with SubMenu 0. Their help tracking moves along.
void RemoveMenuEntry(int i);
// Entries i to 99 move down one place and entry i becomes `entry`, whose help lines are `lines`
// (carried until the next save). Entry 100 falls off.
void InsertMenuEntry(int i, const MenuEntry& entry, const std::vector<std::string>& lines);

// Whether an entry takes part as used (its Kind is not blank).
bool EntryUsed(const MenuEntry& entry);

// Compacts CurrentMenuRecord, relinks or frees the sub-menus named by record m's sub-menu entries
// as stored in the file, writes the record as record m and moves the help lines of its entries to
// their new positions (freeing those of entries gone and of freed records). A sub-menu entry
// another workstation added to record m meanwhile is kept (after the used entries). The record is
// written before the sub-trees it no longer links are freed. The whole read-modify-write holds the
// menu records' lock. False when the file refused a step.
bool SaveMenuRecord(int m);
// The compaction step alone: the used entries of 1 to 100 close up in their order, blank entries
// with SubMenu 0 after them; the help tracking moves along.
void CompactMenuRecord();
// The lowest free record number from 1 to 900 (past the end of the file, or a blank title), or 0.
int FindFreeMenuRecord();
// Writes an empty menu with that title and back link as record n and frees help lines left under
// n by a record freed earlier; CurrentMenuRecord is left alone. False when a write failed.
bool WriteNewSubMenu(int n, std::string_view title, int parent_menu, int parent_entry);
// WriteNewSubMenu, then record n becomes CurrentMenuRecord.
bool CreateSubMenu(int n, std::string_view title, int parent_menu, int parent_entry);
// Rewrites the first 44 bytes of record s.
bool RelinkSubMenu(int s, std::string_view title, int parent_menu, int parent_entry);
// Frees record root and every record reachable from it through SubMenu links, leaves first, and
// returns the records freed in that order. A link back to a record on the way down is not
// followed, so a file whose links form a loop ends too.
std::vector<int> DeleteMenuTree(int root);
// Frees every record with a live title that no sub-menu entry of a record reachable from the main
// menu links (left by a program stopped between the steps of an upkeep, or by an older one), and
// the help lines under them; returns them. Holds the menu records' lock.
std::vector<int> ReclaimUnlinkedMenuRecords();

}  // namespace launchr
