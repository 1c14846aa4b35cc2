// The pop-up calculator driven key by key, its fixed-point arithmetic and its paper tape file.
#include "launchr/screens/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "launchr/forms/field_table.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/graphics/drawing.h"
#include "launchr/screens/calculator_number.h"
#include "launchr/screens/calculator_tape.h"
#include "platform/testing/test_waits.h"

namespace launchr {
namespace {

// Feeds keys to the pop-up calculator on the private PC and checks the text it hands back, its
// beeps, its paper tape file and its pixels. Where only the outcome matters, the calculator runs
// on the test's own thread while a KeyFeeder supplies the keys; where the screen or the Num Lock
// state must be watched, it runs in a FormThread. PAPERTAP.CLC lives on in the temporary drive
// from one run to the next within a test, so what a run finds on the tape depends on the runs
// before it. The last tests call the number functions directly, with values counted in
// ten-thousandths.
constexpr uint8_t kNumLock = 0x20;

// A tape line: the number right-aligned in 15 characters, a blank, the mark.
std::string Line(const std::string& number, char mark) {
  // The number may have at most 15 characters, since the unsigned subtraction would wrap round for
  // a longer one. "12" gives 13 blanks, the number, a blank and the mark: 17 characters.
  return std::string(15 - number.size(), ' ') + number + ' ' + mark;
}
// As wide as a tape line, so it compares equal to the blank line that follows a total and to the
// unused lines of a new tape.
const std::string kEmpty(17, ' ');
// Written out because the line for a clear shows two decimals, which Line("0", 'C') would not
// give.
const std::string kCleared = "           0.00 C";

class CalculatorTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    platform::TestSetClock(2026, 3, 14, 10, 0, 0);
    // Gives the window a known picture to cover and to put back.
    FillScreen(3);
  }

  // Runs the calculator with the keys; F10 is pressed at the end unless the keys leave it.
  std::string Calculate(std::vector<std::string> keys, bool press_f10 = true) {
    // The call below comes back only when a key leaves the calculator, so a caller that passes
    // false must include such a key itself.
    if (press_f10) keys.push_back(kF10Key);
    KeyFeeder feeder(keys);
    // A start value the calculator does not produce tells a result left untouched from the empty
    // text that Esc gives.
    std::string result = "unset";
    Calculator(result);
    return result;
  }

  // The tape file's lines, newest first; fails unless it is 50 lines of 17 characters.
  std::vector<std::string> TapeFile() {
    const std::string bytes = ReadFile("PAPERTAP.CLC");
    // 50 lines of 17 characters and a CR LF each make 50 * 19 = 950 bytes. EXPECT is used because
    // GoogleTest's ASSERT macros need a function returning void.
    EXPECT_EQ(bytes.size(), 950u);
    std::vector<std::string> lines;
    // Cuts by position instead of searching for line ends, as a tape line may hold odd bytes. The
    // bound leaves out an incomplete last line, so a short file gives fewer lines and no read past
    // its end.
    for (size_t at = 0; at + 19 <= bytes.size(); at += 19) {
      EXPECT_EQ(bytes.substr(at + 17, 2), "\r\n");
      lines.push_back(bytes.substr(at, 17));
    }
    return lines;
  }

  // The newest tape lines, oldest first, as a person reads the tape.
  std::vector<std::string> NewestOldestFirst(size_t count) {
    std::vector<std::string> lines = TapeFile();
    std::vector<std::string> newest;
    // The index is tested before it is lowered, so a count of 3 visits 2, 1 and 0 without the
    // unsigned value wrapping. A line the file lacks becomes "", which matches no 17-character
    // line and shows up as a failed comparison.
    for (size_t i = count; i-- > 0;) newest.push_back(i < lines.size() ? lines[i] : "");
    return newest;
  }
};

// ---- the arithmetic through the keys -----------------------------------------------------------

