// Command words, tails, arguments, built-in names, % substitution and the interpreter's own tail.
#include <gtest/gtest.h>

#include "command/builtins.h"
#include "command/expand.h"
#include "command/parse.h"
#include "command/shell.h"

namespace command_test {
namespace {

// Checks the parsing steps on plain strings, without a drive or a shell: splitting off the command
// word, splitting arguments, finding built-ins, filling in % variables and reading startup
// options. Most tests walk a table, with SCOPED_TRACE naming the row that failed. The only outside
// state is the process environment, which the substitution test sets up for itself.
TEST(ParseTest, CommandWordAndRawTail) {
  struct Case {
    const char* line;
    const char* word;
    const char* tail;
  };
  const Case cases[] = {
      {"launchr   2 7 5", "launchr", "   2 7 5"},
      {"launchr 1   ", "launchr", " 1   "},
      {"  dir/w", "dir", "/w"},
      {"call ED.EXE NOTES.TXT", "call", " ED.EXE NOTES.TXT"},
      {"C:\\DOS\\EDIT.COM x", "C:\\DOS\\EDIT.COM", " x"},
      {"MAIN01.BAT 2 1 5", "MAIN01.BAT", " 2 1 5"},
      {"echo.", "echo.", ""},
      {"set a=b", "set", " a=b"},
      {"", "", ""},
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
  // Blank, comma, semicolon, equals sign and tab all separate. Leading and trailing ones produce
  // no empty arguments, and a string of blanks gives an empty list.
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
  // A dot or backslash may end a built-in's name, so "cd.." is CD with length 2 and the dots are
  // left for its tail. This does not hold for every built-in, as "type." shows, and a letter
  // directly after the name makes it another word.
  const Case cases[] = {
      {"echo", "ECHO", 4},   {"ECHO.", "ECHO", 4}, {"cd..", "CD", 2},       {"cd\\dos", "CD", 2},
      {"chdir", "CHDIR", 5}, {"Goto", "GOTO", 4},  {"echox", nullptr, 0},   {"cdx", nullptr, 0},
      {"type.", nullptr, 0}, {"dir", "DIR", 3},    {"launchr", nullptr, 0}, {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // No row expects 99, so a lookup that finds the built-in but forgets to set the length fails.
    size_t length = 99;
    const command::BuiltinCommand* builtin = command::FindBuiltin(c.word, length);
    if (c.name == nullptr) {
      EXPECT_EQ(builtin, nullptr);
    } else {
      // Must be an ASSERT, because the next line reads through the pointer.
      ASSERT_NE(builtin, nullptr);
      EXPECT_STREQ(builtin->name, c.name);
      EXPECT_EQ(length, c.name_length);
    }
  }
}

TEST(ParseTest, BatchLineSubstitution) {
  setenv("LNRTEST_VAR", "value", 1);
  // Keeps a value inherited from the caller's environment from filling the brackets that should
  // come out empty.
  unsetenv("LNRTEST_UNSET");
  const std::vector<std::string> arguments = {"MAIN01.BAT", "2", "7", "5"};
  struct Case {
    const char* line;
    size_t shift;
    const char* expanded;
  };
  // The shift is added to the digit: with shift 1, %1 reads arguments[2], which is "7". An index
  // past the end gives nothing, as with %4 or %0 shifted by 9. A doubled percent sign leaves one,
  // and a lone one is dropped.
  const Case cases[] = {
      {"launchr   %1 %2 %3", 0, "launchr   2 7 5"},
      {"launchr 1 %1 %2 %3", 0, "launchr 1 2 7 5"},
      {"%0 %4 %9.", 0, "MAIN01.BAT  ."},
      {"100%% sure", 0, "100% sure"},
      {"[%LNRTEST_VAR%] [%lnrtest_var%]", 0, "[value] [value]"},
      {"[%LNRTEST_UNSET%]", 0, "[]"},
      {"50% off", 0, "50 off"},
      {"end%", 0, "end"},
      {"%1 %2", 1, "7 5"},
      {"%0", 9, ""},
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
  // /C ends the options and takes the rest of the tail untouched, including its leading blank, so
  // "/cdir" yields "dir" and "/C ver" yields " ver". Words that are no options, such as "C:\", are
  // passed over.
  const Case cases[] = {
      {"", false, false, ""},
      {"/P", true, false, ""},
      {" /p", true, false, ""},
      {"/C launchr   2 7 5", false, true, " launchr   2 7 5"},
      {"/cdir", false, true, "dir"},
      {"C:\\ /P", true, false, ""},
      {"/P /C ver", true, true, " ver"},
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
