// Launching a program entry: the launch form's lines, the program check, and what is on disk and
// on the screen afterwards.
#include "launchr/shell/launch_entry.h"

#include <filesystem>
#include <string>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/launchr_fixture.h"
#include "launchr/shell/launch_batch.h"
#include "platform/bios/vga.h"
#include "platform/dos/path.h"

namespace launchr_test {
namespace {

using launchr::MenuEntry;

// Checks how a menu entry becomes a batch file that runs its program and then returns to the menu.
// Entries are built in memory, and the tests first cover the pieces: the form's lines, the path
// taken from the command, and the search for that path on disk. The last two tests run LaunchEntry
// whole, once with the program present and once without, and look at MAIN01.BAT, the keyboard and
// the video mode. Settings, CurrentMenu and CurrentMenuRecord are globals, so they must be set
// before LaunchEntry reads them.
MenuEntry ProgramEntry(char drive, const std::string& directory, const std::string& command) {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, 40, "PROGRAM");
  entry.Drive = drive;
  launchr::PutFixedText(entry.Directory, 50, directory);
  launchr::PutFixedText(entry.Command, 50, command);
  entry.Kind = launchr::kEntryProgram;
  return entry;
}

// Every line gets its own CR LF, the last one too, so a comparison with the file's bytes also
// checks how the file ends.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class LaunchTest : public LaunchrTest {
 protected:
  void SetUp() override {
    LaunchrTest::SetUp();
    // The settings are global, so each test starts from the defaults with both launch flags blank;
    // a test that wants a pause sets it itself.
    launchr::Settings = launchr::DefaultSettingsRecord();
    launchr::Settings.PauseAfterRun = ' ';
    launchr::Settings.StayInDos = ' ';
    launchr::MouseAvailable = false;
    // Starting in graphics mode lets the later checks tell a finished launch, which ends in text
    // mode, from a refused one, which stays in graphics.
    platform::SetVideoMode(platform::VideoMode::kGraphics);
  }
  void MakeFile(const std::string& relative) {
    const std::filesystem::path path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // caller searches for it.
    std::ofstream(path) << "x";
  }
};

