// The built-in commands, each checked on what it shows and what it changes.
#include "command/messages.h"
#include "command/prompt.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace command_test {
namespace {

// Runs built-in command lines through the interpreter and compares the text screen, the current
// directories, the environment and the ERRORLEVEL with what is expected. Shows clears the screen
// before its line, so an expected string holds the output of that line alone, while RunLine serves
// where the state left behind matters. Each test starts with a fresh drive folder and Shell, but
// the lines within a test share them: a directory, variable or echo state set by one line still
// holds for the next, so their order counts.
class BuiltinsTest : public CommandTest {
 protected:
  // Runs one line on a cleared screen and returns what it showed.
  std::string Shows(std::string_view line) {
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(line);
    // Screen() drops blanks at the end of each row and blank rows at the bottom, so an expected
    // string never ends in a newline, and a lone blank line compares equal to no output.
    return Screen();
  }
};

TEST_F(BuiltinsTest, EchoShowsTextAndItsState) {
  struct Case {
    const char* line;
    const char* screen;
  };
  // One separator after ECHO is consumed and the rest kept: three blanks before "indented" leave
  // two. Blanks alone still ask for the state, while "echo." shows an empty line, which Screen()
  // trims to "".
  const Case cases[] = {
      {"echo hello", "hello"},
      {"ECHO   indented  text", "  indented  text"},
      {"echo.", ""},
      {"echo.text", "text"},
      {"echo,comma", "comma"},
      {"echo", "ECHO is on"},
      {"echo  ", "ECHO is on"},
      {"@echo at", "at"},
      {"echo 100%", "100%"},  // nothing is substituted at the prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Shows(c.line), c.screen);
  }
  RunLine("echo off");
  EXPECT_FALSE(shell_.echo_on);
  EXPECT_EQ(Shows("echo"), "ECHO is off");
  RunLine("ECHO On");
  EXPECT_TRUE(shell_.echo_on);
}

TEST_F(BuiltinsTest, DriveChangeAndCd) {
  fs::create_directories(root_ / "UTIL" / "EDIT");
  // D:'s folder lies inside C:'s, so TearDown removes both with root_.
  const fs::path d_root = root_ / "ddrive";
  fs::create_directories(d_root / "WORK");
  platform::TestMapDrive('D', d_root.string());

  EXPECT_EQ(Shows("cd"), "C:\\");
  EXPECT_EQ(Shows("CD C:\\UTIL\\EDIT"), "");
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL\\EDIT");
  // No blank is needed before ".." or "\", so the command name has to end there.
  EXPECT_EQ(Shows("cd.."), "");
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL");
  EXPECT_EQ(Shows("cd\\"), "");
  EXPECT_EQ(command::CurrentPathText(), "C:\\");
  EXPECT_EQ(Shows("chdir util"), "");
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL");

  // CD with another drive changes that drive's directory but not the current drive.
  EXPECT_EQ(Shows("cd D:\\WORK"), "");
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL");
  // A bare drive shows the directory remembered for D:, set two lines up, without going there;
  // "d:" then lands in it.
  EXPECT_EQ(Shows("cd d:"), "D:\\WORK");
  EXPECT_EQ(Shows("d:"), "");
  EXPECT_EQ(command::CurrentPathText(), "D:\\WORK");
  EXPECT_EQ(Shows("C:"), "");
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL");

  // A refused change must leave both the current drive and its directory as they were.
  EXPECT_EQ(Shows("cd \\NOWHERE"), command::kMsgInvalidDirectory);
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL");
  EXPECT_EQ(Shows("q:"), command::kMsgInvalidDrive);
  EXPECT_EQ(Shows("cd q:"), command::kMsgInvalidDrive);
  EXPECT_EQ(command::CurrentPathText(), "C:\\UTIL");
}

TEST_F(BuiltinsTest, SetChangesTheInterpretersEnvironment) {
  // The blank after "value" belongs to the value. The search in the listing below leaves it out
  // because Screen() trims row ends.
  RunLine("set lnrtest=some value ");
  EXPECT_EQ(platform::GetEnvironment("LNRTEST"), "some value ");
  EXPECT_NE(getenv("LNRTEST"), nullptr);  // stored under the upper-case name
  EXPECT_NE(Shows("set").find("LNRTEST=some value"), std::string::npos);
  // Nothing after "=" removes the variable. An empty value alone would not prove that, so the
  // listing is searched for the name too.
  RunLine("SET LnrTest=");
  EXPECT_EQ(platform::GetEnvironment("LNRTEST"), "");
  EXPECT_EQ(Shows("set").find("LNRTEST="), std::string::npos);
  EXPECT_EQ(Shows("set nothing"), command::kMsgSyntaxError);
  EXPECT_EQ(Shows("set =x"), command::kMsgSyntaxError);

  // The PC's plumbing is neither listed nor changed.
  setenv("LNRPC_SHM", "/handle", 1);
  EXPECT_EQ(Shows("set").find("LNRPC_SHM"), std::string::npos);
  RunLine("set lnrpc_shm=");
  EXPECT_STREQ(getenv("LNRPC_SHM"), "/handle");
  // SetUp resets only PATH and PROMPT, so a variable left in the host environment would reach
  // later tests in this process.
  unsetenv("LNRPC_SHM");
}

TEST_F(BuiltinsTest, PathShowsSetsAndClears) {
  // SetUp has unset PATH, so the first PATH finds none.
  EXPECT_EQ(Shows("path"), command::kMsgNoPath);
  RunLine("path c:\\bin;z:\\usr\\bin");
  EXPECT_EQ(platform::GetEnvironment("PATH"), "C:\\BIN;Z:\\USR\\BIN");
  EXPECT_EQ(Shows("PATH"), "PATH=C:\\BIN;Z:\\USR\\BIN");
  // "=" separates as well as a blank does, and a lone ";" further down clears the path.
  RunLine("path=c:\\dos");
  EXPECT_EQ(platform::GetEnvironment("PATH"), "C:\\DOS");
  RunLine("path ;");
  EXPECT_EQ(platform::GetEnvironment("PATH"), "");
}

TEST_F(BuiltinsTest, TypeShowsAFileUpToCtrlZ) {
  // The hex escape ends at "h", which is no hex digit, so the byte is 0x1A and "hidden" follows
  // it.
  Write("README.TXT", std::string("line one\r\nline two\r\n\x1Ahidden"));
  EXPECT_EQ(Shows("type readme.txt"), "line one\nline two");
  EXPECT_EQ(Shows("type missing.txt"), command::kMsgFileNotFound);
  EXPECT_EQ(Shows("type"), command::kMsgParameterMissing);
  // README.TXT would match, but TYPE does not expand wildcards.
  EXPECT_EQ(Shows("type *.txt"), command::kMsgFileNotFound);
}

TEST_F(BuiltinsTest, VerRemClsAndExit) {
  EXPECT_EQ(Shows("ver"), std::string("\n") + command::kMsgVersion);
  EXPECT_EQ(Shows("rem echo not run"), "");
  RunLine("echo before");
  // Run with RunLine, since Shows would clear the screen itself and prove nothing about CLS.
  RunLine("cls");
  EXPECT_EQ(Screen(), "");
  EXPECT_EQ(platform::Pc().video.cursor_row, 0);
  EXPECT_FALSE(shell_.exit_requested);
  RunLine("exit");
  EXPECT_TRUE(shell_.exit_requested);
}

TEST_F(BuiltinsTest, IfConditions) {
  Write("THERE.TXT", "x");
  fs::create_directories(root_ / "ADIR");
  // ERRORLEVEL n holds when the level is n or more: with 3, the tests for 0, 2 and 3 hold and 4
  // does not. The cases below rely on the level staying 3.
  shell_.error_level = 3;
  struct Case {
    const char* line;
    const char* screen;
  };
  // NUL exists in every directory that exists, so "adir\nul" finds a directory that plain "adir"
  // does not, and "nodir\nul" fails.
  const Case cases[] = {
      {"if errorlevel 3 echo yes", "yes"},
      {"if errorlevel 2 echo yes", "yes"},
      {"if errorlevel 4 echo yes", ""},
      {"if not errorlevel 4 echo yes", "yes"},
      {"IF NOT ERRORLEVEL 3 echo yes", ""},
      {"if errorlevel 0 echo yes", "yes"},
      {"if exist there.txt echo yes", "yes"},
      {"if exist C:\\*.TXT echo yes", "yes"},
      {"if exist gone.txt echo yes", ""},
      {"if not exist gone.txt echo yes", "yes"},
      {"if exist adir echo yes", ""},  // a directory is no file
      {"if exist adir\\nul echo yes", "yes"},
      {"if exist C:\\ADIR\\NUL echo yes", "yes"},
      {"if exist nodir\\nul echo yes", ""},
      {"if exist \\NUL echo yes", "yes"},
      {"if exist nul echo yes", "yes"},
      {"if exist q:\\nul echo yes", ""},
      {"if abc==abc echo yes", "yes"},
      {"if abc==ABC echo yes", ""},  // strings compare exactly
      {"if \"\"==\"\" echo yes", "yes"},
      {"if x == x echo yes", "yes"},
      {"if not a==b echo yes", "yes"},
      {"if errorlevel x echo yes", ""},  // a level that is no number is never reached
      {"if errorlevel", command::kMsgSyntaxError},
      {"if errorlevel 1", command::kMsgSyntaxError},
      {"if abc echo yes", command::kMsgSyntaxError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Shows(c.line), c.screen);
  }
}

// FIND and SORT on what they are given: quotes inside the text, options in any case and place,
// lines without an end, and command lines they refuse, each with the ERRORLEVEL it leaves.
TEST_F(BuiltinsTest, FindAndSortReadWhatTheyAreGiven) {
  Write("Q.TXT", "say \"hi\"\r\nno quote\r\nlast line without an end");
  // The blank after \x1a keeps "c" out of the hex escape, which would otherwise take it as a
  // digit.
  Write("S.TXT", "b\r\na\r\nB\r\nA\r\n\x1a c after the end\r\n");
  struct Case {
    const char* line;
    const char* screen;
    int error_level;  // -1: SORT leaves it as it was
  };
  // Inside the quotes a doubled quote stands for one, so """hi""" searches for "hi" with its
  // quotes. FIND leaves 0 when a line matched, 1 when none did and 2 when it refuses the command
  // line. /N gives line numbers in the file, hence [1] and [3] under /V. SORT /R keeps equal lines
  // in file order, so it gives b, B, a, A and not the plain reverse B, b, A, a.
  const Case cases[] = {
      {.line = "find \"\"\"hi\"\"\" q.txt",
       .screen = "\n---------- Q.TXT\nsay \"hi\"",
       .error_level = 0},
      {.line = "find \"end\" q.txt /C", .screen = "\n---------- Q.TXT: 1", .error_level = 0},
      // the text comes first
      {.line = "find q.txt \"end\"",
       .screen = "FIND: Parameter format not correct",
       .error_level = 2},
      {.line = "find /v /n \"quote\" q.txt",
       .screen = "\n---------- Q.TXT\n[1]say \"hi\"\n[3]last line without an end",
       .error_level = 0},
      {.line = "find \"LAST\" q.txt", .screen = "\n---------- Q.TXT", .error_level = 1},
      {.line = "find /I \"LAST\" q.txt",
       .screen = "\n---------- Q.TXT\nlast line without an end",
       .error_level = 0},
      {.line = "find \"x\" *.txt /c",
       .screen = "\n---------- Q.TXT: 0\n\n---------- S.TXT: 0",
       .error_level = 1},
      {.line = "find hi q.txt", .screen = "FIND: Parameter format not correct", .error_level = 2},
      {.line = "find \"hi q.txt", .screen = "FIND: Parameter format not correct", .error_level = 2},
      {.line = "find", .screen = "FIND: Parameter format not correct", .error_level = 2},
      {.line = "find /x \"hi\" q.txt", .screen = "FIND: Invalid switch", .error_level = 2},
      // The order of equal lines is kept, and a Ctrl+Z ends the text.
      {.line = "sort s.txt", .screen = "a\nA\nb\nB", .error_level = -1},
      {.line = "sort /r < s.txt", .screen = "b\nB\na\nA", .error_level = -1},
      {.line = "sort /+0 s.txt", .screen = "Invalid switch - /+0", .error_level = -1},
      {.line = "sort /x s.txt", .screen = "Invalid switch - /x", .error_level = -1},
      {.line = "sort s.txt q.txt", .screen = "Too many parameters - Q.TXT", .error_level = -1},
      {.line = "sort none.txt", .screen = command::kMsgFileNotFound, .error_level = -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Shows(c.line), c.screen);
    // Rows with -1 compare the screen only.
    if (c.error_level >= 0) {
      EXPECT_EQ(shell_.error_level, c.error_level);
    }
  }
}

}  // namespace
}  // namespace command_test
