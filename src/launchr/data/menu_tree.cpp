#include "launchr/data/menu_tree.h"

#include <algorithm>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"

namespace launchr {

std::array<EntryHelpRecord, kMenuEntryCount + 1> EntryHelp{};
std::vector<int16_t> LoadedSubMenus;

namespace {

// Holds the menu records' lock for a scope.
class RecordLock {
 public:
  // Remembers whether the lock was taken, since an unmatched unlock would lower the count of an
  // outer holder.
  RecordLock() : held_(LockMenuRecords()) {}
  ~RecordLock() {
    if (held_) UnlockMenuRecords();
  }
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

 private:
  bool held_;
};

bool TitleIsLive(int n) {
  return !IsBlankText(ReadMenuTitle(n));
}

// The first entry of record c whose SubMenu leads to a live record not on the way down.
int LiveChild(int c, const std::vector<int>& way_down) {
  // A failed read leaves the blank record here, whose SubMenu fields are all 0, so the walk ends
  // at c.
  MenuRecord record;
  ReadMenuRecord(c, record);
  for (int i = 1; i <= kUpkeepEntries; ++i) {
    const int child = EntryOf(record, i).SubMenu;
    if (child == 0) continue;
    if (std::find(way_down.begin(), way_down.end(), child) != way_down.end()) continue;
    if (TitleIsLive(child)) return child;
  }
  return 0;
}

}  // namespace

void TrackHelpOfLoadedRecord() {
  LoadedSubMenus.clear();
  for (int i = 0; i <= kMenuEntryCount; ++i) {
    EntryHelp[static_cast<size_t>(i)] = EntryHelpRecord{static_cast<int16_t>(i), false, {}};
    const MenuEntry& entry = EntryOf(CurrentMenuRecord, std::max(i, 1));
    if (i >= 1 && i <= kUpkeepEntries && entry.Kind == kEntrySubMenu)
      LoadedSubMenus.push_back(entry.SubMenu);
  }
}

std::vector<std::string> HelpLinesOfEntry(int m, int i) {
  if (i < 1 || i > kUpkeepEntries) return {};
  const EntryHelpRecord& help = EntryHelp[static_cast<size_t>(i)];
  if (help.carried) return help.lines;
  if (help.from < 1) return {};
  return ReadHelpLines(m, help.from, kMaxHelpLines);
}

bool EntryUsed(const MenuEntry& entry) {
  return entry.Kind != kEntryUnused;
}

void RemoveMenuEntry(int i) {
  if (i < 1 || i > kUpkeepEntries) return;
  for (int k = i; k < kUpkeepEntries; ++k) {
    EntryOf(CurrentMenuRecord, k) = EntryOf(CurrentMenuRecord, k + 1);
    // The moved-from slot keeps stale numbers until the next round, or the reset after the loop,
    // overwrites it.
    EntryHelp[static_cast<size_t>(k)] = std::move(EntryHelp[static_cast<size_t>(k + 1)]);
  }
  EntryOf(CurrentMenuRecord, kUpkeepEntries) = BlankMenuEntry();
  EntryHelp[kUpkeepEntries] = EntryHelpRecord{};
}

void InsertMenuEntry(int i, const MenuEntry& entry, const std::vector<std::string>& lines) {
  if (i < 1 || i > kUpkeepEntries) return;
  // Runs from the bottom up so that each entry is copied before its slot is overwritten: for i =
  // 98, 99 goes to 100, then 98 to 99.
  for (int k = kUpkeepEntries; k > i; --k) {
    EntryOf(CurrentMenuRecord, k) = EntryOf(CurrentMenuRecord, k - 1);
    EntryHelp[static_cast<size_t>(k)] = std::move(EntryHelp[static_cast<size_t>(k - 1)]);
  }
  EntryOf(CurrentMenuRecord, i) = entry;
  EntryHelp[static_cast<size_t>(i)] = EntryHelpRecord{0, !lines.empty(), lines};
}

void CompactMenuRecord() {
  int h = 0;  // highest used entry seen so far
  // With 1, 3 and 5 used, h stays 5: blank 4 pulls 5 up, then blank 2 pulls up the rest, leaving
  // 1, 2 and 3 used.
  for (int i = kUpkeepEntries; i >= 1; --i) {
    if (EntryUsed(EntryOf(CurrentMenuRecord, i))) {
      if (h == 0) h = i;
      continue;
    }
    if (h == 0) continue;
    for (int k = i; k < h; ++k) {
      EntryOf(CurrentMenuRecord, k) = EntryOf(CurrentMenuRecord, k + 1);
      EntryHelp[static_cast<size_t>(k)] = std::move(EntryHelp[static_cast<size_t>(k + 1)]);
    }
    EntryOf(CurrentMenuRecord, h) = BlankMenuEntry();
    EntryHelp[static_cast<size_t>(h)] = EntryHelpRecord{};
  }
}

bool SaveMenuRecord(int m) {
  if (m < 1) return false;
  RecordLock lock;
  CompactMenuRecord();

  // The record as the file has it now, which another workstation may have changed since this one
  // read it: a sub-menu entry it added there is kept, not taken for one cut here.
  bool ok = true;
  std::vector<int> cut;
  for (int i = 1; i <= kUpkeepEntries; ++i) {
    MenuEntry old;
    ReadMenuEntry(m, i, old);
    if (old.Kind != kEntrySubMenu) continue;
    int j = 0;
    for (int k = 1; k <= kUpkeepEntries; ++k) {
      if (EntryOf(CurrentMenuRecord, k).SubMenu == old.SubMenu) {
        j = k;
        break;
      }
    }
    const bool seen = std::find(LoadedSubMenus.begin(), LoadedSubMenus.end(), old.SubMenu) !=
                      LoadedSubMenus.end();
    if (j == 0 && !seen) {
      // Linked by another workstation meanwhile: it joins this record after its used entries.
      for (int k = 1; k <= kUpkeepEntries && j == 0; ++k) {
        if (!EntryUsed(EntryOf(CurrentMenuRecord, k))) j = k;
      }
      if (j == 0) continue;  // no room: the file's link goes, its records wait for the upkeep
      EntryOf(CurrentMenuRecord, j) = old;
      EntryHelp[static_cast<size_t>(j)] = EntryHelpRecord{static_cast<int16_t>(i), false, {}};
      LoadedSubMenus.push_back(old.SubMenu);
      if (j != i) {
        ok = RelinkSubMenu(old.SubMenu, RawFixedText(old.Description, sizeof old.Description), m,
                           j) &&
             ok;
      }
      continue;
    }
    if (j == 0) {
      cut.push_back(old.SubMenu);
      continue;
    }
    const MenuEntry& now = EntryOf(CurrentMenuRecord, j);
    if (j == i && FixedText(now.Description, sizeof now.Description) ==
                      FixedText(old.Description, sizeof old.Description)) {
      continue;
    }
    ok = RelinkSubMenu(old.SubMenu, RawFixedText(now.Description, sizeof now.Description), m, j) &&
         ok;
  }
  // The record that no longer links the cut sub-trees is written before they are freed, so that
  // a program stopped at any moment leaves no link to a freed record (only records nothing links,
  // which the upkeep reclaims).
  const bool written = WriteMenuRecord(m);
  ok = written && ok;
  std::vector<int> freed;
  if (written) {
    for (const int root : cut) {
      if (root == m) continue;  // a record linked to itself stays: it was just written
      const std::vector<int> gone = DeleteMenuTree(root);
      freed.insert(freed.end(), gone.begin(), gone.end());
    }
  }

  // The help lines follow their entries: lines in the file move to the entry's new number, those
  // of entries that are gone and of freed records become free, carried lines are written.
  std::vector<int> new_entry(kUpkeepEntries + 1, 0);
  for (int j = 1; j <= kUpkeepEntries; ++j) {
    const EntryHelpRecord& help = EntryHelp[static_cast<size_t>(j)];
    if (!help.carried && help.from >= 1 && help.from <= kUpkeepEntries) {
      new_entry[static_cast<size_t>(help.from)] = j;
    }
  }
  std::erase(freed, m);
  ok = RenumberHelpLines(m, new_entry, freed) && ok;
  for (int j = 1; j <= kUpkeepEntries; ++j) {
    const EntryHelpRecord& help = EntryHelp[static_cast<size_t>(j)];
    if (help.carried) ok = WriteHelpLines(m, j, help.lines) && ok;
  }
  TrackHelpOfLoadedRecord();
  return ok;
}

int FindFreeMenuRecord() {
  for (int n = 1; n <= kMaxMenuRecords; ++n) {
    // The number is not reserved: it stays free until a record with a non-blank title is written
    // there.
    if (!MenuRecordInFile(n) || !TitleIsLive(n)) return n;
  }
  return 0;
}

bool WriteNewSubMenu(int n, std::string_view title, int parent_menu, int parent_entry) {
  if (n < 1) return false;
  RecordLock lock;
  MenuRecord record = BlankMenuRecord();
  PutFixedText(record.Title, sizeof record.Title, title);
  record.ParentMenu = static_cast<int16_t>(parent_menu);
  record.ParentEntry = static_cast<int16_t>(parent_entry);
  if (!WriteMenuRecord(n, record)) return false;
  return RenumberHelpLines(n, std::vector<int>(kUpkeepEntries + 1, 0), {});
}

bool CreateSubMenu(int n, std::string_view title, int parent_menu, int parent_entry) {
  if (n < 1) return false;
  const bool ok = WriteNewSubMenu(n, title, parent_menu, parent_entry);
  ReadMenuRecord(n);
  TrackHelpOfLoadedRecord();
  return ok;
}

bool RelinkSubMenu(int s, std::string_view title, int parent_menu, int parent_entry) {
  return WriteMenuHead(s, title, static_cast<int16_t>(parent_menu),
                       static_cast<int16_t>(parent_entry));
}

std::vector<int> DeleteMenuTree(int root) {
  std::vector<int> freed;
  if (root < 1 || !TitleIsLive(root)) return freed;
  RecordLock lock;
  // Each pass frees one record and restarts at the root; the blanked title hides it from the next
  // walk. A chain 4, 7, 9 is freed as 9, 7, 4.
  for (;;) {
    // Walk down from the root to a record without a live child, and free it.
    std::vector<int> way_down{root};
    for (int child = LiveChild(root, way_down); child != 0;
         child = LiveChild(way_down.back(), way_down)) {
      way_down.push_back(child);
    }
    const int c = way_down.back();
    // Stops here because another pass would reach the same record again, without end.
    if (!WriteBlankMenuHead(c)) return freed;
    freed.push_back(c);
    if (c == root) return freed;
  }
}

}  // namespace launchr

