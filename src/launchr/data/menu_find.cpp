#include "launchr/data/menu_find.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "launchr/data/menu_index.h"

namespace launchr {
namespace {

// Ranks: 0 word prefix, 1 substring, then 2 + span for letters in order.
constexpr int kLongestSpan = 100;
constexpr size_t kRanks = 2 + kLongestSpan + 1;
constexpr uint8_t kNowhere = 0xFF;
// Positions in FieldProgress.at; descriptions hold 40 characters and commands 50.
constexpr size_t kLongestField = 64;

// How far one field matches the typed text so far: where the text stands whole, and where the
// forward search for its letters in order ended. One more letter only looks at those places.
struct FieldProgress {
  uint64_t at{0};  // bit i: the typed text stands at position i
  uint8_t end{kNowhere};
};
// Kept for every matching item of every level, so packed: 24 bytes.
struct ItemProgress {
  uint64_t description_at{0};
  uint64_t program_at{0};
  int32_t item{0};
  uint8_t description_end{kNowhere};
  uint8_t program_end{kNowhere};
  FieldProgress Description() const { return FieldProgress{description_at, description_end}; }
  FieldProgress Program() const { return FieldProgress{program_at, program_end}; }
  void Set(const FieldProgress& description, const FieldProgress& program) {
    description_at = description.at;
    description_end = description.end;
    program_at = program.at;
    program_end = program.end;
  }
};
static_assert(sizeof(ItemProgress) == 24);

// What one length of the typed text found: the matching items in index order with their progress,
// and the same items ranked.
struct FindLevelRecord {
  std::vector<ItemProgress> matching;
  std::vector<int32_t> ranked;
  std::vector<int16_t> ranks;  // of `matching`, while it is sorted
};
// The levels of FindCache.typed (level k for its first k + 1 characters), against the index of
// one generation. Levels past `used` are spare: their buffers are filled again for the next text,
// instead of fresh memory being taken (and faulted in) for every keystroke.
struct FindCacheRecord {
  uint32_t generation{0};
  std::string typed;  // folded, without leading blanks
  std::vector<FindLevelRecord> levels;
  size_t used{0};
};
FindCacheRecord FindCache;

// Bit i set where field[i] is c, for i below n (at most kLongestField). Eight characters are
// compared at a time, without a branch on what they hold; MenuIndex.Folded ends in spare bytes, so
// the last read of a field stays inside it.
// The helpers of the innermost loop below are always inlined: a call for each field of each item
// costs more than the work done in it.
[[gnu::always_inline]] inline uint64_t PositionsOf(const char* field, size_t n, char c) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr uint64_t kGather = 0x0102040810204080u;  // bit 7 of byte b to bit b of the top byte
  const uint64_t pattern = kOnes * static_cast<uint8_t>(c);
  n = std::min(n, kLongestField);
  uint64_t positions = 0;
  for (size_t at = 0; at < n; at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, field + at, sizeof word);
    // Character at + b in byte b.
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const uint64_t x = word ^ pattern;
    // Bit 7 of each byte that is c, and no other bit.
    const uint64_t same = ~(((x & kLow7) + kLow7) | x | kLow7);
    positions |= (((same >> 7) * kGather) >> 56) << at;
  }
  return n < 64 ? positions & ((uint64_t{1} << n) - 1) : positions;
}

[[gnu::always_inline]] inline FieldProgress StartField(const char* field, size_t n, char c) {
  FieldProgress p;
  p.at = PositionsOf(field, n, c);
  if (p.at != 0) p.end = static_cast<uint8_t>(std::countr_zero(p.at));
  return p;
}

// The progress after character k of the typed text, c.
[[gnu::always_inline]] inline FieldProgress ExtendField(const char* field, size_t n,
                                                        FieldProgress before, char c, size_t k) {
  if (before.at == 0 && before.end == kNowhere) return before;
  const uint64_t positions = PositionsOf(field, n, c);
  FieldProgress p;
  p.at = before.at & (positions >> k);
  // Blanks count for the whole text, not for the letters in order.
  if (c == ' ' || before.end == kNowhere) {
    p.end = before.end;
    return p;
  }
  // Shifting 2 by 63 leaves 0, so after the last position nothing is left.
  const uint64_t after = positions & ~((uint64_t{2} << before.end) - 1);
  if (after != 0) p.end = static_cast<uint8_t>(std::countr_zero(after));
  return p;
}

