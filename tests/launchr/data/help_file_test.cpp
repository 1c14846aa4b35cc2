/*
 * Checks how help lines are kept in LAUNCHR.CF2 by comparing the raw bytes of the file with
 * records the tests build themselves. A record is 82 bytes: two 16-bit numbers naming the entry
 * that owns it, then 78 characters of text padded with blanks, and a pair of zeros marks a free
 * record. The tests fill the file through WriteHelpLines or lay the bytes down directly, then look
 * at the file, at what ReadHelpLines returns, or at both. Comparing whole files also shows that
 * records of other entries keep their place and contents.
 */
#include "launchr/data/help_file.h"

#include "launchr/launchr_fixture.h"

namespace launchr_test {
namespace {

using launchr::ReadHelpLines;
using launchr::WriteHelpLines;
using Lines = std::vector<std::string>;

class HelpFileTest : public LaunchrTest {
 protected:
  // The text must have at most 78 characters, because the blank count is an unsigned subtraction
  // and would wrap for a longer one.
  static std::string Text(const std::string& text) { return text + Blanks(78 - text.size()); }
  static std::string Record(int m, int e, const std::string& text) {
    return Int16(m) + Int16(e) + Text(text);
  }
  static std::string FreeRecord() { return Record(0, 0, ""); }
  std::string File() const { return ReadBytes("launchr.CF2"); }
};

TEST_F(HelpFileTest, NewFileHasNoLinesAndGrowsByAppending) {
  EXPECT_TRUE(ReadHelpLines(1, 4, 21).empty());
  EXPECT_TRUE(Exists("launchr.CF2"));  // created empty by the first use
  EXPECT_EQ(File(), "");
  ASSERT_TRUE(WriteHelpLines(1, 4, {"FIRST", "SECOND", "THIRD"}));
  EXPECT_EQ(File(), Record(1, 4, "FIRST") + Record(1, 4, "SECOND") + Record(1, 4, "THIRD"));
  EXPECT_EQ(ReadHelpLines(1, 4, 21), (Lines{Text("FIRST"), Text("SECOND"), Text("THIRD")}));
  // The order of the pair counts: (4, 1) is a different entry from (1, 4) and owns nothing here.
  EXPECT_TRUE(ReadHelpLines(4, 1, 21).empty());
}

TEST_F(HelpFileTest, FewerLinesFreeOldRecordsAndFreeRecordsAreReused) {
  ASSERT_TRUE(WriteHelpLines(1, 4, {"FIRST", "SECOND", "THIRD"}));
  ASSERT_TRUE(WriteHelpLines(1, 4, {"ONLY"}));
  // The one line takes the entry's first record and the two left over become free in place, so the
  // file keeps its length of 3 * 82 = 246 bytes instead of shrinking.
  EXPECT_EQ(File(), Record(1, 4, "ONLY") + FreeRecord() + FreeRecord());
  EXPECT_EQ(File().size(), 246u);

  ASSERT_TRUE(WriteHelpLines(2, 1, {"OTHER A", "OTHER B"}));
  EXPECT_EQ(File(), Record(1, 4, "ONLY") + Record(2, 1, "OTHER A") + Record(2, 1, "OTHER B"));

  // Growing (1, 4) again: its own record first, then the end of the file.
  ASSERT_TRUE(WriteHelpLines(1, 4, {"ONE", "TWO"}));
  EXPECT_EQ(File(), Record(1, 4, "ONE") + Record(2, 1, "OTHER A") + Record(2, 1, "OTHER B") +
                        Record(1, 4, "TWO"));
  EXPECT_EQ(ReadHelpLines(1, 4, 21), (Lines{Text("ONE"), Text("TWO")}));

  // Zero lines free every record of the entry and add nothing.
  ASSERT_TRUE(WriteHelpLines(2, 1, Lines(21, "")));
  EXPECT_EQ(File(), Record(1, 4, "ONE") + FreeRecord() + FreeRecord() + Record(1, 4, "TWO"));
  EXPECT_TRUE(ReadHelpLines(2, 1, 21).empty());
}

TEST_F(HelpFileTest, OwnAndFreeRecordsFillInFileOrder) {
  // (3, 3) owns records 2 and 5; records 1 and 4 are free; record 3 belongs to (9, 9).
  WriteBytes("LAUNCHR.CF2", FreeRecord() + Record(3, 3, "OLD 1") + Record(9, 9, "KEEP") +
                                FreeRecord() + Record(3, 3, "OLD 2"));
  EXPECT_EQ(ReadHelpLines(3, 3, 21), (Lines{Text("OLD 1"), Text("OLD 2")}));
  // A goes to record 1 (free), B to 2 (own), C to 4 (free) and D to 5 (own), passing over record
  // 3; E finds no place left and is appended as record 6.
  ASSERT_TRUE(WriteHelpLines(3, 3, {"A", "B", "C", "D", "E"}));
  EXPECT_EQ(File(), Record(3, 3, "A") + Record(3, 3, "B") + Record(9, 9, "KEEP") +
                        Record(3, 3, "C") + Record(3, 3, "D") + Record(3, 3, "E"));
  EXPECT_EQ(ReadHelpLines(3, 3, 3), (Lines{Text("A"), Text("B"), Text("C")}));  // the limit
}

TEST_F(HelpFileTest, BlankLinesInsideAreKeptAndTrailingOnesDropped) {
  Lines lines(21, "");
  lines[0] = "LINE 1";
  lines[2] = "LINE 3";
  ASSERT_TRUE(WriteHelpLines(1, 2, lines));
  EXPECT_EQ(File(), Record(1, 2, "LINE 1") + Record(1, 2, "") + Record(1, 2, "LINE 3"));
  EXPECT_EQ(ReadHelpLines(1, 2, 21), (Lines{Text("LINE 1"), Text(""), Text("LINE 3")}));
}

TEST_F(HelpFileTest, TextIsStoredWholeAtSeventyEightCharacters) {
  const std::string full(78, 'W');
  // The second line loses its "XY" at the 78th character, and the third holds only blanks, so it
  // is dropped like an empty trailing line.
  ASSERT_TRUE(WriteHelpLines(1, 1, {full, full + "XY", "   "}));
  EXPECT_EQ(File(), Int16(1) + Int16(1) + full + Int16(1) + Int16(1) + full);
  EXPECT_EQ(ReadHelpLines(1, 1, 21), (Lines{full, full}));
}

TEST_F(HelpFileTest, AtMostTwentyOneLinesAreStored) {
  Lines lines;
  for (int i = 1; i <= 25; ++i) lines.push_back("L" + std::to_string(i));
  ASSERT_TRUE(WriteHelpLines(7, 7, lines));
  EXPECT_EQ(File().size(), 21u * 82u);
  // The read limit of 100 is above the stored count, so the 21 lines found are due to the limit in
  // the write, not the one in the read.
  const Lines back = ReadHelpLines(7, 7, 100);
  ASSERT_EQ(back.size(), 21u);
  EXPECT_EQ(back.back(), Text("L21"));
}

TEST_F(HelpFileTest, LongFileOfInterleavedEntries) {
  // 150 records taking turns among (1, 1), (2, 1) and (3, 1).
  std::string file;
  Lines expected_1;
  for (int k = 0; k < 150; ++k) {
    file += Record(k % 3 + 1, 1, "R" + std::to_string(k));
    // The expected lines stop at 21 to match the limit passed to the read below, so they run from
    // R0 to R60 although the entry owns 50 records.
    if (k % 3 == 0 && expected_1.size() < 21) expected_1.push_back(Text("R" + std::to_string(k)));
  }
  WriteBytes("LAUNCHR.CF2", file);
  EXPECT_EQ(ReadHelpLines(1, 1, 21), expected_1);
  EXPECT_EQ(ReadHelpLines(3, 1, 100).size(), 50u);

  // Entry (2, 1) owns the records with k = 1, 4, 7 and so on. N1 to N5 land at k = 1, 4, 7, 10 and
  // 13, and its other 45 records, from k = 16 on, must turn free.
  ASSERT_TRUE(WriteHelpLines(2, 1, {"N1", "N2", "N3", "N4", "N5"}));
  std::string expected;
  int written = 0;
  for (int k = 0; k < 150; ++k) {
    if (k % 3 != 1) {
      expected += Record(k % 3 + 1, 1, "R" + std::to_string(k));
    } else if (written < 5) {
      expected += Record(2, 1, "N" + std::to_string(++written));
    } else {
      expected += FreeRecord();
    }
  }
  EXPECT_EQ(File(), expected);
}

TEST_F(HelpFileTest, PartialLastRecordIsReadAsFarAsItGoes) {
  // Twelve bytes are the four of the pair and eight of text, which leaves "CUT OFF " to be read
  // and padded to full width.
  WriteBytes("LAUNCHR.CF2", Record(1, 4, "WHOLE") + Record(1, 4, "CUT OFF HERE").substr(0, 12));
  EXPECT_EQ(ReadHelpLines(1, 4, 21), (Lines{Text("WHOLE"), Text("CUT OFF ")}));

  // A partial record of another entry: new records are appended after it, on a record boundary.
  WriteBytes("LAUNCHR.CF2", Record(5, 5, "WHOLE") + Record(6, 6, "PART").substr(0, 30));
  ASSERT_TRUE(WriteHelpLines(1, 4, {"NEW"}));
  // The cut record had 30 of its 82 bytes. The write fills the other 52 with blanks first, since
  // appending straight after byte 30 would shift the new record off the 82-byte grid.
  EXPECT_EQ(File(), Record(5, 5, "WHOLE") + Record(6, 6, "PART") + Record(1, 4, "NEW"));
  EXPECT_EQ(ReadHelpLines(1, 4, 21), (Lines{Text("NEW")}));
  EXPECT_EQ(ReadHelpLines(6, 6, 21), (Lines{Text("PART")}));
}

TEST_F(HelpFileTest, LastRecordCutInsideItsPairIsWrittenWhole) {
  // The missing bytes of the pair read as blanks (0x20), so these files end in a record of the
  // entry given beside each; writing that entry must store its line whole, pair included.
  struct Case {
    std::string file;
    int m, e;
  };
  const Case cases[] = {
      {.file = "A", .m = 0x2041, .e = 0x2020},
      {.file = "  ", .m = 0x2020, .e = 0x2020},
      {.file = "AB\x07", .m = 0x4241, .e = 0x2007},
      {.file = Record(9, 9, "KEEP") + "AB", .m = 0x4241, .e = 0x2020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.size());
    WriteBytes("LAUNCHR.CF2", c.file);
    ASSERT_EQ(ReadHelpLines(c.m, c.e, 21).size(), 1u);
    ASSERT_TRUE(WriteHelpLines(c.m, c.e, {"KEPT LINE", "SECOND"}));
    EXPECT_EQ(ReadHelpLines(c.m, c.e, 21), (Lines{Text("KEPT LINE"), Text("SECOND")}));
    // Integer division rounds down to the start of the last record: 84 / 82 * 82 = 82 for the
    // fourth case and 0 for the other three.
    const size_t start = c.file.size() / 82 * 82;
    EXPECT_EQ(File().substr(start), Record(c.m, c.e, "KEPT LINE") + Record(c.m, c.e, "SECOND"));
  }
}

TEST_F(HelpFileTest, PairsThatNoEntryCanHaveAreRefused) {
  WriteBytes("LAUNCHR.CF2", FreeRecord());
  EXPECT_TRUE(ReadHelpLines(0, 0, 21).empty());  // free records are nobody's lines
  // Zero in either number is refused because a zero pair marks free records, and 40000 is refused
  // because it does not fit a signed 16-bit number, whose largest value is 32767.
  for (auto [m, e] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 3}, std::pair{40000, 1}}) {
    SCOPED_TRACE(std::to_string(m) + "," + std::to_string(e));
    EXPECT_FALSE(WriteHelpLines(m, e, {"X"}));
    EXPECT_TRUE(ReadHelpLines(m, e, 21).empty());
  }
  EXPECT_EQ(File(), FreeRecord());
}

}  // namespace
}  // namespace launchr_test