TEST_F(CalculatorTest, KeysGiveTheDisplayedResult) {
  struct Case {
    std::string keys;
    std::string shown;
  };
  // F10 returns what the display holds, not a total: "7+3" gives "3" because the plus is still
  // waiting, while "=", Enter and "t" carry it out. Of two operators in a row the later one
  // counts, so "12+-5=" is 12 - 5 = 7.
  const Case cases[] = {
      {"12+3=", "15"},
      {"12+3=7+1=", "8"},
      {"1/3=", ".3333"},
      {"2/3=", ".6667"},
      {"2*1.5=", "3"},
      {"1.23456", "1.2345"},  // the fifth decimal is ignored
      {"1.2.3", "1.23"},      // so is a second point
      {"1.5\b", "1"},         // the dangling point goes too
      {"12\b\b\b", ""},
      {"C+5=", "5"},
      {"12+-5=", "7"},
      {"5/0=", "5"},  // the accumulator stays
      {"0-2.5=", "-2.5"},
      {"0-.5=", "-.5"},
      {"10-10=", "0"},
      {"2*3*4=", "24"},
      {"7+", "7"},
      {"7+3", "3"},
      {"7+3tT", "10"},
      {"7+3\r", "10"},
      {"9c", ""},
      {".0001*.5=", "0"},  // a half of the fourth decimal goes to the even digit
      {".0003*.5=", ".0002"},
      {"1/8=", ".125"},
      {"005", "005"},
      {"12+xyz3=", "15"},  // other keys are ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Calculate(Chars(c.keys)), c.shown) << "keys '" << c.keys << "'";
    // Back at level 0 the window has been closed, so the next case starts from the same state.
    EXPECT_EQ(ScreenLevel, 0);
  }
}

TEST_F(CalculatorTest, ResultsBeyondTheDisplayOrTheRangeAreRefusedWithABeep) {
  struct Case {
    std::string keys;
    std::string shown;
    uint32_t beeps;
  };
  // Two limits are at work. Values are 64-bit counts of ten-thousandths, so whole numbers end at
  // 922337203685477 and adding 1 to that is refused. The display has 15 characters:
  // -99999999999999 just fits, and taking off 1 more would need 16. Decimals may be rounded away
  // to fit: 19999999998.2468 has 16 characters and becomes 19999999998.247. A refused step beeps
  // once and leaves the number before it.
  const Case cases[] = {
      // A fifteenth integer digit that would leave the fixed-point range.
      {.keys = "999999999999999", .shown = "99999999999999", .beeps = 1},
      {.keys = "922337203685477", .shown = "922337203685477", .beeps = 0},
      {.keys = "922337203685477+1=", .shown = "922337203685477", .beeps = 1},
      {.keys = "99999999999999*99999999999999=", .shown = "99999999999999", .beeps = 1},
      {.keys = "922337203685477/.0001=", .shown = "922337203685477", .beeps = 1},
      {.keys = "0-99999999999999=", .shown = "-99999999999999", .beeps = 0},
      {.keys = "0-99999999999999-1=", .shown = "-99999999999999", .beeps = 1},
      // Too many decimals for the display: rounded to as many as fit.
      {.keys = "9999999999.1234+9999999999.1234=", .shown = "19999999998.247", .beeps = 0},
      {.keys = "1234567890.1234*10=", .shown = "12345678901.234", .beeps = 0},
      {.keys = "1234567890.1234*1000=", .shown = "1234567890123.4", .beeps = 0},
      // the half goes to the even whole number
      {.keys = "99999999999999+.5=", .shown = "100000000000000", .beeps = 0},
      // 16 integer digits
      {.keys = "1234567890123.4*1000=", .shown = "1234567890123.4", .beeps = 1},
  };
  for (const Case& c : cases) {
    // The counter runs on from case to case, so only its growth during this run belongs to the
    // case.
    const uint32_t before = platform::Pc().speaker.tone_count.load();
    EXPECT_EQ(Calculate(Chars(c.keys)), c.shown) << "keys '" << c.keys << "'";
    EXPECT_EQ(platform::Pc().speaker.tone_count.load() - before, c.beeps) << "keys '" << c.keys;
  }
}