// As MatchField ranks the field (RankOf), from its progress; -1 when it does not match.
[[gnu::always_inline]] inline int FieldRank(std::string_view field, const FieldProgress& p,
                                            std::string_view typed) {
  for (uint64_t bits = p.at; bits != 0; bits &= bits - 1) {
    const auto i = static_cast<size_t>(std::countr_zero(bits));
    if (i == 0 || !IsWordCharacter(static_cast<uint8_t>(field[i - 1]))) return 0;
  }
  if (p.at != 0) return 1;
  if (p.end == kNowhere) return -1;
  const int span = InOrderSpanEndingAt(field, typed, p.end);
  return span == 0 ? -1 : 2 + std::min(span, kLongestSpan);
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

// Matches `typed` against the items the level before matched (every item for the first level):
// an item that matches a text matches every shorter start of it. A counting sort by rank keeps the
// index's order (depth, then menu order) within each rank.
void MatchLevel(const FindLevelRecord* before, std::string_view typed, FindLevelRecord& level) {
  const size_t k = typed.size() - 1;
  const char c = typed[k];
  const size_t count = before != nullptr ? before->matching.size() : MenuIndex.Items.size();
  std::vector<int16_t>& ranks = level.ranks;
  level.matching.clear();
  ranks.clear();
  level.matching.reserve(count);
  ranks.reserve(count);
  std::array<size_t, kRanks + 1> starts{};
  const char* folded = MenuIndex.Folded.data();
  for (size_t j = 0; j < count; ++j) {
    ItemProgress p;
    p.item = before != nullptr ? before->matching[j].item : static_cast<int32_t>(j);
    const MenuIndexPlace& place = MenuIndex.Places[static_cast<size_t>(p.item)];
    // FoldedDescription and FoldedProgram, without their checks in the innermost loop.
    const std::string_view description(folded + place.TextAt, place.DescriptionLength);
    const std::string_view program(folded + place.TextAt + place.DescriptionLength,
                                   place.ProgramLength);
    FieldProgress in_description;
    FieldProgress in_program;
    if (before != nullptr) {
      const ItemProgress& was = before->matching[j];
      in_description = ExtendField(description.data(), description.size(), was.Description(), c, k);
      in_program = ExtendField(program.data(), program.size(), was.Program(), c, k);
    } else {
      in_description = StartField(description.data(), description.size(), c);
      in_program = StartField(program.data(), program.size(), c);
    }
    const int by_description = FieldRank(description, in_description, typed);
    const int by_program = FieldRank(program, in_program, typed);
    const int rank = by_description < 0 ? by_program
                     : by_program < 0   ? by_description
                                        : std::min(by_description, by_program);
    if (rank < 0) continue;
    p.Set(in_description, in_program);
    level.matching.push_back(p);
    ranks.push_back(static_cast<int16_t>(rank));
    ++starts[static_cast<size_t>(rank) + 1];
  }
  for (size_t r = 1; r <= kRanks; ++r) starts[r] += starts[r - 1];
  level.ranked.resize(level.matching.size());
  for (size_t j = 0; j < level.matching.size(); ++j) {
    level.ranked[starts[static_cast<size_t>(ranks[j])]++] = level.matching[j].item;
  }
}

}  // namespace

MatchRecord MatchIndexItem(int32_t item, std::string_view folded_typed) {
  const MatchRecord by_description = MatchField(FoldedDescription(item), folded_typed);
  if (by_description.kind == MatchKind::kWordPrefix) return by_description;
  const MatchRecord by_program = MatchField(FoldedProgram(item), folded_typed);
  return BetterMatch(by_program, by_description) ? by_program : by_description;
}

int MatchRank(const MatchRecord& match) {
  return RankOf(match);
}

void FindMatches(std::string_view typed, std::vector<int32_t>& ranked) {
  ranked.clear();
  std::string folded = FoldText(typed.substr(0, std::min(typed.size(), kFindTextLength)));
  const size_t first = folded.find_first_not_of(' ');
  if (first == std::string::npos) return;
  folded.erase(0, first);

  if (FindCache.generation != MenuIndex.Generation) FindCache = FindCacheRecord{};
  FindCache.generation = MenuIndex.Generation;
  size_t same = 0;
  while (same < folded.size() && same < FindCache.typed.size() &&
         folded[same] == FindCache.typed[same]) {
    ++same;
  }
  FindCache.used = std::min(FindCache.used, same);
  FindCache.typed = folded;
  if (FindCache.levels.size() < folded.size()) FindCache.levels.resize(folded.size());
  for (; FindCache.used < folded.size(); ++FindCache.used) {
    const size_t k = FindCache.used;
    const FindLevelRecord* before = k == 0 ? nullptr : &FindCache.levels[k - 1];
    MatchLevel(before, std::string_view(folded).substr(0, k + 1), FindCache.levels[k]);
  }
  ranked = FindCache.levels[folded.size() - 1].ranked;
}

}  // namespace launchr
