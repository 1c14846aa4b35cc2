// Batch files as people write them, each run by the boot shell from one typed line, with the
// screen it leaves and the files it leaves behind. The transcripts are what DOS shows for the
// same batch files.
#include <utility>

#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"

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
    {"CON is the console, for output as for input",
     {{"T.BAT", "@echo off\r\necho hello> con\r\necho again>CON:\r\ntype con > typed.txt\r\n"}},
     "t",
     "hello\nagain\none\ntwo\n^Z",
     {{"CON", ""}, {"CON.", ""}, {"TYPED.TXT", "one\r\ntwo\r\n"}}},
    {"TYPE ends a line at a lone LF",
     {{"LF.TXT", "one\ntwo\r\nthree\n"}, {"T.BAT", "@echo off\r\ntype lf.txt\r\n"}},
     "t",
     "one\ntwo\nthree",
     {{"LF.TXT", "one\ntwo\r\nthree\n"}}},
    {"SET keeps the blank of NAME = value in the name",
     {{"T.BAT", "@echo off\r\nset NAME = value\r\necho [%NAME %][%NAME%]\r\n"}},
     "t",
     "[ value][]",
     {}},
    {"an empty operand of == is a syntax error; quoted operands are the way",
     {{"T.BAT",
       "@echo off\r\nif %1==abc echo wrong\r\nif \"%1\"==\"\" echo empty\r\n"
       "if not %1x==x echo wrong\r\n"}},
     "t",
     "Syntax error\nempty",
     {}},
    {"a pipe joins two built-ins through a temporary file that goes afterwards",
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"T.BAT", "@echo off\r\ndir /b *.txt | more\r\n"}},
     "t",
     "A.TXT\nB.TXT",
     {{"PIPE010.$$$", ""}}},
    {"MORE reads a file given with <, and a pipe may hold three commands",
     {{"A.TXT", "one\ntwo\r\n"},
      {"T.BAT", "@echo off\r\nmore < a.txt\r\ntype a.txt|more|more\r\n"}},
     "t",
     "one\ntwo\none\ntwo",
     {{"PIPE010.$$$", ""}, {"PIPE011.$$$", ""}}},
};

TEST_F(BatchCasesTest, RunAsDosRunsThem) {
  for (const BatchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& [name, bytes] : c.before) Write(name, bytes);
    platform::SetVideoMode(platform::VideoMode::kText);
    platform::KeyboardDiscard();
    platform::TestPushText("one\rtwo\r\x1a");  // read by whatever reads CON
    shell_ = command::Shell{};
    shell_.permanent = true;
    shell_.keys_ran_out = [this] { return FeedKeys(); };
    unsetenv("TEMP");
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

// MORE shows 24 rows, then "-- More --" waits for a key; Ctrl+C there ends it.
TEST_F(BatchCasesTest, MorePagesAtTwentyFourRows) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  Write("LINES.TXT", text);
  Type("type lines.txt | more\r");
  RunPromptWith(" ");
  EXPECT_TRUE(ScreenHas(std::string("line 24\n") + command::kMsgMore + "\nline 25\n")) << Screen();
  EXPECT_TRUE(ScreenHas("line 30\n")) << Screen();

  platform::SetVideoMode(platform::VideoMode::kText);
  shell_ = command::Shell{};
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  Type("more < lines.txt\r");
  RunPromptWith("\x03");
  EXPECT_TRUE(ScreenHas(std::string("line 24\n") + command::kMsgMore + "^C")) << Screen();
  EXPECT_FALSE(ScreenHas("line 25")) << Screen();
}

// Ctrl+C or Ctrl+Break at a pause or question ends the command; inside a batch file DOS asks
// whether to stop the batch files too.
TEST_F(BatchCasesTest, CtrlCAtAPauseEndsTheCommand) {
  for (int i = 0; i < 30; ++i) Write("F" + std::to_string(i) + ".TXT", "x");
  Write("T.BAT", "@echo off\r\npause\r\necho after\r\n");
  Write("D.BAT", "@echo off\r\ntime\r\necho after\r\n");
  Write("C.BAT", "@echo off\r\ntype con\r\necho after\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> bursts;  // typed one after the other
    const char* shown;
    const char* not_shown;
  };
  const std::string terminate = command::kMsgTerminateBatch;
  const Case cases[] = {
      {"Ctrl+C at DIR /P", {"dir /p\r", "\x03", "ver\r"}, "continue . . .^C\n", "File(s)"},
      {"Ctrl+Break at DIR /P",
       {"dir /p\r", std::string(1, '\0'), "ver\r"},
       "continue . . .^C\n",
       "File(s)"},
      {"Ctrl+C at the question of DEL", {"del *.*\r", "\x03"}, "(Y/N)?^C", "never"},
      {"Ctrl+C at PAUSE in a batch file, then Y", {"t\r", "\x03", "y"}, "^C\nTerminate", "after"},
      {"Ctrl+C at TIME's question in a batch file, then Y",
       {"d\r", "\x03", "y"},
       "time: ^C\nTerminate",
       "after"},
      // What CON reads is typed with the command: the keys reach the ring a burst at a time.
      {"Ctrl+C typed into COPY CON", {"copy con n\rab\r\x03"}, "ab\n^C", "copied"},
      {"Ctrl+Break typed into TYPE CON in a batch file, then Y",
       {std::string("c\rline\r") + '\0', "y"},
       "line\nline\n^C\nTerminate",
       "after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetVideoMode(platform::VideoMode::kText);
    shell_ = command::Shell{};
    shell_.keys_ran_out = [this] { return FeedKeys(); };
    for (const std::string& burst : c.bursts) Type(burst);
    command::RunPrompt(shell_);
    EXPECT_TRUE(ScreenHas(c.shown)) << Screen();
    EXPECT_FALSE(ScreenHas(c.not_shown)) << Screen();
    EXPECT_TRUE(shell_.batches.empty());
    EXPECT_FALSE(shell_.break_requested);
  }
  EXPECT_TRUE(HostExists("F0.TXT"));    // DEL stopped before it deleted anything
  EXPECT_FALSE(HostExists("NEW.TXT"));  // COPY ended before it wrote
  // Answered N, the batch file goes on after the command that was ended.
  platform::SetVideoMode(platform::VideoMode::kText);
  shell_ = command::Shell{};
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  Type("t\r");
  Type("\x03");
  RunPromptWith("n");
  EXPECT_TRUE(ScreenHas(terminate + "N\nafter")) << Screen();
}

}  // namespace
}  // namespace command_test