TEST_F(CalculatorTest, EscReturnsNothing) {
  // Esc leaves the calculator by itself; an F10 after it would stay unread.
  EXPECT_EQ(Calculate(Keys({Chars("12+3="), {kEscKey}}), false), "");
  // Esc drops the result but not the tape: the calculation is in the file all the same.
  EXPECT_EQ(NewestOldestFirst(4),
            (std::vector<std::string>{Line("12", '+'), Line("3", '='), Line("15", 'T'), kEmpty}));
}

TEST_F(CalculatorTest, TheScreenBeneathComesBack) {
  PlotPoint(0, 0, 0);  // region copies mark this pixel black
  // Taken after the black pixel is plotted, so that the mark a region copy leaves there makes no
  // difference.
  const std::string before = ScreenBytes();
  Calculate(Chars("12+3="));
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole screen's bytes.
  EXPECT_TRUE(ScreenBytes() == before);
  EXPECT_EQ(ScreenLevel, 0);
}

// ---- the tape ----------------------------------------------------------------------------------

TEST_F(CalculatorTest, TheTapeRecordsEachCalculation) {
  struct Case {
    std::string keys;
    std::vector<std::string> newest;  // oldest first
  };
  // Only as many of the newest lines are compared as a case lists. An operator key writes the
  // number with its mark; a second operator changes the mark of that line, so "12+-5" leaves "12
  // -" alone, and the 5, with no operator after it, has no line. Operators work from left to
  // right: 0 - 2.5 is -2.5, times 2 gives the total -5.
  const Case cases[] = {
      {"12+3=", {Line("12", '+'), Line("3", '='), Line("15", 'T'), kEmpty}},
      {"12+3=7", {Line("3", '='), Line("15", 'T'), kEmpty, Line("3", '=')}},
      {"12+3=7+1=", {Line("3", '='), Line("7", '+'), Line("1", '='), Line("8", 'T'), kEmpty}},
      {"12+-5", {kEmpty, kEmpty, Line("12", '-')}},
      {"C+5=", {kCleared, kEmpty, Line("0", '+'), Line("5", '='), Line("5", 'T'), kEmpty}},
      {"C=", {kEmpty, kEmpty, kCleared, kEmpty}},
      {"0-2.5*2=", {Line("0", '-'), Line("2.5", '*'), Line("2", '='), Line("-5", 'T'), kEmpty}},
      {"5/0=", {Line("5", '/'), Line("0", '='), Line("5", 'T'), kEmpty}},
      {"7", {kEmpty}},
  };
  for (const Case& c : cases) {
    // Without this the lines of the case before would stand where blank ones are expected.
    // Removing a file that is not there, as in the first case, is no error.
    std::filesystem::remove(dir_ / "PAPERTAP.CLC");
    Calculate(Chars(c.keys));
    EXPECT_EQ(NewestOldestFirst(c.newest.size()), c.newest) << "keys '" << c.keys << "'";
  }
}

TEST_F(CalculatorTest, TheTapeFileKeepsTheLastFiftyLinesAcrossRuns) {
  Calculate(Chars("1+2="));
  // The second run puts its four lines in front of those the first run saved.
  Calculate(Chars("4*5="));
  std::vector<std::string> lines = TapeFile();
  EXPECT_EQ(lines[0], kEmpty);
  EXPECT_EQ(lines[1], Line("20", 'T'));
  EXPECT_EQ(lines[4], kEmpty);
  EXPECT_EQ(lines[5], Line("3", 'T'));
  EXPECT_EQ(lines[7], Line("1", '+'));
  EXPECT_EQ(lines[8], kEmpty);

  // Thirteen more calculations of four lines push the oldest ones out.
  for (int i = 0; i < 13; ++i) Calculate(Chars("1+1="));
  lines = TapeFile();
  ASSERT_EQ(lines.size(), 50u);
  // Sixty lines were written: the two first runs and the start of the third are gone.
  EXPECT_EQ(lines[49], Line("2", 'T'));
  // Each run leaves four lines, newest first: blank, total, "=" and "+". The index modulo 4
  // therefore tells the kind: 48 is a blank, 47 a "1 +" and 49 a total.
  EXPECT_EQ(lines[48], kEmpty);
  EXPECT_EQ(lines[47], Line("1", '+'));
  EXPECT_EQ(lines[1], Line("2", 'T'));
}