namespace launchr {

std::vector<int> ReclaimUnlinkedMenuRecords() {
  std::vector<int> reclaimed;
  RecordLock lock;
  // Every record reachable from the main menu through sub-menu entries.
  std::vector<bool> linked(kMaxMenuRecords + 1, false);
  std::vector<int> to_visit{1};
  linked[1] = true;
  MenuRecord record;
  while (!to_visit.empty()) {
    const int n = to_visit.back();
    to_visit.pop_back();
    if (!ReadMenuRecord(n, record)) return reclaimed;  // unreadable: nothing is freed
    for (int i = 1; i <= kUpkeepEntries; ++i) {
      const MenuEntry& entry = EntryOf(record, i);
      if (entry.Kind != kEntrySubMenu || entry.SubMenu < 1 || entry.SubMenu > kMaxMenuRecords)
        continue;
      if (linked[static_cast<size_t>(entry.SubMenu)]) continue;
      linked[static_cast<size_t>(entry.SubMenu)] = true;
      to_visit.push_back(entry.SubMenu);
    }
  }
  for (int n = 2; n <= kMaxMenuRecords && MenuRecordInFile(n); ++n) {
    if (linked[static_cast<size_t>(n)] || !TitleIsLive(n)) continue;
    if (!WriteBlankMenuHead(n)) break;
    reclaimed.push_back(n);
  }
  if (!reclaimed.empty()) RenumberHelpLines(0, {}, reclaimed);
  return reclaimed;
}

}  // namespace launchr
