// Ranking the find index's items against typed text: whole-word prefixes first, then substrings,
// then letters in order (the shortest stretch first); at one rank by depth, then in the order of
// the index (the order the menus are met walking the tree). An item matches by its description or
// its program name, whichever matches better. Case does not matter, nor accents on code page 437
// letters.
//
// Typing on refines what was found for the shorter text: the items that hold the letters typed so
// far in order are kept for each length, so one more letter looks only at those, and Backspace
// goes back to what was found before.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "launchr/data/menu_match.h"

namespace launchr {

// The longest text the find line takes.
inline constexpr size_t kFindTextLength = 40;

// The better match of the item's two fields against folded typed text.
MatchRecord MatchIndexItem(int32_t item, std::string_view folded_typed);

// The items of MenuIndex matching `typed` (as typed; only its first kFindTextLength characters
// count), best first. Blank text matches nothing.
void FindMatches(std::string_view typed, std::vector<int32_t>& ranked);

}  // namespace launchr
