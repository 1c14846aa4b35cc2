// The find index: the entries of every menu the user can reach from the main menu through
// sub-menu entries, built from the open menu file when first asked for and built again once the
// file has changed: written in this run, or its length or time of last change (to the two seconds
// DOS keeps) is not what it was, as after another workstation's save.
//
// The menus are walked breadth first from record 1, so the items stand by depth and, at one depth,
// in the order a person walking the tree meets them. Each record is walked at most once: a link to
// a record already on the list (a loop), out of 1 to 900, past the end of the file or to a free
// record (blank title) is not followed. A sub-menu entry with its own password is listed, but what
// lies behind it is not. Listed are entries 1 to 100 with a description and the kind "P", "S" or
// "C", the ones that do something when chosen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launchr {

struct MenuIndexItem {
  int16_t Menu{0};   // record number
  int16_t Entry{0};  // entry number in the record, 1 to 100
  int16_t Depth{0};  // 0 for an entry of the main menu
  char Kind{' '};
  int16_t SubMenu{0};  // a followed "S" entry's record, else 0
  int32_t Parent{-1};  // the item of the sub-menu entry that leads to Menu; -1 in the main menu
};

// Where an item's description (blanks around it removed) and then its program name (the command
// up to its first blank) stand in MenuIndex.Text and MenuIndex.Folded. Apart from the items: it is
// what matching reads of every item at each keystroke, packed so that it reads little memory.
struct MenuIndexPlace {
  uint32_t TextAt{0};
  uint8_t DescriptionLength{0};
  uint8_t ProgramLength{0};
};

// Matching reads a field eight bytes at a time, so the last read of the last field may go past it.
inline constexpr size_t kFoldedSpareBytes = 8;

struct MenuIndexRecord {
  bool Built{false};
  uint32_t Generation{0};  // grows with every build, so what was matched against an older one shows
  std::vector<MenuIndexItem> Items;
  std::vector<MenuIndexPlace> Places;  // one for each item
  std::string Text;                    // descriptions and program names as stored
  std::string Folded;                  // the same, FoldText, then kFoldedSpareBytes zero bytes
  // The menu file as it was when the index was built.
  uint32_t FileChanges{0};
  int64_t FileLength{0};
  uint32_t FileTime{0};
};
extern MenuIndexRecord MenuIndex;

// Builds the index from the open menu file, unless it is built and the file has not changed.
void EnsureMenuIndex();
// Forgets the index.
void DropMenuIndex();

// The texts of an item (an index into Items).
std::string_view IndexDescription(int32_t item);
std::string_view IndexProgram(int32_t item);
std::string_view FoldedDescription(int32_t item);
std::string_view FoldedProgram(int32_t item);

// The items from the main menu down to `item`: the sub-menu entries to choose on the way, then the
// item itself.
std::vector<int32_t> IndexWay(int32_t item);
// The descriptions of IndexWay joined by " > ": "ACCOUNTS > INVOICES > PRINT RUN".
std::string IndexPath(int32_t item);

}  // namespace launchr
