// The batch line source: one line at a time from a byte offset, the file reopened for each.
#include "command/line_source.h"
#include "command_fixture.h"

namespace command_test {
namespace {

using command::LineRead;

// next_offsets[i] is the byte offset reported with lines[i], where the following read starts.
struct ReadAll {
  std::vector<std::string> lines;
  std::vector<int64_t> next_offsets;
};

ReadAll ReadEveryLine(command::LineSource& source) {
  ReadAll all;
  int64_t offset = 0;
  std::string line;
  int64_t next = 0;
  // Any result but kLine ends the loop. The cap of 100 lines stops a source whose offset never
  // advances from hanging the test.
  while (source.ReadLineAt(offset, line, next) == LineRead::kLine && all.lines.size() < 100) {
    all.lines.push_back(line);
    all.next_offsets.push_back(next);
    offset = next;
  }
  return all;
}

class BatchFileTest : public CommandTest {};

TEST_F(BatchFileTest, SplitsLinesAtLineEndsAndStopsAtCtrlZ) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<int64_t> next_offsets;
  };
  // Offsets count file bytes, not the characters returned: "a\rb\r\n" gives the two characters
  // "ab" but moves on by 5. For "tw" before Ctrl+Z the offset is 7, the Ctrl+Z itself, so the next
  // read ends there too.
  const Case cases[] = {
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}, {5, 10}},
      {"lone lf", "one\ntwo\n", {"one", "two"}, {4, 8}},
      {"no final line end", "one\r\ntwo", {"one", "two"}, {5, 8}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}, {2, 4, 7}},
      {"ctrl z ends the text", std::string("one\r\ntw\x1Ao\r\nthree\r\n"), {"one", "tw"}, {5, 7}},
      {"ctrl z first",
       std::string("\x1A"
                   "one\r\n"),
       {},
       {}},
      {"empty file", "", {}, {}},
      {"cr inside a line is dropped", "a\rb\r\n", {"ab"}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("T.BAT", c.bytes);
    auto source = command::OpenBatchFile("C:\\T.BAT");
    const ReadAll all = ReadEveryLine(*source);
    EXPECT_EQ(all.lines, c.lines);
    EXPECT_EQ(all.next_offsets, c.next_offsets);
  }
}

// If the offset moved only past the bytes kept, the other 500 would come back as a second line
// instead of "next".
TEST_F(BatchFileTest, LongLineIsCutButItsWholeLengthIsSkipped) {
  const std::string long_line(command::kMaxBatchLineBytes + 500, 'x');
  Write("T.BAT", long_line + "\r\nnext\r\n");
  auto source = command::OpenBatchFile("C:\\T.BAT");
  const ReadAll all = ReadEveryLine(*source);
  ASSERT_EQ(all.lines.size(), 2u);
  EXPECT_EQ(all.lines[0], std::string(command::kMaxBatchLineBytes, 'x'));
  EXPECT_EQ(all.lines[1], "next");
}

// LAUNCHR's forms: line 1 "@echo off" and an 18-character line 2 put line 3 at byte 31, and a file
// rewritten between two reads is read on from the remembered offset.
TEST_F(BatchFileTest, RewrittenFileIsReadOnFromTheRememberedOffset) {
  Write("MAIN01.BAT", "@echo off\r\nlaunchr 1 %1 %2 %3\r\n");
  auto source = command::OpenBatchFile("C:\\MAIN01.BAT");
  std::string line;
  int64_t next = 0;
  ASSERT_EQ(source->ReadLineAt(0, line, next), LineRead::kLine);
  EXPECT_EQ(line, "@echo off");
  ASSERT_EQ(source->ReadLineAt(next, line, next), LineRead::kLine);
  EXPECT_EQ(line, "launchr 1 %1 %2 %3");
  EXPECT_EQ(next, 31);
  Write("MAIN01.BAT", "@echo off\r\nlaunchr   %1 %2 %3\r\nC:\r\nCD C:\\UTIL\r\n");
  ASSERT_EQ(source->ReadLineAt(next, line, next), LineRead::kLine);
  EXPECT_EQ(line, "C:");
  ASSERT_EQ(source->ReadLineAt(next, line, next), LineRead::kLine);
  EXPECT_EQ(line, "CD C:\\UTIL");
  EXPECT_EQ(source->ReadLineAt(next, line, next), LineRead::kEnd);
  // A file cut shorter than the offset simply ends.
  Write("MAIN01.BAT", "@echo off\r\n");
  EXPECT_EQ(source->ReadLineAt(31, line, next), LineRead::kEnd);
}

TEST_F(BatchFileTest, DeletedFileIsMissing) {
  // Opening gives a source even though the file does not exist; its absence shows only at the
  // read.
  auto source = command::OpenBatchFile("C:\\GONE.BAT");
  // Starts with text in it, so the last check proves that a failed read clears the line.
  std::string line = "stale";
  int64_t next = 7;
  EXPECT_EQ(source->ReadLineAt(0, line, next), LineRead::kMissing);
  EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace command_test
