// Ranking the find index's items against typed text: whole-word prefixes first, then substrings,
// then letters in order (the shortest stretch first); at one rank by depth, then in the order of
// the index (the order the menus are met walking the tree). An item matches by its description or
// its program name, whichever matches better. Case does not matter, nor accents on code page 437
// letters.
//
// Typing on refines what was found for the shorter text: what each length of the typed text found
// is kept, with where in each field it stands, so one more letter looks only at the items the
// text before it matched, and there only at those places; Backspace goes back to what was found
// before. Leading blanks do not count.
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
// Where a match stands in the ranking: 0 word prefix, 1 substring, 2 + span for letters in order
// (spans beyond 100 count as 100); -1 for no match.
int MatchRank(const MatchRecord& match);

// The items of MenuIndex matching `typed` (as typed; only its first kFindTextLength characters
// count), best first. Blank text matches nothing.
void FindMatches(std::string_view typed, std::vector<int32_t>& ranked);

}  // namespace launchr
