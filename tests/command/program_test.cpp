// Programs: where they are looked for, in which order, what tail they get and what they leave in
// ERRORLEVEL.
#include "command/program.h"
#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"

namespace command_test {
namespace {

// Puts small programs on the drive and checks which one a name leads to and what happens when it
// runs. Lookup tests call FindProgram and compare the path it returns; the others run whole lines
// and read the programs' log, the screen and shell_.error_level. The log holds each program's name
// with its tail in brackets, so it also proves when nothing ran.
class ProgramTest : public CommandTest {};

TEST_F(ProgramTest, LookupOrderWithinADirectoryIsComExeBat) {
  WriteLoggingProgram("T.COM", "com", 0);
  WriteLoggingProgram("T.EXE", "exe", 0);
  Write("T.BAT", "@echo off\r\necho bat\r\n");
  std::string path;
  struct Step {
    const char* remove;  // taken away before the lookup
    const char* found;
  };
  // Each step removes the winner of the step before, so the next extension in order comes to
  // light.
  const Step steps[] = {{"", "C:\\T.COM"}, {"T.COM", "C:\\T.EXE"}, {"T.EXE", "C:\\T.BAT"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.found);
    // Joined with an empty name, root_ would still mean the root directory itself, so the first
    // step must skip the removal.
    if (*step.remove != '\0') fs::remove(root_ / step.remove);
    ASSERT_TRUE(command::FindProgram("t", path));
    EXPECT_EQ(path, step.found);
  }
  fs::remove(root_ / "T.BAT");
  EXPECT_FALSE(command::FindProgram("t", path));
}

TEST_F(ProgramTest, CurrentDirectoryComesBeforePathAndPathIsTakenInOrder) {
  WriteLoggingProgram("BIN1/TOOL.COM", "bin1", 0);
  WriteLoggingProgram("BIN2/TOOL.COM", "bin2", 0);
  WriteLoggingProgram("BIN2/ONLY2", "only2", 0);
  Write("TOOL.BAT", "@echo off\r\necho here\r\n");
  // A missing directory, an empty entry and a trailing backslash must not end the search or show
  // up in the path found.
  setenv("PATH", "C:\\NOWHERE;;C:\\BIN1;C:\\BIN2\\", 1);
  std::string path;
  ASSERT_TRUE(command::FindProgram("tool", path));
  EXPECT_EQ(path, "C:\\TOOL.BAT");  // a .BAT here beats a .COM along PATH
  fs::remove(root_ / "TOOL.BAT");
  ASSERT_TRUE(command::FindProgram("tool", path));
  EXPECT_EQ(path, "C:\\BIN1\\TOOL.COM");
  ASSERT_TRUE(command::FindProgram("only2", path));  // a host executable is seen as ONLY2.EXE
  EXPECT_EQ(path, "C:\\BIN2\\ONLY2.EXE");
  // A name with a directory is looked for there only.
  ASSERT_TRUE(command::FindProgram("C:\\BIN2\\TOOL", path));
  EXPECT_EQ(path, "C:\\BIN2\\TOOL.COM");
  // ONLY2 is in BIN2 and on PATH, but the directory given in the name rules PATH out.
  EXPECT_FALSE(command::FindProgram("\\BIN1\\ONLY2", path));

  RunLine("tool");
  EXPECT_EQ(Log(), "bin1[]\n");
}

TEST_F(ProgramTest, NamesThatAreNoProgramsAreBadCommands) {
  Write("NOTES.TXT", "text");
  WriteLoggingProgram("REAL.EXE", "real", 0);
  // A directory whose name looks like a program must not be taken for one.
  fs::create_directories(root_ / "DIRX.EXE");
  // REAL.EXE exists, yet "real.txt" must not fall back to it and "re*" must not expand to it.
  const char* lines[] = {"missing", "notes.txt",         "notes",  "real.txt", "re*",
                         "dirx",    "C:\\NOWHERE\\REAL", "q:real", "/x",       "."};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    shell_.error_level = 7;
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(line);
    EXPECT_EQ(Screen(), command::kMsgBadCommand);
    EXPECT_EQ(shell_.error_level, 7);  // left as it was
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(ProgramTest, TheTailArrivesRawWithItsBlanks) {
  WriteLoggingProgram("LAUNCHR", "launchr", 0);
  const char* lines[] = {"launchr   2 7 5", "launchr 1   ", "LAUNCHR", "launchr/x y",
                         "call launchr a"};
  // The log is read once after all lines, so it checks their order too. With "call launchr a" only
  // the part behind launchr arrives, with its blank.
  for (const char* line : lines) RunLine(line);
  EXPECT_EQ(Log(), "launchr[   2 7 5]\nlaunchr[ 1   ]\nlaunchr[]\nlaunchr[/x y]\nlaunchr[ a]\n");
}

TEST_F(ProgramTest, ExitCodeBecomesErrorlevel) {
  for (const int code : {0, 1, 3, 255}) {
    SCOPED_TRACE(code);
    WriteProgram("CODE", "exit " + std::to_string(code));
    // None of the codes is 99, so a value that was never updated shows up, even for exit code 0.
    shell_.error_level = 99;
    RunLine("code");
    EXPECT_EQ(shell_.error_level, code);
  }
}

TEST_F(ProgramTest, ProgramsRunInTheCurrentDirectoryAndWriteToTheConsole) {
  fs::create_directories(root_ / "WORK");
  WriteProgram("SHOW", "pwd -P; echo from the host");
  RunLine("cd work");
  RunLine("\\show");
  // pwd -P prints the path with links resolved, so the expected side is made canonical as well.
  EXPECT_EQ(Screen(), fs::canonical(root_ / "WORK").string() + "\nfrom the host");
}

TEST_F(ProgramTest, HostileOutputNeitherCrashesNorHoldsUpTheConsole) {
  // Sequences the terminal library cannot hold, then a flood of bells: the program's output after
  // them is shown, and the bells sound as one tone instead of one blocking tone each.
  const std::string separators(40, ';');
  WriteProgram("HOSTILE", "printf '\\033[" + separators + "m\\033[" + std::string(400, '9') +
                              "C\\033[" + std::string(3000, ';') + "31m\\r\\n'; echo still here");
  WriteProgram("BELLS", "printf '" + std::string(300, '\a') + "'; echo rung");
  RunLine("hostile");
  EXPECT_TRUE(ScreenHas("still here")) << Screen();
  const uint32_t tones_before = platform::Pc().speaker.tone_count.load();
  RunLine("bells");
  EXPECT_TRUE(ScreenHas("rung")) << Screen();
  const uint32_t tones = platform::Pc().speaker.tone_count.load() - tones_before;
  EXPECT_GE(tones, 1u);
  EXPECT_LE(tones, 3u);
}

}  // namespace
}  // namespace command_test
