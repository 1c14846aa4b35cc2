// Redirection: found in the line, honoured by built-ins and by programs.
#include "command/redirect.h"
#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"

namespace command_test {
namespace {

// Tests redirection at two levels: TakeRedirections alone, which splits a line into the command
// that remains and a Redirection, and then whole lines run by the shell on the fixture's drive.
// The whole-line tests compare what reached the screen, the files and the log that the test
// programs write. Rows of one table share the shell and the directory, so the text mode is set
// again before each row to start from an empty screen, while files stay and a later row may build
// on an earlier one.
TEST(RedirectParseTest, TakesRedirectionsOutOfTheLine) {
  struct Case {
    const char* line;
    bool ok;
    std::string command_line{};
    std::string output{};
    bool append{false};
    std::string input{};
    bool pipe{false};
  };
  // Only the operator, the blanks after it and the file name are cut out; blanks in front of the
  // operator stay. "echo a > f1 > f2" leaves "echo a " plus the blank before the second operator,
  // so two blanks at the end, and the later file name wins.
  const Case cases[] = {
      {.line = "echo hi > out.txt", .ok = true, .command_line = "echo hi ", .output = "out.txt"},
      {.line = "echo hi>>log",
       .ok = true,
       .command_line = "echo hi",
       .output = "log",
       .append = true},
      {.line = "type<in.txt", .ok = true, .command_line = "type", .input = "in.txt"},
      {.line = "echo a > f1 > f2", .ok = true, .command_line = "echo a  ", .output = "f2"},
      {.line = "sort < a.txt > b.txt x",
       .ok = true,
       .command_line = "sort   x",
       .output = "b.txt",
       .input = "a.txt"},
      {.line = "dir | more", .ok = true, .command_line = "dir ", .pipe = true},
      {.line = "echo a >", .ok = false},
      {.line = "echo a <  ", .ok = false},
      {.line = "launchr   2 7 5", .ok = true, .command_line = "launchr   2 7 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string command_line;
    command::Redirection redirection;
    ASSERT_EQ(command::TakeRedirections(c.line, command_line, redirection), c.ok);
    // For a refused line only the return value is checked, not what the two results hold.
    if (!c.ok) continue;
    EXPECT_EQ(command_line, c.command_line);
    EXPECT_EQ(redirection.output_path, c.output);
    EXPECT_EQ(redirection.append, c.append);
    EXPECT_EQ(redirection.input_path, c.input);
    EXPECT_EQ(redirection.pipe, c.pipe);
  }
}

class RedirectTest : public CommandTest {};

TEST_F(RedirectTest, BuiltinOutputGoesToTheFile) {
  RunLine("echo hello > OUT.TXT");
  RunLine("echo again>>out.txt");
  // The redirection belongs to the command that the IF runs, so the text ends up in IF.TXT.
  RunLine("if not errorlevel 1 echo from if > IF.TXT");
  RunLine("dir > LIST.TXT");
  RunLine("echo gone > nul");
  RunLine("ver > nul");
  EXPECT_EQ(Screen(), "");
  // The blank before > is part of the echoed text, hence "hello " with its blank, while "again>>"
  // has none. Both spellings of the name must reach the same file.
  EXPECT_EQ(Read("OUT.TXT"), "hello \r\nagain\r\n");
  EXPECT_EQ(Read("IF.TXT"), "from if \r\n");
  EXPECT_NE(Read("LIST.TXT").find(" Directory of C:\\\r\n"), std::string::npos) << Read("LIST.TXT");
  EXPECT_FALSE(HostExists("NUL"));
  // A redirection lasts for one line; this output must be on the screen again.
  RunLine("echo back on screen");
  EXPECT_EQ(Screen(), "back on screen");
}

TEST_F(RedirectTest, PauseToNulWaitsWithoutShowingItsMessage) {
  Type("x");
  command::ExecuteLine(shell_, "pause > nul");
  EXPECT_EQ(Screen(), "");
  EXPECT_TRUE(pending_.empty());  // the key was asked for and taken
  EXPECT_EQ(platform::KeyboardWaiting(), 0);
}

TEST_F(RedirectTest, ProblemsAreShownOnTheConsole) {
  // PROG really exists, so its two rows can only fail on the redirection, and the empty log at the
  // end shows it never started.
  WriteLoggingProgram("PROG", "prog", 0);
  Write("T.BAT", "@echo off\r\necho batch output\r\n");
  struct Case {
    const char* line;
    const char* screen;
  };
  const Case cases[] = {
      {"echo x > \\NODIR\\F.TXT", command::kMsgFileCreationError},
      {"echo x < missing.txt", command::kMsgFileNotFound},
      {"prog > \\NODIR\\F.TXT", command::kMsgFileCreationError},  // the program does not run
      {"prog < missing.txt", command::kMsgFileNotFound},
      {"echo x |", command::kMsgSyntaxError},
      {"echo x >", command::kMsgSyntaxError},
      {"nothing > OUT.TXT", command::kMsgBadCommand},
      {"t > OUT.TXT", "batch output"},  // a batch file's output is not redirected, as on DOS
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(c.line);
    EXPECT_EQ(Screen(), c.screen);
  }
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(HostExists("NODIR"));
}

// A program's standard input and output follow the line's redirection and its pipes, as DOS hands
// a program its handles; what it writes to its error output stays on the screen.
TEST_F(RedirectTest, ProgramsReadAndWriteTheFilesTheLineNames) {
  WriteProgram("GREET", "echo \"hello $1\"");
  // The second command writes to the error output, so every run of UPPER leaves a mark on the
  // screen even when its standard output goes to a file or a pipe.
  WriteProgram("UPPER", "tr a-z A-Z\necho on the screen >&2");
  Write("WORDS.TXT", "one\r\ntwo\r\n");
  struct Case {
    const char* line;
    const char* file;
    const char* bytes;
    bool on_screen;  // UPPER's error output
  };
  // The order matters: the second row appends to the OUT.TXT that the first one wrote. Program
  // output is stored byte for byte, with GREET's bare line feed, but in the last row it passes
  // through more, which ends the line with CR LF.
  const Case cases[] = {
      {.line = "greet ada > OUT.TXT",
       .file = "OUT.TXT",
       .bytes = "hello ada\n",
       .on_screen = false},
      {.line = "call greet bob >> out.txt",
       .file = "OUT.TXT",
       .bytes = "hello ada\nhello bob\n",
       .on_screen = false},
      {.line = "upper < WORDS.TXT > UP.TXT",
       .file = "UP.TXT",
       .bytes = "ONE\r\nTWO\r\n",
       .on_screen = true},
      {.line = "type words.txt | upper > PIPED.TXT",
       .file = "PIPED.TXT",
       .bytes = "ONE\r\nTWO\r\n",
       .on_screen = true},
      {.line = "greet cy | upper | more > MORE.TXT",
       .file = "MORE.TXT",
       .bytes = "HELLO CY\r\n",
       .on_screen = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(c.line);
    EXPECT_EQ(Read(c.file), c.bytes);
    EXPECT_EQ(Screen(), c.on_screen ? "on the screen" : "");
  }
  EXPECT_FALSE(HostExists("PIPE010.$$$"));
  EXPECT_FALSE(HostExists("PIPE011.$$$"));
}

}  // namespace
}  // namespace command_test
