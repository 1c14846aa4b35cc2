#include "launchr/data/menu_match.h"

#include <array>

namespace launchr {
namespace {

// Code page 437 letters from 80h to A5h and the plain letter each stands for; 0 for the signs
// (¢ £ ¥ ₧ ƒ) between them. æ and Æ have no plain letter and fold to æ.
constexpr char kAccentedLetters[] = "cueaaaaceeeiiiaae\x91\x91ooouuyou\0\0\0\0\0aiounn";
static_assert(sizeof kAccentedLetters - 1 == 0xA6 - 0x80);

constexpr uint8_t kSharpS = 0xE1;  // ß, a letter that folds to itself

struct FoldTables {
  std::array<uint8_t, 256> fold{};
  std::array<bool, 256> word{};
};

constexpr FoldTables MakeFoldTables() {
  FoldTables t;
  for (int c = 0; c < 256; ++c) {
    t.fold[c] = static_cast<uint8_t>(c);
    if (c >= 'A' && c <= 'Z') t.fold[c] = static_cast<uint8_t>(c - 'A' + 'a');
    t.word[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }
  for (int c = 0x80; c < 0xA6; ++c) {
    const auto plain = static_cast<uint8_t>(kAccentedLetters[c - 0x80]);
    if (plain == 0) continue;
    t.fold[c] = plain;
    t.word[c] = true;
  }
  t.word[kSharpS] = true;
  return t;
}

constexpr FoldTables kFold = MakeFoldTables();

// The shortest stretch of `field` holding the letters of `typed` in order, blanks of `typed`
// skipped; 0 when they are not all there.
int ShortestSpan(std::string_view field, std::string_view typed) {
  std::string letters;
  for (char c : typed) {
    if (c != ' ') letters += c;
  }
  if (letters.empty()) return 0;
  int best = 0;
  for (size_t start = field.find(letters[0]); start != std::string_view::npos;
       start = field.find(letters[0], start + 1)) {
    size_t at = start;
    size_t k = 1;
    for (; k < letters.size(); ++k) {
      at = field.find(letters[k], at + 1);
      if (at == std::string_view::npos) break;
    }
    // Letters missing after the first start are missing after every later one too.
    if (k < letters.size()) break;
    const int span = static_cast<int>(at - start + 1);
    if (best == 0 || span < best) best = span;
    if (best == static_cast<int>(letters.size())) break;
  }
  return best;
}

}  // namespace

uint8_t FoldCharacter(uint8_t c) {
  return kFold.fold[c];
}

std::string FoldText(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(kFold.fold[static_cast<uint8_t>(c)]);
  return folded;
}

bool IsWordCharacter(uint8_t c) {
  return kFold.word[c];
}

MatchRecord MatchField(std::string_view field, std::string_view typed) {
  if (typed.empty() || field.empty()) return {};
  bool inside = false;
  for (size_t at = field.find(typed); at != std::string_view::npos;
       at = field.find(typed, at + 1)) {
    if (at == 0 || !IsWordCharacter(static_cast<uint8_t>(field[at - 1]))) {
      return MatchRecord{MatchKind::kWordPrefix, 0};
    }
    inside = true;
  }
  if (inside) return MatchRecord{MatchKind::kSubstring, 0};
  const int span = ShortestSpan(field, typed);
  if (span == 0) return {};
  return MatchRecord{MatchKind::kInOrder, span};
}

bool BetterMatch(const MatchRecord& a, const MatchRecord& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  return a.span < b.span;
}

}  // namespace launchr
