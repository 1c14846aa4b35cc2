// Command words, tails, arguments, built-in names, % substitution and the interpreter's own tail.
#include <gtest/gtest.h>

#include "command/builtins.h"
#include "command/expand.h"
#include "command/parse.h"
#include "command/shell.h"

namespace command_test {
namespace {

// Checks the steps that turn typed text into a command: splitting off the command word, splitting
// arguments, finding a built-in, filling in % parameters and reading the interpreter's own
// options. Each test hands strings directly to one function and compares what comes back, with no
// PC, screen or drive set up. The tests are independent of each other; the substitution test alone
// touches outside state, the process environment.
TEST(ParseTest, CommandWordAndRawTail) {
  struct Case {
    const char* line;
    const char* word;
    const char* tail;
  };
  // Leading blanks are dropped, but the tail keeps its own exactly, since a program may depend on
  // them. A slash ends the word, so "dir/w" gives "dir" and "/w"; a backslash or a dot does not,
  // so "echo." stays whole.
  const Case cases[] = {
      {.line = "launchr   2 7 5", .word = "launchr", .tail = "   2 7 5"},
      {.line = "launchr 1   ", .word = "launchr", .tail = " 1   "},
      {.line = "  dir/w", .word = "dir", .tail = "/w"},
      {.line = "call ED.EXE NOTES.TXT", .word = "call", .tail = " ED.EXE NOTES.TXT"},
      {.line = "C:\\DOS\\EDIT.COM x", .word = "C:\\DOS\\EDIT.COM", .tail = " x"},
      {.line = "MAIN01.BAT 2 1 5", .word = "MAIN01.BAT", .tail = " 2 1 5"},
      {.line = "echo.", .word = "echo.", .tail = ""},
      {.line = "set a=b", .word = "set", .tail = " a=b"},
      {.line = "", .word = "", .tail = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string word;
    std::string tail;
    command::SplitCommandWord(c.line, word, tail);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(tail, c.tail);
  }
}

TEST(ParseTest, ArgumentsSplitAtDosSeparators) {
  // A run of separators counts as one, and those at either end produce no empty arguments.
  EXPECT_EQ(command::SplitArguments("  2 7,5;x=y\tz "),
            (std::vector<std::string>{"2", "7", "5", "x", "y", "z"}));
  EXPECT_TRUE(command::SplitArguments("   ").empty());
}

TEST(ParseTest, BuiltinNamesAndTheirSpecialDelimiters) {
  struct Case {
    const char* word;
    const char* name;  // nullptr: not a built-in
    size_t name_length;
  };
  // The length says how much of the word is the name: "cd.." gives CD and 2, which leaves ".." for
  // the command to use. A dot is not accepted after just any name: "type." is no built-in.
  const Case cases[] = {
      {.word = "echo", .name = "ECHO", .name_length = 4},
      {.word = "ECHO.", .name = "ECHO", .name_length = 4},
      {.word = "cd..", .name = "CD", .name_length = 2},
      {.word = "cd\\dos", .name = "CD", .name_length = 2},
      {.word = "chdir", .name = "CHDIR", .name_length = 5},
      {.word = "Goto", .name = "GOTO", .name_length = 4},
      {.word = "echox", .name = nullptr, .name_length = 0},
      {.word = "cdx", .name = nullptr, .name_length = 0},
      {.word = "type.", .name = nullptr, .name_length = 0},
      {.word = "dir", .name = "DIR", .name_length = 3},
      {.word = "launchr", .name = nullptr, .name_length = 0},
      {.word = "", .name = nullptr, .name_length = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // No row expects 99, so a match that failed to set the length would show.
    size_t length = 99;
    const command::BuiltinCommand* builtin = command::FindBuiltin(c.word, length);
    if (c.name == nullptr) {
      EXPECT_EQ(builtin, nullptr);
    } else {
      // ASSERT ends the test here on null, because the next line reads through the pointer.
      ASSERT_NE(builtin, nullptr);
      EXPECT_STREQ(builtin->name, c.name);
      EXPECT_EQ(length, c.name_length);
    }
  }
}

TEST(ParseTest, BatchLineSubstitution) {
  setenv("LNRTEST_VAR", "value", 1);
  // Cleared in case the environment the tests run in already defines it.
  unsetenv("LNRTEST_UNSET");
  // Element 0 is the batch file's own name, which is what %0 gives when nothing is shifted.
  const std::vector<std::string> arguments = {"MAIN01.BAT", "2", "7", "5"};
  struct Case {
    const char* line;
    size_t shift;
    const char* expanded;
  };
  // The shift is added to the digit: with shift 1, %1 reads element 2, "7", and %2 reads "5". An
  // index past the end gives nothing, so "%0 %4 %9." keeps both blanks and the dot. A percent sign
  // that starts neither a parameter nor a closed %name% is dropped, and %% leaves one.
  const Case cases[] = {
      {.line = "launchr   %1 %2 %3", .shift = 0, .expanded = "launchr   2 7 5"},
      {.line = "launchr 1 %1 %2 %3", .shift = 0, .expanded = "launchr 1 2 7 5"},
      {.line = "%0 %4 %9.", .shift = 0, .expanded = "MAIN01.BAT  ."},
      {.line = "100%% sure", .shift = 0, .expanded = "100% sure"},
      {.line = "[%LNRTEST_VAR%] [%lnrtest_var%]", .shift = 0, .expanded = "[value] [value]"},
      {.line = "[%LNRTEST_UNSET%]", .shift = 0, .expanded = "[]"},
      {.line = "50% off", .shift = 0, .expanded = "50 off"},
      {.line = "end%", .shift = 0, .expanded = "end"},
      {.line = "%1 %2", .shift = 1, .expanded = "7 5"},
      {.line = "%0", .shift = 9, .expanded = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(command::ExpandBatchLine(c.line, arguments, c.shift), c.expanded);
  }
  // Without any arguments at all, LAUNCHR's start form passes "1" and three blanks.
  EXPECT_EQ(command::ExpandBatchLine("launchr 1 %1 %2 %3", {"MAIN01.BAT"}, 0), "launchr 1   ");
}

TEST(ParseTest, StartupOptions) {
  struct Case {
    const char* tail;
    bool permanent;
    bool run_one_line;
    const char* line;
  };
  // What follows /C is taken as it stands, so a blank after the switch becomes the first character
  // of the line, and "/cdir" needs none. Text before a switch, such as "C:\", is skipped, and /P
  // ahead of /C sets both options.
  const Case cases[] = {
      {.tail = "", .permanent = false, .run_one_line = false, .line = ""},
      {.tail = "/P", .permanent = true, .run_one_line = false, .line = ""},
      {.tail = " /p", .permanent = true, .run_one_line = false, .line = ""},
      {.tail = "/C launchr   2 7 5",
       .permanent = false,
       .run_one_line = true,
       .line = " launchr   2 7 5"},
      {.tail = "/cdir", .permanent = false, .run_one_line = true, .line = "dir"},
      {.tail = "C:\\ /P", .permanent = true, .run_one_line = false, .line = ""},
      {.tail = "/P /C ver", .permanent = true, .run_one_line = true, .line = " ver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const command::StartupOptions options = command::ParseStartup(c.tail);
    EXPECT_EQ(options.permanent, c.permanent);
    EXPECT_EQ(options.run_one_line, c.run_one_line);
    EXPECT_EQ(options.line, c.line);
  }
}

}  // namespace
}  // namespace command_test
