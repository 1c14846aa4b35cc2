/*
 * Flattens the menu tree into the global MenuIndex, so that searching needs no file reads.
 * EnsureMenuIndex compares the file's state with the one noted at the last build and, if they
 * differ, has BuildMenuIndex walk the records through a queue and add items and texts. The
 * accessors then cut an item's texts out of one shared string by offset. They expect a valid item
 * number, and their views last only until the next build or drop.
 */
#include "launchr/data/menu_index.h"

#include <algorithm>
#include <array>

#include "launchr/base/fixed_text.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_match.h"
#include "launchr/data/menu_tree.h"

namespace launchr {

MenuIndexRecord MenuIndex;

namespace {

struct MenuToWalk {
  int16_t menu{0};
  int16_t depth{0};
  int32_t parent{-1};
};

bool Listed(const MenuEntry& entry) {
  return (entry.Kind == kEntryProgram || entry.Kind == kEntrySubMenu ||
          entry.Kind == kEntryCommandList) &&
         !IsBlankText(std::string_view(entry.Description, sizeof entry.Description));
}

// With no blank in the command, find gives npos and substr keeps it whole: "EDIT A.TXT" gives
// "EDIT", "EDIT" stays "EDIT".
std::string ProgramName(const MenuEntry& entry) {
  const std::string command = TrimBlanks(std::string_view(entry.Command, sizeof entry.Command));
  return command.substr(0, command.find(' '));
}

// TextAt is taken before the texts are appended. With 120 characters in the pool, "INVOICES" and
// "INV" give the place {120, 8, 3}: the program starts at 128 and the next item at 131.
void AddItem(const MenuEntry& entry, const MenuToWalk& at, int entry_number) {
  const std::string description =
      TrimBlanks(std::string_view(entry.Description, sizeof entry.Description));
  const std::string program = entry.Kind == kEntryProgram ? ProgramName(entry) : std::string();
  MenuIndexItem item;
  item.Menu = at.menu;
  item.Entry = static_cast<int16_t>(entry_number);
  item.Depth = at.depth;
  item.Kind = entry.Kind;
  item.Parent = at.parent;
  MenuIndex.Places.push_back(MenuIndexPlace{static_cast<uint32_t>(MenuIndex.Text.size()),
                                            static_cast<uint8_t>(description.size()),
                                            static_cast<uint8_t>(program.size())});
  MenuIndex.Text += description;
  MenuIndex.Text += program;
  MenuIndex.Items.push_back(item);
}

// A sub-menu entry's link is followed once, to a record that can hold a menu.
bool Followed(const MenuEntry& entry, const std::array<bool, kMaxMenuRecords + 1>& listed) {
  if (entry.Kind != kEntrySubMenu) return false;
  if (!IsBlankText(std::string_view(entry.Password, sizeof entry.Password))) return false;
  const int n = entry.SubMenu;
  // The range is tested first because n then indexes `listed`.
  return n >= 1 && n <= kMaxMenuRecords && !listed[static_cast<size_t>(n)] && MenuRecordInFile(n);
}

void BuildMenuIndex() {
  // The number is carried across the reset, since FindMatches discards its kept levels only when
  // Generation differs.
  const uint32_t generation = MenuIndex.Generation + 1;
  MenuIndex = MenuIndexRecord{};
  MenuIndex.Generation = generation;
  // Noted before any record is read, so a change that arrives during the walk still differs from
  // these values at the next check.
  MenuIndex.FileChanges = MenuFileChangeCount();
  MenuIndex.FileLength = MenuFileLength();
  MenuIndex.FileTime = MenuFileTime();
  std::array<bool, kMaxMenuRecords + 1> listed{};
  std::vector<MenuToWalk> menus{MenuToWalk{1, 0, -1}};
  listed[1] = true;
  MenuRecord record;
  for (size_t next = 0; next < menus.size(); ++next) {
    // A copy, because the push_back below can move the elements of `menus`.
    const MenuToWalk at = menus[next];
    if (!ReadMenuRecord(at.menu, record)) continue;
    if (at.menu != 1 && IsBlankText(std::string_view(record.Title, sizeof record.Title))) continue;
    for (int i = 1; i <= kUpkeepEntries; ++i) {
      const MenuEntry& entry = EntryOf(record, i);
      if (!Listed(entry)) continue;
      AddItem(entry, at, i);
      if (!Followed(entry, listed)) continue;
      // Marked when queued, not when walked, so a second link met before the record's turn does
      // not queue it again. That later entry is still listed, with SubMenu 0.
      listed[static_cast<size_t>(entry.SubMenu)] = true;
      MenuIndex.Items.back().SubMenu = entry.SubMenu;
      // The parent is the item AddItem has just appended, hence size - 1.
      menus.push_back(MenuToWalk{entry.SubMenu, static_cast<int16_t>(at.depth + 1),
                                 static_cast<int32_t>(MenuIndex.Items.size() - 1)});
    }
  }
  // Folding replaces byte for byte, so the offsets in Places fit both strings. The spare bytes go
  // last and shift nothing.
  MenuIndex.Folded = FoldText(MenuIndex.Text);
  MenuIndex.Folded.append(kFoldedSpareBytes, '\0');
  MenuIndex.Built = true;
}

}  // namespace

void EnsureMenuIndex() {
  // A file replaced whole (lnrmenu apply) is the one the workstations share now.
  ReopenMenuFileIfReplaced();
  if (MenuIndex.Built && MenuIndex.FileChanges == MenuFileChangeCount() &&
      MenuIndex.FileLength == MenuFileLength() && MenuIndex.FileTime == MenuFileTime()) {
    return;
  }
  BuildMenuIndex();
}

void DropMenuIndex() {
  // Starting again from 0 would let a later build reuse a number under which matches are still
  // kept.
  const uint32_t generation = MenuIndex.Generation;
  MenuIndex = MenuIndexRecord{};
  MenuIndex.Generation = generation;
}

namespace {

// The description or the program name of an item in one of the two pools of texts.
std::string_view DescriptionIn(const std::string& texts, int32_t item) {
  const MenuIndexPlace& place = MenuIndex.Places[static_cast<size_t>(item)];
  return std::string_view(texts).substr(place.TextAt, place.DescriptionLength);
}
std::string_view ProgramIn(const std::string& texts, int32_t item) {
  const MenuIndexPlace& place = MenuIndex.Places[static_cast<size_t>(item)];
  return std::string_view(texts).substr(place.TextAt + place.DescriptionLength,
                                        place.ProgramLength);
}

}  // namespace

std::string_view IndexDescription(int32_t item) {
  return DescriptionIn(MenuIndex.Text, item);
}

std::string_view IndexProgram(int32_t item) {
  return ProgramIn(MenuIndex.Text, item);
}

std::string_view FoldedDescription(int32_t item) {
  return DescriptionIn(MenuIndex.Folded, item);
}

std::string_view FoldedProgram(int32_t item) {
  return ProgramIn(MenuIndex.Folded, item);
}

// Climbs by Parent, then reverses: item 7 with parent 2, itself in the main menu, gives 7, 2 and
// returns 2, 7. An item out of range gives an empty way.
std::vector<int32_t> IndexWay(int32_t item) {
  std::vector<int32_t> way;
  const auto count = static_cast<int32_t>(MenuIndex.Items.size());
  // Parents always stand before their children, so the walk up ends.
  for (int32_t at = item; at >= 0 && at < count && (way.empty() || at < way.back());
       at = MenuIndex.Items[static_cast<size_t>(at)].Parent) {
    way.push_back(at);
  }
  std::reverse(way.begin(), way.end());
  return way;
}

std::string IndexPath(int32_t item) {
  std::string path;
  for (int32_t at : IndexWay(item)) {
    if (!path.empty()) path += " > ";
    path += IndexDescription(at);
  }
  return path;
}

}  // namespace launchr
