// What each field kind accepts and stores, and the decimal rounding behind number fields, tested
// directly on their procedures.
#include "launchr/forms/field_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "launchr/forms/decimal_rounding.h"

namespace launchr {
namespace {

// Sets just the members these tests vary, plus a fixed placeholder; the rest keep the defaults of
// FieldDefinition. The default length of 10 leaves room for the short values below.
FieldDefinition Kind(char kind, bool right_aligned = false, int max_length = 10) {
  FieldDefinition f;
  f.kind = kind;
  f.right_aligned = right_aligned;
  f.max_length = max_length;
  f.placeholder = '#';
  return f;
}

// Characters are judged one at a time, with no regard to what the field already holds. F appears
// twice because its answer for '-' depends on alignment: refused in a left-aligned field, taken in
// a right-aligned one. Letters for L and Y must be capitals.
TEST(FieldKinds, EachKindAcceptsItsCharacters) {
  struct Case {
    char kind;
    bool right_aligned;
    std::string accepted;
    // An empty string here means that no refusal is checked for that kind, since the loop over it
    // runs zero times.
    std::string refused;
  };
  const Case cases[] = {
      {.kind = 'A', .right_aligned = false, .accepted = "aZ9 -.~", .refused = ""},
      {.kind = 'N', .right_aligned = false, .accepted = "0123456789+-.", .refused = "a ,e"},
      {.kind = 'F', .right_aligned = false, .accepted = "0123456789", .refused = "-+.a "},
      {.kind = 'F', .right_aligned = true, .accepted = "0123456789-", .refused = "+.a "},
      {.kind = 'L', .right_aligned = false, .accepted = "AMZ", .refused = "az1 "},
      {.kind = 'Y', .right_aligned = false, .accepted = "YN", .refused = "yn X"},
      // a check box flips on any character
      {.kind = 'C', .right_aligned = false, .accepted = "x ", .refused = ""},
  };
  for (const Case& c : cases) {
    const FieldDefinition f = Kind(c.kind, c.right_aligned);
    for (char ch : c.accepted) EXPECT_TRUE(KindAccepts(f, ch)) << c.kind << " '" << ch << "'";
    for (char ch : c.refused) EXPECT_FALSE(KindAccepts(f, ch)) << c.kind << " '" << ch << "'";
  }
}

// The kind letter is case-sensitive, and the digits '1' to '9' are themselves the radio button
// kinds, so '0' must stay outside the range.
TEST(FieldKinds, CheckBoxesAndRadioButtonsAreKnownByTheirKind) {
  EXPECT_TRUE(IsCheckBoxKind('C'));
  EXPECT_FALSE(IsCheckBoxKind('c'));
  for (char kind : std::string("123456789")) EXPECT_TRUE(IsRadioButtonKind(kind)) << kind;
  for (char kind : std::string("0AC ")) EXPECT_FALSE(IsRadioButtonKind(kind)) << kind;
}

// Blanks go from both ends but stay between words. Rounding comes on top of that for N: " 2.345 "
// is trimmed, then its half goes up to 2.35. A blank number stays empty instead of turning into 0,
// and -0.005 goes up to zero, stored without a minus sign.
TEST(FieldKinds, ALeftFieldStoresItsValueTrimmedAndANumberRounded) {
  struct Case {
    char kind;
    std::string value;
    std::string stored;
  };
  const Case cases[] = {
      {.kind = 'A', .value = "  left and right  ", .stored = "left and right"},
      {.kind = 'A', .value = "   ", .stored = ""},
      {.kind = 'A', .value = "2.345", .stored = "2.345"},  // only number fields are rounded
      {.kind = 'N', .value = " 2.345 ", .stored = "2.35"},
      {.kind = 'N', .value = "   ", .stored = ""},
      {.kind = 'N', .value = "-0.005", .stored = "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalisedValue(c.kind, c.value), c.stored) << c.kind << " '" << c.value << "'";
}

// The places after the point in the mask set the scale, and the digits are pasted without a point
// because the mask supplies it: 2.5 under two places becomes 250. Length is measured on that
// scaled text, so 12.5 under three places is 12500, five characters, and is refused by a field of
// four.
TEST(FieldKinds, ACalculatorResultGoesOnlyIntoAnEmptyFieldThatCanHoldIt) {
  struct Case {
    char kind;
    std::string mask;
    int max_length;
    std::string value;
    std::string result;
    // No value means the paste is refused, which callers can tell apart from pasting an empty
    // text.
    std::optional<std::string> pasted;
  };
  const Case cases[] = {
      {.kind = 'A', .mask = "", .max_length = 10, .value = "", .result = "15", .pasted = "15"},
      // the field holds something
      {.kind = 'A',
       .mask = "",
       .max_length = 10,
       .value = "x",
       .result = "15",
       .pasted = std::nullopt},
      // a kind that takes no number
      {.kind = 'L',
       .mask = "",
       .max_length = 10,
       .value = "",
       .result = "15",
       .pasted = std::nullopt},
      // no point in the mask: as it is
      {.kind = 'N',
       .mask = "####",
       .max_length = 10,
       .value = "",
       .result = "2.5",
       .pasted = "2.5"},
      // two decimals through the mask
      {.kind = 'N',
       .mask = "##.##",
       .max_length = 10,
       .value = "",
       .result = "2.5",
       .pasted = "250"},
      // halves to the even integer
      {.kind = 'F',
       .mask = "###.##",
       .max_length = 5,
       .value = "",
       .result = "1.005",
       .pasted = "100"},
      // would need five places
      {.kind = 'N',
       .mask = "##.###",
       .max_length = 4,
       .value = "",
       .result = "12.5",
       .pasted = std::nullopt},
      // longer than the field
      {.kind = 'A',
       .mask = "",
       .max_length = 2,
       .value = "",
       .result = "123",
       .pasted = std::nullopt},
      // an empty display
      {.kind = 'N',
       .mask = "##.##",
       .max_length = 10,
       .value = "",
       .result = "",
       .pasted = std::nullopt},
  };
  for (const Case& c : cases) {
    // Every field here is right-aligned, so the rows differ only in kind, mask, length, present
    // value and result.
    const FieldDefinition f = Kind(c.kind, true, c.max_length);
    EXPECT_EQ(PastedValue(f, c.mask, c.value, c.result), c.pasted)
        << c.kind << " mask '" << c.mask << "' result '" << c.result << "'";
  }
}

// The number is multiplied by ten to the power of the decimals and returned as integer text. Only
// an exact half looks at the even neighbour: 2.5 gives 2, but 2.51 gives 3. The 1.015 row needs
// decimal arithmetic: 101.5 goes to 102, while a binary double holds slightly less than 1.015 and
// would drop to 101. Leading zeros vanish, text without a number counts as 0, and a result of zero
// carries no sign.
TEST(DecimalRounding, ScaledIntegersRoundHalvesToEven) {
  struct Case {
    std::string number;
    int decimals;
    std::string scaled;
  };
  const Case cases[] = {
      {.number = "12.5", .decimals = 2, .scaled = "1250"},
      {.number = "0.5", .decimals = 0, .scaled = "0"},
      {.number = "1.5", .decimals = 0, .scaled = "2"},
      {.number = "2.5", .decimals = 0, .scaled = "2"},
      {.number = "2.51", .decimals = 0, .scaled = "3"},
      {.number = "-2.5", .decimals = 0, .scaled = "-2"},
      {.number = "-3.5", .decimals = 0, .scaled = "-4"},
      {.number = "007.10", .decimals = 1, .scaled = "71"},
      {.number = "", .decimals = 2, .scaled = "0"},
      {.number = "  -0.04", .decimals = 1, .scaled = "0"},
      {.number = "9.995", .decimals = 2, .scaled = "1000"},
      {.number = "1.015", .decimals = 2, .scaled = "102"},
      {.number = "abc", .decimals = 3, .scaled = "0"},
      {.number = "5", .decimals = 3, .scaled = "5000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaledInteger(c.number, c.decimals), c.scaled)
        << "'" << c.number << "' with " << c.decimals;
}

// Up means towards the larger number, not away from zero: -1.235 becomes -1.23, whereas -1.236 is
// past the half and becomes -1.24. This differs from ScaledInteger, which sends halves to the even
// side. A rounded result loses its leading zero (.13) and trailing zeros (100), but a value that
// rounding would not change keeps its spelling, as 1.100 does.
TEST(DecimalRounding, NumberValuesKeepAtMostTwoDecimalsWithHalvesGoingUp) {
  struct Case {
    std::string value;
    std::string rounded;
  };
  const Case cases[] = {
      {"3.14159", "3.14"}, {"0.125", ".13"}, {"-1.235", "-1.23"}, {"-1.236", "-1.24"},
      {"99.995", "100"},   {"1.10", "1.10"}, {"1.100", "1.100"},  {"12", "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundedNumberValue(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace launchr