TEST_F(CalculatorTest, ATapeFileOfAnyShapeIsReadSafely) {
  struct Case {
    std::string bytes;
    std::vector<std::string> first_lines;
  };
  // Longer than the 17 characters a tape line keeps.
  const std::string long_line(40, '9');
  // Lines end at LF with or without a CR, and the last needs no ending. Longer ones are cut at 17
  // characters, the rest being dropped and not carried to the next line; shorter ones are filled
  // with blanks. The text with the zero byte needs its length given, or the string would stop
  // there; the 8 bytes include the literal's own closing zero, and 9 blanks bring them to 17.
  const Case cases[] = {
      {"", {kEmpty}},
      {"short\r\n", {"short            ", kEmpty}},
      {long_line + "\r\nnext\r\n", {std::string(17, '9'), "next             ", kEmpty}},
      {"lf only\nsecond", {"lf only          ", "second           ", kEmpty}},
      {std::string("\x01\xff\0zero", 8) + "\r\n", {std::string("\x01\xff\0zero", 8) + "         "}},
      {std::string(5000, 'x'), {std::string(17, 'x'), kEmpty}},
  };
  for (const Case& c : cases) {
    WriteFile("PAPERTAP.CLC", c.bytes);
    // Opening and leaving at once adds no line, so the file shows just how the old contents were
    // read and written back.
    Calculate({kEscKey}, false);
    const std::vector<std::string> lines = TapeFile();
    for (size_t i = 0; i < c.first_lines.size(); ++i) {
      // Stops the test before an index past the end of a file that came out too short.
      ASSERT_LT(i, lines.size());
      EXPECT_EQ(lines[i], c.first_lines[i]) << "line " << i + 1;
    }
  }

  // More than fifty lines: the first fifty are kept.
  std::string many;
  // The newest line comes first in the file, so keeping the first fifty of these seventy drops the
  // oldest, L51 to L70.
  for (int i = 1; i <= 70; ++i) many += "L" + std::to_string(i) + "\r\n";
  WriteFile("PAPERTAP.CLC", many);
  Calculate({kEscKey}, false);
  const std::vector<std::string> lines = TapeFile();
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], "L1               ");
  EXPECT_EQ(lines[49], "L50              ");
}

// ---- the screen --------------------------------------------------------------------------------

class CalculatorScreenTest : public CalculatorTest {
 protected:
  // The plane bytes of byte columns 21 to 37 (the tape window) or 22 to 36 (the display) of a row.
  static std::string Cells(int row, int first, int last) {
    const auto& video = platform::Pc().video;
    std::string bytes;
    // Rows and columns count from 1, a row is 16 pixels high and row 1 starts 40 pixels down: row
    // 18 covers y 312 to 327. All four planes are gathered, so two blocks are equal only when
    // their colours agree too.
    for (int p = 0; p < 4; ++p)
      for (int y = (row - 1) * 16 + 40; y < row * 16 + 40; ++y)
        for (int c = first; c <= last; ++c)
          bytes += static_cast<char>(video.planes[p][y * platform::kPlaneBytesPerRow + c - 1]);
    return bytes;
  }
  // What the tape row or the display shows for a text, drawn on a spare row and read back.
  static std::string Rendered(const std::string& text, int first, int fg, int bg) {
    // Draws at the same byte column as the text it will be compared with, on row 26 (y 440 to
    // 455). It writes to the shared screen, so it has to run before the calculator's thread
    // starts.
    DrawText(text, (first - 1) * 8, (26 - 1) * 16 + 40, fg, bg);
    return Cells(26, first, first + static_cast<int>(text.size()) - 1);
  }
};

