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

// The stretch of `field` holding the letters of `typed` in order (blanks of `typed` skipped), as
// fuzzy finders take it: the first place where the last letter completes them, and from there
// back the latest start. 0 when they are not all there.
int InOrderSpan(std::string_view field, std::string_view typed) {
  const size_t n = field.size();
  size_t at = 0;
  bool any = false;
  for (char c : typed) {
    if (c == ' ') continue;
    while (at < n && field[at] != c) ++at;
    if (at == n) return 0;
    ++at;
    any = true;
  }
  return any ? InOrderSpanEndingAt(field, typed, at - 1) : 0;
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
  const size_t n = field.size();
  const size_t m = typed.size();
  if (m == 0 || n == 0) return {};
  bool inside = false;
  for (size_t at = 0; at + m <= n; ++at) {
    if (field[at] != typed[0]) continue;
    size_t k = 1;
    while (k < m && field[at + k] == typed[k]) ++k;
    if (k < m) continue;
    if (at == 0 || !IsWordCharacter(static_cast<uint8_t>(field[at - 1]))) {
      return MatchRecord{MatchKind::kWordPrefix, 0};
    }
    inside = true;
  }
  if (inside) return MatchRecord{MatchKind::kSubstring, 0};
  const int span = InOrderSpan(field, typed);
  if (span == 0) return {};
  return MatchRecord{MatchKind::kInOrder, span};
}

int InOrderSpanEndingAt(std::string_view field, std::string_view typed, size_t end) {
  size_t start = end + 1;
  for (size_t k = typed.size(); k-- > 0;) {
    const char c = typed[k];
    if (c == ' ') continue;
    do {
      if (start == 0) return 0;  // not all there: `end` came from no forward search
      --start;
    } while (field[start] != c);
  }
  return static_cast<int>(end - start + 1);
}

bool BetterMatch(const MatchRecord& a, const MatchRecord& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  return a.span < b.span;
}

}  // namespace launchr
