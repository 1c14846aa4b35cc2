/*
 * Checks how fixed-width text lines turn into field definitions, and how the form engine's shared
 * tables are cleared. LineNumber reads one range of columns, and the ParseFieldLine tests cover
 * whole lines, where a character in the wrong column shifts every later value. Colours are
 * translated separately by MapFormColour. The last test writes to global state and relies on the
 * reset itself to leave it empty.
 */
#include "launchr/forms/field_table.h"

#include <gtest/gtest.h>

namespace launchr {
namespace {

// Values without a translation pass through unchanged, even out of range ones such as 99 and -1.
// The mapping cannot be reversed: 2 and 10 both give 10.
TEST(MapFormColour, TranslatesFileColoursToPaletteAttributes) {
  struct Case {
    int file;
    int attribute;
  };
  const Case cases[] = {{1, 8},   {2, 10},  {3, 11},  {4, 15},  {5, 13},  {6, 14},
                        {7, 5},   {8, 3},   {15, 7},  {0, 0},   {9, 9},   {10, 10},
                        {11, 11}, {12, 12}, {13, 13}, {14, 14}, {99, 99}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(MapFormColour(c.file), c.attribute) << "file " << c.file;
}

// Columns count from 1 and both ends are included. Blanks are skipped, not treated as separators,
// so " 1 2" reads as 12. Reading stops at the first other character, and columns past the end of
// the line count as blank.
TEST(LineNumber, ReadsTheNumberAtTheStartOfAColumnIgnoringBlanks) {
  struct Case {
    const char* line;
    int first;
    int last;
    int value;
  };
  const Case cases[] = {
      {.line = "10251556", .first = 1, .last = 2, .value = 10},
      {.line = "10251556", .first = 7, .last = 8, .value = 56},
      {.line = " 5xx", .first = 1, .last = 2, .value = 5},
      {.line = "  ", .first = 1, .last = 2, .value = 0},
      {.line = "", .first = 1, .last = 2, .value = 0},
      {.line = "7", .first = 1, .last = 2, .value = 7},
      {.line = " 1 2", .first = 1, .last = 4, .value = 12},
      {.line = "-3", .first = 1, .last = 2, .value = -3},
      {.line = "A1", .first = 1, .last = 2, .value = 0},
      {.line = "12", .first = 3, .last = 4, .value = 0},
      {.line = "5-", .first = 1, .last = 2, .value = 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineNumber(c.line, c.first, c.last), c.value)
        << "'" << c.line << "' " << c.first << "-" << c.last;
}

TEST(ParseFieldLine, DecodesAButtonLine) {
  const std::string line = std::string("2") + "14" + "32 0 5 89  0  5  5  00  00N  0   0[Yes]";
  FieldDefinition f = ParseFieldLine(line);
  EXPECT_EQ(f.type, '2');
  EXPECT_EQ(f.row, 14);
  EXPECT_EQ(f.column, 32);
  EXPECT_EQ(f.foreground, 0);
  // The colour stays as written in the line; MapFormColour would turn this 5 into 13.
  EXPECT_EQ(f.background, 5);
  EXPECT_EQ(f.key_code, 89);
  EXPECT_EQ(f.scan_code, 0);
  EXPECT_EQ(f.width, 5);
  EXPECT_EQ(f.max_length, 5);
  // The same columns hold the group on a button line and the caret on an input line.
  EXPECT_EQ(f.caret_or_group, 0);
  EXPECT_EQ(f.protection, 'N');
  EXPECT_EQ(f.caption, "[Yes]");
}

TEST(ParseFieldLine, DecodesAnInputFieldWithMaskAndHelpName) {
  // Row 5, column 20, colours 4 on 15, width 8, length 6, kind N, placeholder #, auto-advance,
  // caret 1, right-aligned, protected-shown.
  const std::string line = "1 520 415  0  0  8  6N#01  11X       ##/##/##  ,BIRTHDAY  ";
  FieldDefinition f = ParseFieldLine(line);
  EXPECT_EQ(f.type, '1');
  EXPECT_EQ(f.row, 5);
  EXPECT_EQ(f.column, 20);
  EXPECT_EQ(f.foreground, 4);
  EXPECT_EQ(f.background, 15);
  EXPECT_EQ(f.width, 8);
  EXPECT_EQ(f.max_length, 6);
  EXPECT_EQ(f.kind, 'N');
  EXPECT_EQ(f.placeholder, '#');
  EXPECT_TRUE(f.auto_advance);
  EXPECT_EQ(f.caret_or_group, 1);
  EXPECT_TRUE(f.right_aligned);
  EXPECT_EQ(f.protection, 'X');
  // The comma ends the mask and starts the help name, and the blanks around both are dropped. Six
  // typed digits and two slashes fill the width of 8.
  EXPECT_EQ(f.mask, "##/##/##");
  EXPECT_EQ(f.help_name, "BIRTHDAY");
}

// A line may end anywhere: missing numbers read as 0, missing characters as a blank, and flags as
// false.
TEST(ParseFieldLine, ShortLinesReadAsBlanks) {
  FieldDefinition f = ParseFieldLine("1 3");
  EXPECT_EQ(f.type, '1');
  EXPECT_EQ(f.row, 3);
  EXPECT_EQ(f.column, 0);
  EXPECT_EQ(f.kind, ' ');
  EXPECT_FALSE(f.right_aligned);
  EXPECT_EQ(f.mask, "");
  EXPECT_EQ(f.help_name, "");
  EXPECT_EQ(ParseFieldLine("").type, ' ');
}

// Dirties entries far apart in the tables, so that clearing just the first ones would not pass.
TEST(ResetFormEngine, EmptiesTableStateAndLevel) {
  FieldLine[1] = "x";
  FieldValue[90] = "y";
  FormState.Top = 4;
  ScreenLevel = 3;
  ResetFormEngine();
  EXPECT_EQ(FieldLine[1], "");
  EXPECT_EQ(FieldValue[90], "");
  EXPECT_EQ(FormState.Top, 0);
  EXPECT_EQ(ScreenLevel, 0);
}

}  // namespace
}  // namespace launchr
