// Batch files as people write them, each run by the boot shell from one typed line, with the
// screen it leaves and the files it leaves behind. The transcripts are what DOS shows for the
// same batch files.
#include <utility>

#include "command/messages.h"
#include "command_fixture.h"
#include "platform/vga.h"

namespace command_test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct BatchCase {
  const char* what;
  Files before;        // host files under C: before the line runs
  const char* line;    // the line typed at the boot prompt
  const char* screen;  // the text screen afterwards
  Files after;         // host files afterwards ("" for one that must not exist)
};

class BatchCasesTest : public CommandTest {};

const BatchCase kCases[] = {
    {"EXIT in a called batch file ends that batch file only",
     {{"MAIN.BAT", "@echo off\r\necho one\r\ncall prog\r\necho back\r\n"},
      {"PROG.BAT", "@echo off\r\necho in prog\r\nexit\r\necho never\r\n"}},
     "main",
     "one\nin prog\nback",
     {}},
    {"EXIT in a chained batch file ends it, and with it the chain",
     {{"MAIN.BAT", "@echo off\r\necho one\r\nprog\r\necho never\r\n"},
      {"PROG.BAT", "exit\r\necho never\r\n"}},
     "main",
     "one",
     {}},
    {"COPY joins the files named with +, each up to its Ctrl+Z",
     {{"A.TXT", "aaa\r\n\x1A junk"},
      {"B.TXT", "bbb\r\n"},
      {"T.BAT", "@echo off\r\ncopy a.txt+b.txt c.txt\r\n"}},
     "t",
     "A.TXT\nB.TXT\n        1 file(s) copied",
     {{"C.TXT", "aaa\r\nbbb\r\n\x1A"}}},
    {"REN takes wildcards, here and in a folder",
     {{"A.TXT", "a"},
      {"SUB/B.TXT", "b"},
      {"T.BAT", "@echo off\r\nren *.txt *.bak\r\nren sub\\*.txt *.old\r\n"}},
     "t",
     "",
     {{"A.BAK", "a"}, {"SUB/B.OLD", "b"}, {"A.TXT", ""}, {"SUB/B.TXT", ""}}},
};

TEST_F(BatchCasesTest, RunAsDosRunsThem) {
  for (const BatchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& [name, bytes] : c.before) Write(name, bytes);
    platform::SetVideoMode(platform::VideoMode::kText);
    shell_ = command::Shell{};
    shell_.permanent = true;
    shell_.keys_ran_out = [this] { return FeedKeys(); };
    RunLine(c.line);
    EXPECT_EQ(Screen(), c.screen);
    EXPECT_FALSE(shell_.exit_requested);
    EXPECT_TRUE(shell_.batches.empty());
    for (const auto& [name, bytes] : c.after) {
      if (bytes.empty()) {
        EXPECT_FALSE(HostExists(name)) << name;
      } else {
        EXPECT_EQ(Read(name), bytes) << name;
      }
    }
  }
}

// At the boot prompt EXIT still switches the PC off; in any other interpreter a batch file's EXIT
// ends the interpreter, as DOS does.
TEST_F(BatchCasesTest, ExitEndsTheInterpreterAtTheBootPromptOrOutsideTheBootShell) {
  Write("PROG.BAT", "@echo off\r\nexit\r\necho never\r\n");
  shell_.permanent = true;
  RunPromptWith("call prog\recho still here\rexit\r");
  EXPECT_TRUE(ScreenHas("still here")) << Screen();
  EXPECT_TRUE(shell_.exit_requested);

  platform::SetVideoMode(platform::VideoMode::kText);
  shell_ = command::Shell{};
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  RunPromptWith("call prog\recho still here\r");
  EXPECT_FALSE(ScreenHas("still here")) << Screen();
  EXPECT_TRUE(shell_.exit_requested);
}

}  // namespace
}  // namespace command_test
