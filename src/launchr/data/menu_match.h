// Matching typed text against the descriptions and program names of menu entries: text is folded
// (code page 437 letters to their plain lower-case letter, so "CAFÉ" is found by "cafe"), and a
// text matches the typed one in one of three ways, best first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace launchr {

enum class MatchKind : uint8_t {
  kWordPrefix,  // the typed text starts a word of the field
  kSubstring,   // it stands anywhere in the field
  kInOrder,     // its letters stand in the field in the same order, with others between
  kNone,
};

// How well one field matches. span: for kInOrder, the length of the stretch of the field that holds
// the letters in order (shorter ranks first): from the first place where the last letter completes
// them, back to the latest start from which they are all there; 0 for the other kinds.
struct MatchRecord {
  MatchKind kind{MatchKind::kNone};
  int span{0};
};

// The folded form of a code page 437 character: letters in lower case without their accents
// (Ä, ä, à, â, å are all "a"; Æ is æ), every other character as it is.
uint8_t FoldCharacter(uint8_t c);
std::string FoldText(std::string_view text);
// Letters (code page 437 ones included) and digits; anything else separates words.
bool IsWordCharacter(uint8_t c);

// Matches folded typed text against one folded field. Blanks in the typed text count for the
// first two kinds and are skipped for the third. Empty typed text matches nothing.
MatchRecord MatchField(std::string_view field, std::string_view typed);

// The span of a kInOrder match whose last letter the forward search found at `end`: from there
// back to the latest start from which the letters are all there (0 when they are not).
int InOrderSpanEndingAt(std::string_view field, std::string_view typed, size_t end);

// The better of two matches: kind first, then the shorter span.
bool BetterMatch(const MatchRecord& a, const MatchRecord& b);

}  // namespace launchr
