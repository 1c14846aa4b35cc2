// The colour setup screen (F4 on the main menu): the five menu colours chosen from a grid of marks,
// five groups of eleven, with a sample menu drawn below the grid in the colours marked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "launchr/data/settings_file.h"

namespace launchr {

inline constexpr const char* kColourScreenFile = "COLsetup.scr";
inline constexpr int kColourGroups = 5;
inline constexpr int kColoursPerGroup = 11;
inline constexpr int kColourMarks = kColourGroups * kColoursPerGroup;

// The colour each field of a group stands for, k = 1 to 11. Colours 1, 2, 3, 4 and 6 are not
// offered.
inline constexpr std::array<int, kColoursPerGroup> kMarkColours = {0,  7,  5,  15, 8, 9,
                                                                   10, 11, 12, 13, 14};

// The five colours in the order of the groups: group g is fields 11g + 1 to 11g + 11.
struct MenuColours {
  int16_t text{0};
  int16_t key{0};
  int16_t title{0};
  int16_t bar{0};
  int16_t back{0};
  bool operator==(const MenuColours&) const = default;
};
MenuColours MenuColoursOf(const SettingsRecord& record);
void StoreMenuColours(SettingsRecord& record, const MenuColours& colours);

// The screen's state while it is open: the colours stored when it opened, which a group without a
// mark keeps. Every opening sets it afresh; ResetLaunchr clears it.
struct ColourSetupRecord {
  MenuColours Stored;
};
extern ColourSetupRecord ColourGrid;

void ColourSetup();

// The field k (1 to 11) of a group that stands for the colour, 0 when it is not offered.
int MarkOfColour(int colour);
// Field values 1 to 55 (entry 0 is field 1): one mark per group for the colours.
std::array<std::string, kColourMarks> MarksOfColours(const MenuColours& colours);
// The colours the marks choose; with several marks in a group the last one wins, and a group
// without a mark keeps its colour from `kept`.
MenuColours ColoursOfMarks(const std::string* field_values /* fields 1 to 55 */,
                           const MenuColours& kept);

// Left moves to the same colour in the next group, Right to the previous one, both wrapping round
// the 55 fields.
int FieldToTheLeft(int field);
int FieldToTheRight(int field);

// The sample menu in the colours given, below the grid.
void DrawColourSample(const MenuColours& colours);

}  // namespace launchr