TEST_F(CalculatorScreenTest, TheTapeViewMovesOverTheFiftyLines) {
  std::string file;
  for (int i = 1; i <= 50; ++i) file += Line("L" + std::to_string(i), '=') + "\r\n";
  WriteFile("PAPERTAP.CLC", file);
  // Drawn before the calculator runs, so that nothing else draws at the same time.
  std::vector<std::string> tape_rows(51);
  // Index 0 stays empty so that the index is the line number.
  for (int i = 1; i <= 50; ++i)
    tape_rows[static_cast<size_t>(i)] = Rendered(Line("L" + std::to_string(i), '='), 21, 0, 7);
  const auto tape_row = [&](int line) { return tape_rows[static_cast<size_t>(line)]; };
  struct Step {
    std::vector<std::string> keys;
    int bottom_line;  // shown on row 18; row 9 shows bottom_line + 9
  };
  const Step steps[] = {
      {{}, 1},         {{kUpKey}, 2},    {{kUpKey, kUpKey}, 4},
      {{kDownKey}, 3}, {{kHomeKey}, 41}, {{kUpKey}, 41},  // the oldest view
      {{kEndKey}, 1},  {{kDownKey}, 1},
  };
  FormThread calculator([] {
    std::string result;
    Calculator(result);
  });
  for (const Step& s : steps) {
    KeyFeeder feeder(s.keys);
    // Keys taken from the buffer need not be drawn yet, which is why the rows are then waited for
    // and not compared just once.
    ASSERT_TRUE(feeder.AllTaken());
    const std::string bottom = tape_row(s.bottom_line);
    const std::string top = tape_row(s.bottom_line + 9);
    EXPECT_TRUE(platform::TestWaitFor([&] {
      return Cells(18, 21, 37) == bottom && Cells(9, 21, 37) == top;
    })) << "expected line "
        << s.bottom_line << " at the bottom";
  }
}

TEST_F(CalculatorScreenTest, TheDisplayShowsZeroWhenEmptyAndTheNumberRightAligned) {
  // The display is 15 characters wide, columns 22 to 36, so 14 blanks go before one figure and 13
  // before two. Both pictures are made before the calculator starts drawing.
  const std::string zero = Rendered(std::string(14, ' ') + "0", 22, 14, 0);
  const std::string twelve = Rendered(std::string(13, ' ') + "12", 22, 14, 0);
  FormThread calculator([] {
    std::string result;
    Calculator(result);
  });
  // Waiting for the zero first makes sure the empty display is seen before any figure is typed.
  EXPECT_TRUE(platform::TestWaitFor([&] { return Cells(20, 22, 36) == zero; }));
  KeyFeeder feeder(Chars("12"));
  EXPECT_TRUE(platform::TestWaitFor([&] { return Cells(20, 22, 36) == twelve; }));
}

TEST_F(CalculatorScreenTest, TurningNumLockOffClearsAndTurnsItOnAgain) {
  // Starting with every shift bit off means that Num Lock can only come on through the calculator.
  platform::TestSetShiftState(0);
  // Declared outside the block so that it outlives the thread that writes it, and read only after
  // that thread has finished.
  std::string result = "unset";
  {
    FormThread calculator([&] { Calculator(result); });
    // The calculator switches Num Lock on as it opens.
    ASSERT_TRUE(
        platform::TestWaitFor([] { return (platform::KeyboardShiftState() & kNumLock) != 0; }));
    {
      KeyFeeder feeder(Chars("12+3"));
      // The keys must be in before Num Lock goes off; otherwise the clear could come first and
      // leave "12+3" to be worked out.
      ASSERT_TRUE(feeder.AllTaken());
    }
    platform::TestSetShiftState(0);
    // The bit coming on again shows that the calculator has noticed the change, so "=" is not
    // typed ahead of the clear.
    ASSERT_TRUE(
        platform::TestWaitFor([] { return (platform::KeyboardShiftState() & kNumLock) != 0; }));
    KeyFeeder feeder({"=", kF10Key});
    EXPECT_TRUE(calculator.Finished());
  }
  EXPECT_EQ(result, "");  // cleared, and "=" right after clearing adds nothing
  // The 3 had no operator after it when the clear came, so it left no line.
  EXPECT_EQ(NewestOldestFirst(3), (std::vector<std::string>{Line("12", '+'), kCleared, kEmpty}));
}