TEST_F(LaunchTest, FormLinesInEveryFlagCombination) {
  const MenuEntry entry = ProgramEntry('C', "UTIL\\EDIT", "ED.EXE NOTES.TXT");
  struct Case {
    bool pause, stay;
    std::vector<std::string> lines;
  };
  // Pause adds one line straight after the call. Stay drops just the final MAIN01.BAT line; the
  // return to the menu's drive and directory remains.
  const Case cases[] = {
      {.pause = false,
       .stay = false,
       .lines = {"C:", "CD C:\\UTIL\\EDIT", "call ED.EXE NOTES.TXT", "C:", "CD C:\\MENU",
                 "MAIN01.BAT 2 1 5"}},
      {.pause = true,
       .stay = false,
       .lines = {"C:", "CD C:\\UTIL\\EDIT", "call ED.EXE NOTES.TXT", "pause", "C:", "CD C:\\MENU",
                 "MAIN01.BAT 2 1 5"}},
      {.pause = false,
       .stay = true,
       .lines = {"C:", "CD C:\\UTIL\\EDIT", "call ED.EXE NOTES.TXT", "C:", "CD C:\\MENU"}},
      {.pause = true,
       .stay = true,
       .lines = {"C:", "CD C:\\UTIL\\EDIT", "call ED.EXE NOTES.TXT", "pause", "C:", "CD C:\\MENU"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launchr::LaunchFormLines(entry, "C:\\MENU", 1, 5, c.pause, c.stay), c.lines)
        << "pause " << c.pause << " stay " << c.stay;
  }
}

TEST_F(LaunchTest, FormLinesForRootsSubMenusAndOtherWorkstations) {
  // The batch file's name follows NodeNumber, so "07" gives MAIN07.BAT, while the 7 and 12 after
  // it are the menu and entry passed below.
  launchr::NodeNumber = "07";
  const MenuEntry entry = ProgramEntry('D', "", "TOOL.COM");
  // An empty directory must give "CD D:\" and a home of "E:\" must stay as it is, with no doubled
  // backslash.
  EXPECT_EQ(launchr::LaunchFormLines(entry, "E:\\", 7, 12, false, false),
            (std::vector<std::string>{"D:", "CD D:\\", "call TOOL.COM", "E:", "CD E:\\",
                                      "MAIN07.BAT 2 7 12"}));
}

TEST_F(LaunchTest, ProgramPathIsTheCommandUpToItsFirstBlank) {
  struct Case {
    char drive;
    const char* directory;
    const char* command;
    const char* path;
  };
  // An empty directory adds no second backslash, and a command without an extension, such as RUN,
  // keeps its bare name.
  const Case cases[] = {
      {.drive = 'C', .directory = "", .command = "ED.EXE", .path = "C:\\ED.EXE"},
      {.drive = 'C',
       .directory = "UTIL\\EDIT",
       .command = "ED.EXE NOTES.TXT",
       .path = "C:\\UTIL\\EDIT\\ED.EXE"},
      {.drive = 'D', .directory = "GAMES", .command = "RUN", .path = "D:\\GAMES\\RUN"},
      {.drive = 'C', .directory = "A", .command = "X.BAT  -q  -v", .path = "C:\\A\\X.BAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launchr::ProgramPath(ProgramEntry(c.drive, c.directory, c.command)), c.path)
        << c.command;
  }
}

TEST_F(LaunchTest, ProgramCheckFindsOnlyFilesThatExist) {
  MakeFile("UTIL/ED.EXE");
  MakeFile("UTIL/HIDDEN.COM");
  struct Case {
    const char* path;
    bool found;
  };
  // Letter case does not matter, but a missing extension is not filled in, and a directory or a
  // drive root does not count as a program.
  const Case cases[] = {
      {"C:\\UTIL\\ED.EXE", true},   {"c:\\util\\ed.exe", true},
      {"C:\\UTIL\\ED", false},      {"C:\\UTIL\\NONE.EXE", false},
      {"C:\\NODIR\\ED.EXE", false}, {"Q:\\ED.EXE", false},
      {"C:\\UTIL", false},          {"C:\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(launchr::ProgramFileExists(c.path), c.found) << c.path;
  // Only the first 63 characters reach the search: a name that starts after them is never seen,
  // one that ends at the 63rd is found whatever follows.
  MakeFile("UTIL/EDX.EXE");
  // "C:\UTIL" has 7 characters and each of the seven "\..\UTIL" steps adds 8, so 7 + 56 = 63. The
  // cut then leaves a directory, which is not found.
  std::string climb = "C:\\UTIL";
  for (int i = 0; i < 7; ++i) climb += "\\..\\UTIL";
  EXPECT_EQ(climb.size(), 63u);
  EXPECT_FALSE(launchr::ProgramFileExists(climb + "\\EDX.EXE"));
  // Six steps make 7 + 48 = 55 characters, and "\EDX.EXE" adds 8 to reach 63, so the "\JUNK" added
  // below is cut off.
  const std::string exact =
      "C:\\UTIL\\..\\UTIL\\..\\UTIL\\..\\UTIL\\..\\UTIL\\..\\UTIL\\..\\UTIL\\EDX.EXE";
  ASSERT_EQ(exact.size(), 63u);
  EXPECT_TRUE(launchr::ProgramFileExists(exact + "\\JUNK"));
}

TEST_F(LaunchTest, FoundProgramWritesTheLaunchFormAndEnds) {
  MakeFile("UTIL/EDIT/ED.EXE");
  // The form's way back comes from the current directory, hence "CD C:\" in the expected file.
  ASSERT_EQ(platform::ChangeDirectory("C:\\"), 0);
  launchr::CurrentMenu = 3;
  launchr::CurrentMenuRecord = launchr::BlankMenuRecord();
  launchr::EntryOf(launchr::CurrentMenuRecord, 9) =
      ProgramEntry('C', "UTIL\\EDIT", "ED.EXE NOTES.TXT");
  launchr::Settings.PauseAfterRun = launchr::kFlagSet;
  ASSERT_TRUE(launchr::LaunchEntry(9));
  // StayInDos is blank from SetUp, so the last line is present and carries menu 3 and entry 9.
  EXPECT_EQ(ReadBytes("MAIN01.BAT"),
            CrLf({"@echo off", "launchr   %1 %2 %3", "C:", "CD C:\\UTIL\\EDIT",
                  "call ED.EXE NOTES.TXT", "pause", "C:", "CD C:\\", "MAIN01.BAT 2 3 9"}));
  launchr::EndLaunchr();
  EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kText);
}

TEST_F(LaunchTest, MissingProgramIsToldAndNothingIsWritten) {
  // The file is filled beforehand, so a refused launch that rewrote or emptied it would show.
  WriteBytes("MAIN01.BAT", "@echo off\r\nlaunchr 1 %1 %2 %3\r\n");
  launchr::CurrentMenuRecord = launchr::BlankMenuRecord();
  const MenuEntry entries[] = {
      ProgramEntry('C', "UTIL", "MISSING.EXE"),
      ProgramEntry('Q', "", "ED.EXE"),
      ProgramEntry('C', "", ""),
      ProgramEntry(' ', "", "ED.EXE"),
  };
  for (const MenuEntry& entry : entries) {
    launchr::EntryOf(launchr::CurrentMenuRecord, 2) = entry;
    // The key has to be queued before LaunchEntry, which does not return until the box is closed.
    platform::TestPushText(" ");  // closes the message box
    EXPECT_FALSE(launchr::LaunchEntry(2)) << launchr::FixedText(entry.Command, 50);
    EXPECT_EQ(platform::KeyboardWaiting(), 0) << "the message box took the key";
    EXPECT_EQ(ReadBytes("MAIN01.BAT"), "@echo off\r\nlaunchr 1 %1 %2 %3\r\n");
    EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kGraphics);
  }
}

}  // namespace
}  // namespace launchr_test
