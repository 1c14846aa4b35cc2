#include "launchr/data/menu_find.h"

#include <algorithm>
#include <array>
#include <string>

#include "launchr/data/menu_index.h"

namespace launchr {
namespace {

// The items holding the letters of Typed[0, k] in order, for each k from 1 to Typed's length,
// against the index of one generation.
struct FindCacheRecord {
  uint32_t generation{0};
  std::string typed;  // folded
  std::vector<std::vector<int32_t>> holding;
};
FindCacheRecord FindCache;

// Ranks: 0 word prefix, 1 substring, then 2 + span for letters in order.
constexpr int kLongestSpan = 100;
constexpr size_t kRanks = 2 + kLongestSpan + 1;

// Whether the letters of typed (blanks skipped) stand in the field in order.
bool HoldsInOrder(std::string_view field, std::string_view typed) {
  size_t at = 0;
  for (char c : typed) {
    if (c == ' ') continue;
    const size_t found = field.find(c, at);
    if (found == std::string_view::npos) return false;
    at = found + 1;
  }
  return true;
}

bool ItemHolds(const MenuIndexItem& item, std::string_view typed) {
  return HoldsInOrder(FoldedDescription(item), typed) || HoldsInOrder(FoldedProgram(item), typed);
}

// Candidates for the whole of FindCache.typed, filling the lengths not yet worked out.
const std::vector<int32_t>& Holding() {
  const std::string& typed = FindCache.typed;
  auto& holding = FindCache.holding;
  while (holding.size() < typed.size()) {
    const std::string_view prefix = std::string_view(typed).substr(0, holding.size() + 1);
    std::vector<int32_t> next;
    if (holding.empty()) {
      const auto count = static_cast<int32_t>(MenuIndex.Items.size());
      for (int32_t i = 0; i < count; ++i) {
        if (ItemHolds(MenuIndex.Items[static_cast<size_t>(i)], prefix)) next.push_back(i);
      }
    } else if (prefix.back() == ' ') {
      next = holding.back();
    } else {
      for (int32_t i : holding.back()) {
        if (ItemHolds(MenuIndex.Items[static_cast<size_t>(i)], prefix)) next.push_back(i);
      }
    }
    holding.push_back(std::move(next));
  }
  return holding.back();
}

int RankOf(const MatchRecord& match) {
  switch (match.kind) {
    case MatchKind::kWordPrefix:
      return 0;
    case MatchKind::kSubstring:
      return 1;
    case MatchKind::kInOrder:
      return 2 + std::min(match.span, kLongestSpan);
    case MatchKind::kNone:
      break;
  }
  return -1;
}

}  // namespace

MatchRecord MatchIndexItem(int32_t item, std::string_view folded_typed) {
  const MenuIndexItem& it = MenuIndex.Items[static_cast<size_t>(item)];
  const MatchRecord by_description = MatchField(FoldedDescription(it), folded_typed);
  if (by_description.kind == MatchKind::kWordPrefix) return by_description;
  const MatchRecord by_program = MatchField(FoldedProgram(it), folded_typed);
  return BetterMatch(by_program, by_description) ? by_program : by_description;
}

void FindMatches(std::string_view typed, std::vector<int32_t>& ranked) {
  ranked.clear();
  std::string folded = FoldText(typed.substr(0, std::min(typed.size(), kFindTextLength)));
  if (folded.find_first_not_of(' ') == std::string::npos) return;

  if (FindCache.generation != MenuIndex.Generation) FindCache = FindCacheRecord{};
  FindCache.generation = MenuIndex.Generation;
  size_t same = 0;
  while (same < folded.size() && same < FindCache.typed.size() &&
         folded[same] == FindCache.typed[same]) {
    ++same;
  }
  FindCache.holding.resize(std::min(FindCache.holding.size(), same));
  FindCache.typed = folded;
  const std::vector<int32_t>& candidates = Holding();

  // A counting sort by rank keeps the index's order (depth, then menu order) within each rank.
  std::vector<int16_t> ranks(candidates.size(), -1);
  std::array<size_t, kRanks + 1> starts{};
  for (size_t k = 0; k < candidates.size(); ++k) {
    const int rank = RankOf(MatchIndexItem(candidates[k], folded));
    if (rank < 0) continue;
    ranks[k] = static_cast<int16_t>(rank);
    ++starts[static_cast<size_t>(rank) + 1];
  }
  for (size_t r = 1; r <= kRanks; ++r) starts[r] += starts[r - 1];
  ranked.resize(starts[kRanks]);
  for (size_t k = 0; k < candidates.size(); ++k) {
    if (ranks[k] < 0) continue;
    ranked[starts[static_cast<size_t>(ranks[k])]++] = candidates[k];
  }
}

}  // namespace launchr
