// What each field kind accepts and stores, and the decimal rounding behind number fields, tested
// directly on their procedures.
#include "launchr/forms/field_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "launchr/forms/decimal_rounding.h"

namespace launchr {
namespace {

FieldDefinition Kind(char kind, bool right_aligned = false, int max_length = 10) {
  FieldDefinition f;
  f.kind = kind;
  f.right_aligned = right_aligned;
  f.max_length = max_length;
  f.placeholder = '#';
  return f;
}

TEST(FieldKinds, EachKindAcceptsItsCharacters) {
  struct Case {
    char kind;
    bool right_aligned;
    std::string accepted;
    std::string refused;
  };
  const Case cases[] = {
      {'A', false, "aZ9 -.~", ""},
      {'N', false, "0123456789+-.", "a ,e"},
      {'F', false, "0123456789", "-+.a "},
      {'F', true, "0123456789-", "+.a "},
      {'L', false, "AMZ", "az1 "},
      {'Y', false, "YN", "yn X"},
      {'C', false, "x ", ""},  // a check box flips on any character
  };
  for (const Case& c : cases) {
    const FieldDefinition f = Kind(c.kind, c.right_aligned);
    for (char ch : c.accepted) EXPECT_TRUE(KindAccepts(f, ch)) << c.kind << " '" << ch << "'";
    for (char ch : c.refused) EXPECT_FALSE(KindAccepts(f, ch)) << c.kind << " '" << ch << "'";
  }
}

TEST(FieldKinds, CheckBoxesAndRadioButtonsAreKnownByTheirKind) {
  EXPECT_TRUE(IsCheckBoxKind('C'));
  EXPECT_FALSE(IsCheckBoxKind('c'));
  for (char kind : std::string("123456789")) EXPECT_TRUE(IsRadioButtonKind(kind)) << kind;
  for (char kind : std::string("0AC ")) EXPECT_FALSE(IsRadioButtonKind(kind)) << kind;
}

TEST(FieldKinds, ALeftFieldStoresItsValueTrimmedAndANumberRounded) {
  struct Case {
    char kind;
    std::string value;
    std::string stored;
  };
  const Case cases[] = {
      {'A', "  left and right  ", "left and right"},
      {'A', "   ", ""},
      {'A', "2.345", "2.345"},  // only number fields are rounded
      {'N', " 2.345 ", "2.35"},
      {'N', "   ", ""},
      {'N', "-0.005", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalisedValue(c.kind, c.value), c.stored) << c.kind << " '" << c.value << "'";
}

TEST(FieldKinds, ACalculatorResultGoesOnlyIntoAnEmptyFieldThatCanHoldIt) {
  struct Case {
    char kind;
    std::string mask;
    int max_length;
    std::string value;
    std::string result;
    std::optional<std::string> pasted;
  };
  const Case cases[] = {
      {.kind = 'A', .mask = "", .max_length = 10, .value = "", .result = "15", .pasted = "15"},
      {.kind = 'A',
       .mask = "",
       .max_length = 10,
       .value = "x",
       .result = "15",
       .pasted = std::nullopt},  // the field holds something
      {.kind = 'L',
       .mask = "",
       .max_length = 10,
       .value = "",
       .result = "15",
       .pasted = std::nullopt},  // a kind that takes no number
      {.kind = 'N',
       .mask = "####",
       .max_length = 10,
       .value = "",
       .result = "2.5",
       .pasted = "2.5"},  // no point in the mask: as it is
      {.kind = 'N',
       .mask = "##.##",
       .max_length = 10,
       .value = "",
       .result = "2.5",
       .pasted = "250"},  // two decimals through the mask
      {.kind = 'F',
       .mask = "###.##",
       .max_length = 5,
       .value = "",
       .result = "1.005",
       .pasted = "100"},  // halves to the even integer
      {.kind = 'N',
       .mask = "##.###",
       .max_length = 4,
       .value = "",
       .result = "12.5",
       .pasted = std::nullopt},  // would need five places
      {.kind = 'A',
       .mask = "",
       .max_length = 2,
       .value = "",
       .result = "123",
       .pasted = std::nullopt},  // longer than the field
      {.kind = 'N',
       .mask = "##.##",
       .max_length = 10,
       .value = "",
       .result = "",
       .pasted = std::nullopt},  // an empty display
  };
  for (const Case& c : cases) {
    const FieldDefinition f = Kind(c.kind, true, c.max_length);
    EXPECT_EQ(PastedValue(f, c.mask, c.value, c.result), c.pasted)
        << c.kind << " mask '" << c.mask << "' result '" << c.result << "'";
  }
}

TEST(DecimalRounding, ScaledIntegersRoundHalvesToEven) {
  struct Case {
    std::string number;
    int decimals;
    std::string scaled;
  };
  const Case cases[] = {
      {"12.5", 2, "1250"}, {"0.5", 0, "0"},     {"1.5", 0, "2"},      {"2.5", 0, "2"},
      {"2.51", 0, "3"},    {"-2.5", 0, "-2"},   {"-3.5", 0, "-4"},    {"007.10", 1, "71"},
      {"", 2, "0"},        {"  -0.04", 1, "0"}, {"9.995", 2, "1000"}, {"1.015", 2, "102"},
      {"abc", 3, "0"},     {"5", 3, "5000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaledInteger(c.number, c.decimals), c.scaled)
        << "'" << c.number << "' with " << c.decimals;
}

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