// ---- the numbers themselves --------------------------------------------------------------------

TEST(CalculatorNumberTest, ShortDecimalForm) {
  struct Case {
    int64_t value;
    std::string text;
  };
  // A zero before the point and zeros at the end are left out, and a whole number has no point.
  // The smallest value has no positive counterpart in 64 bits, so its sign cannot be removed by
  // plain negation.
  const Case cases[] = {
      {0, "0"},
      {5000, ".5"},
      {-5000, "-.5"},
      {150000, "15"},
      {12345, "1.2345"},
      {-10000, "-1"},
      {1, ".0001"},
      {10, ".001"},
      {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value), c.text);
}

TEST(CalculatorNumberTest, DisplayTextsAndTheirValues) {
  struct Case {
    std::string text;
    bool ok;
    int64_t value;
  };
  // Blanks in front are skipped, and no figures at all count as 0. A fifth decimal is refused
  // here, whereas the keys ignore it. 922337203685477 times 10000 still fits in 64 bits; one more
  // would give 9223372036854780000, above the limit of 9223372036854775807.
  const Case cases[] = {
      {.text = "", .ok = true, .value = 0},
      {.text = "   ", .ok = true, .value = 0},
      {.text = "  .", .ok = true, .value = 0},
      {.text = "  12", .ok = true, .value = 120000},
      {.text = "1.5", .ok = true, .value = 15000},
      {.text = "-2.25", .ok = true, .value = -22500},
      {.text = "1.23456", .ok = false, .value = 0},
      {.text = "1x", .ok = false, .value = 0},
      {.text = "1.2.3", .ok = false, .value = 0},
      {.text = "922337203685477", .ok = true, .value = 9223372036854770000},
      {.text = "922337203685478", .ok = false, .value = 0},
      {.text = "99999999999999999999999", .ok = false, .value = 0},
  };
  for (const Case& c : cases) {
    int64_t value = -1;
    EXPECT_EQ(ParseFixed(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

TEST(CalculatorNumberTest, OperatorsNeverOverflow) {
  const int64_t most = std::numeric_limits<int64_t>::max();
  const int64_t least = std::numeric_limits<int64_t>::min();
  struct Case {
    char op;
    int64_t a;
    int64_t b;
    bool ok;
    int64_t result;
  };
  // Products are divided by 10000 and dividends multiplied by it: 20000 * 15000 / 10000 = 30000,
  // and 10000 * 10000 / 30000 = 3333. Dividing by 0 keeps the left operand, and "=" takes the
  // right one. The smallest value times -1 (-10000 here) is refused because it would land one past
  // the largest.
  const Case cases[] = {
      {.op = '+', .a = 10000, .b = 20000, .ok = true, .result = 30000},
      {.op = '-', .a = 10000, .b = 20000, .ok = true, .result = -10000},
      {.op = '*', .a = 20000, .b = 15000, .ok = true, .result = 30000},
      {.op = '/', .a = 10000, .b = 30000, .ok = true, .result = 3333},
      {.op = '/', .a = 70000, .b = 0, .ok = true, .result = 70000},
      {.op = '=', .a = 1, .b = 2, .ok = true, .result = 2},
      {.op = '+', .a = most, .b = most, .ok = false, .result = 0},
      {.op = '-', .a = least, .b = most, .ok = false, .result = 0},
      {.op = '*', .a = most, .b = most, .ok = false, .result = 0},
      {.op = '*', .a = least, .b = -10000, .ok = false, .result = 0},
      {.op = '/', .a = least, .b = -1, .ok = false, .result = 0},
      {.op = '/', .a = most, .b = 1, .ok = false, .result = 0},
  };
  for (const Case& c : cases) {
    // A refused operation must leave the result as it was, so 42 has to be there still.
    int64_t result = 42;
    EXPECT_EQ(ApplyCalculatorOperator(c.op, c.a, c.b, result), c.ok) << c.op << " " << c.a;
    EXPECT_EQ(result, c.ok ? c.result : 42) << c.op << " " << c.a;
  }
}

}  // namespace
}  // namespace launchr
