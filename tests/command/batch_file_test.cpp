// The batch line source: one line at a time from a byte offset, each from the file as it is then.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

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
  const Case cases[] = {
      {.name = "crlf", .bytes = "one\r\ntwo\r\n", .lines = {"one", "two"}, .next_offsets = {5, 10}},
      {.name = "lone lf", .bytes = "one\ntwo\n", .lines = {"one", "two"}, .next_offsets = {4, 8}},
      {.name = "no final line end",
       .bytes = "one\r\ntwo",
       .lines = {"one", "two"},
       .next_offsets = {5, 8}},
      {.name = "empty lines",
       .bytes = "\r\n\r\nx\r\n",
       .lines = {"", "", "x"},
       .next_offsets = {2, 4, 7}},
      {.name = "ctrl z ends the text",
       .bytes = std::string("one\r\ntw\x1Ao\r\nthree\r\n"),
       .lines = {"one", "tw"},
       .next_offsets = {5, 7}},
      {.name = "ctrl z first",
       .bytes = std::string("\x1A"
                            "one\r\n"),
       .lines = {},
       .next_offsets = {}},
      {.name = "empty file", .bytes = "", .lines = {}, .next_offsets = {}},
      {.name = "cr inside a line is dropped",
       .bytes = "a\rb\r\n",
       .lines = {"ab"},
       .next_offsets = {5}},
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

// The file kept open between lines must never hide a program's rewrite: not one of the same size
// within the same tick of the clock, not one whose modification time was put back, not a file
// renamed over it with the same size and times.
TEST_F(BatchFileTest, RewriteOfTheSameSizeIsReadWhateverItsTimes) {
  const std::string first = "@echo off\r\nrem one\r\nrem two\r\n";
  const std::string second = "@echo off\r\nrem one\r\necho 2!\r\n";
  ASSERT_EQ(first.size(), second.size());
  const fs::path path = root_ / "T.BAT";
  const timespec an_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  struct Case {
    const char* name;
    bool old_file;  // the file was last written long before it runs
    std::function<void()> rewrite;
  };
  const Case cases[] = {
      {.name = "at once, in place", .old_file = false, .rewrite = [&] { Write("T.BAT", second); }},
      {.name = "at once, in place, an old file",
       .old_file = true,
       .rewrite = [&] { Write("T.BAT", second); }},
      {.name = "its time put back",
       .old_file = true,
       .rewrite =
           [&] {
             Write("T.BAT", second);
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), an_hour_ago, 0), 0);
           }},
      {.name = "renamed over it with the same times",
       .old_file = true,
       .rewrite =
           [&] {
             Write("NEW.TMP", second);
             ASSERT_EQ(utimensat(AT_FDCWD, (root_ / "NEW.TMP").c_str(), an_hour_ago, 0), 0);
             fs::rename(root_ / "NEW.TMP", path);
           }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("T.BAT", first);
    if (c.old_file) {
      // Changed longer ago than a tick of the file system's clock: the reader may keep it open.
      // Setting the times changed the file now, and the reader judges that on the host's clock,
      // so real time must pass; a sleep lasts at least what it asks, whatever the load.
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), an_hour_ago, 0), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    auto source = command::OpenBatchFile("C:\\T.BAT");
    std::string line;
    int64_t next = 0;
    ASSERT_EQ(source->ReadLineAt(0, line, next), LineRead::kLine);
    ASSERT_EQ(source->ReadLineAt(next, line, next), LineRead::kLine);
    EXPECT_EQ(line, "rem one");
    c.rewrite();
    ASSERT_EQ(source->ReadLineAt(next, line, next), LineRead::kLine);
    EXPECT_EQ(line, "echo 2!");
    EXPECT_EQ(source->ReadLineAt(next, line, next), LineRead::kEnd);
  }
  // Read on from the offset after the rewrite: the file kept open is still read at each line.
  Write("T.BAT", first);
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), an_hour_ago, 0), 0);
  auto source = command::OpenBatchFile("C:\\T.BAT");
  std::string line;
  int64_t next = 0;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(source->ReadLineAt(0, line, next), LineRead::kLine);
  EXPECT_EQ(line, "@echo off");
  fs::remove(path);
  EXPECT_EQ(source->ReadLineAt(0, line, next), LineRead::kMissing);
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
