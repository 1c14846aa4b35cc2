/*
 * Checks how a drive's directories are read into the shared DirTree record, how one directory's
 * programs are listed, and how the browser picks a file from both. The tests build real folders
 * under dir_, which the code under test sees as drive C, and then look at DirTree's arrays, which
 * count from one. ListProgramFiles takes an index into the tree, so a read has to succeed first.
 * DirTree outlives a single test, so the fixture resets it, and the last test depends on it being
 * kept between two browser runs.
 */
#include "launchr/screens/dir_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/install_data.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/screens/dir_browser.h"
#include "launchr/shell/startup.h"
#include "platform/dos/error.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace launchr {
namespace {

class DirTreeTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // DirTree is shared state, so a tree or file list left by an earlier test in the same process
    // would otherwise show up in this one.
    ResetDirTree();
  }
  // Missing parents are made too, so "DOS/BIN" alone gives both DOS and BIN.
  void MakeDirectories(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) std::filesystem::create_directories(dir_ / path);
  }
  // Copies entries 1 to Count and skips entry 0. With Count 4 the range covers indices 1, 2, 3 and
  // 4, so whatever lies past Count is not compared.
  static std::vector<std::string> Lines() {
    return std::vector<std::string>(DirTree.Lines.begin() + 1,
                                    DirTree.Lines.begin() + 1 + DirTree.Count);
  }
  static std::vector<std::string> Paths() {
    return std::vector<std::string>(DirTree.Paths.begin() + 1,
                                    DirTree.Paths.begin() + 1 + DirTree.Count);
  }
};

// Box characters as code page 437 bytes.
const std::string kTee = "\xC3\xC4";
// Marks the last directory among its siblings, where kTee marks one with a sibling still to come.
// Each piece is two bytes wide, so one level of depth adds two columns.
const std::string kCorner = "\xC0\xC4";
const std::string kBar = "\xB3 ";

TEST_F(DirTreeTest, TreesGiveTheirLinesInDisplayOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> directories;
    std::vector<std::string> lines;
  };
  // Worked through for P/Q/R with S: P has S after it and gets the tee, so the lines below P begin
  // with the bar. Q is P's last child and gets the corner, so R has the bar, two blanks under Q,
  // and then its own corner. A-B comes before A because stored paths end in a backslash, and '-'
  // (0x2D) is lower than '\' (0x5C).
  const std::vector<Case> cases{
      {.name = "no sub-directories", .directories = {}, .lines = {"ROOT DIRECTORY"}},
      {.name = "DOS with BIN, and UTIL",
       .directories = {"DOS/BIN", "UTIL"},
       .lines = {"ROOT DIRECTORY", kTee + "DOS", kBar + kCorner + "BIN", kCorner + "UTIL"}},
      {.name = "A-B sorts before A",
       .directories = {"A", "A-B"},
       .lines = {"ROOT DIRECTORY", kTee + "A-B", kCorner + "A"}},
      {.name = "the last branch leaves blanks",
       .directories = {"X/Y/Z", "X/W"},
       .lines = {"ROOT DIRECTORY", kCorner + "X", "  " + kTee + "W", "  " + kCorner + "Y",
                 "    " + kCorner + "Z"}},
      {.name = "a bar runs past a deeper branch",
       .directories = {"P/Q/R", "S"},
       .lines = {"ROOT DIRECTORY", kTee + "P", kBar + kCorner + "Q", kBar + "  " + kCorner + "R",
                 kCorner + "S"}},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so it is emptied between them. remove_all deletes dir_ itself,
    // which is why it is made again.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    MakeDirectories(c.directories);
    ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead) << c.name;
    EXPECT_EQ(DirTree.Drive, "C") << c.name;
    EXPECT_EQ(Lines(), c.lines) << c.name;
    EXPECT_EQ(DirTree.Paths[1], "\\\\") << c.name;
  }
}

TEST_F(DirTreeTest, PathsSortEachDirectoryBeforeItsOwn) {
  MakeDirectories({"UTIL", "DOS/BIN", "DOS/A-B"});
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"\\\\", "\\DOS\\", "\\DOS\\A-B\\", "\\DOS\\BIN\\",
                                               "\\UTIL\\"}));
  // Last is 1 where no sibling follows. DOS has UTIL after it and A-B has BIN, so entries 2 and 3
  // are 0, while BIN and UTIL each end their own list.
  EXPECT_EQ(DirTree.Last[2], 0);
  EXPECT_EQ(DirTree.Last[3], 0);
  EXPECT_EQ(DirTree.Last[4], 1);
  EXPECT_EQ(DirTree.Last[5], 1);
}

TEST_F(DirTreeTest, DirectoriesDeeperThanTheLevelFlagsShareTheDeepestIndentation) {
  // 24 levels: the path stays searchable (under 63 characters) with one-letter names.
  std::string path;
  for (int level = 0; level < 24; ++level) path += std::string(level ? "/" : "") + "D";
  MakeDirectories({path});
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  ASSERT_EQ(DirTree.Count, 25);
  // Indentation grows by two for each level and stops at this width. Entry 2 has none and is 3
  // bytes long, the corner plus the D; entry 5 would have 2 * 3 = 6 and be 9 long if the limit
  // allows it.
  const size_t deepest = 2 * (kTreeLevels - 1);
  for (int i = 2; i <= DirTree.Count; ++i) {
    const std::string& line = DirTree.Lines[static_cast<size_t>(i)];
    EXPECT_EQ(line.substr(line.size() - 3), kCorner + "D") << i;
    EXPECT_EQ(line.size(), std::min<size_t>(2 * (i - 2), deepest) + 3) << i;
  }
}

TEST_F(DirTreeTest, ReadStopsAddingAt1500Directories) {
  std::vector<std::string> many;
  for (int k = 0; k < 1510; ++k) many.push_back("D" + std::to_string(k));
  MakeDirectories(many);
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  EXPECT_EQ(DirTree.Count, kMaxTreeEntries);
  EXPECT_EQ(DirTree.Last[kMaxTreeEntries], 1);
  // Starts at entry 2 because the root's path, two backslashes, would break the order: its second
  // byte (0x5C) is higher than the D (0x44) in that place elsewhere.
  EXPECT_TRUE(std::is_sorted(DirTree.Paths.begin() + 2, DirTree.Paths.begin() + 1 + DirTree.Count));
}

TEST_F(DirTreeTest, UnreadableDriveAndCancelledReadHoldNoTree) {
  EXPECT_EQ(ReadDirectoryTree('Q', {}), TreeReadResult::kFailed);
  // An empty Drive is the sign that no tree is held.
  EXPECT_TRUE(DirTree.Drive.empty());
  MakeDirectories({"A", "B/C"});
  TreeReadHooks hooks;
  hooks.cancel = [] { return true; };
  EXPECT_EQ(ReadDirectoryTree('C', hooks), TreeReadResult::kCancelled);
  EXPECT_TRUE(DirTree.Drive.empty());
}

TEST_F(DirTreeTest, FoundHookSeesEveryDirectory) {
  MakeDirectories({"A", "B/C"});
  // Static so that the hook can use it without a capture, and cleared because it would keep its
  // contents if the test ran again.
  static std::vector<std::string> seen;
  seen.clear();
  TreeReadHooks hooks;
  hooks.found = [](std::string_view path) { seen.emplace_back(path); };
  ASSERT_EQ(ReadDirectoryTree('C', hooks), TreeReadResult::kRead);
  EXPECT_EQ(seen, (std::vector<std::string>{"\\A\\", "\\B\\", "\\B\\C\\"}));
}

TEST_F(DirTreeTest, FileListHoldsProgramsInByteOrder) {
  MakeDirectories({"DOS/BIN"});
  for (const char* name : {"ZED.EXE", "ALPHA.COM", "RUN.BAT", "NOTES.TXT", "A-B.EXE", "A.EXE"})
    WriteFile(std::string("DOS/BIN/") + name, "x");
  WriteFile("DOS/BIN/tool", "#!/bin/sh\n");
  chmod((dir_ / "DOS/BIN/tool").c_str(), 0755);
  WriteFile("PROG.EXE", "x");
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  ListProgramFiles('C', 3);  // \DOS\BIN\ .
  // In byte order '-' (0x2D) comes before '.' (0x2E), and '.' before the letters, so A-B.EXE leads
  // A.EXE, which leads ALPHA.COM. NOTES.TXT is no program and is left out.
  EXPECT_EQ(std::vector<std::string>(DirTree.FileNames.begin() + 1,
                                     DirTree.FileNames.begin() + 1 + DirTree.FileCount),
            (std::vector<std::string>{"A-B.EXE", "A.EXE", "ALPHA.COM", "RUN.BAT", "TOOL.EXE",
                                      "ZED.EXE"}));
  ListProgramFiles('C', 1);
  ASSERT_EQ(DirTree.FileCount, 1);
  EXPECT_EQ(DirTree.FileNames[1], "PROG.EXE");
  // The root's doubled backslash must come out as a single one in the pattern.
  EXPECT_EQ(FilePattern('C', "\\\\"), "C:\\*.*");
  EXPECT_EQ(FilePattern('C', "\\DOS\\BIN\\"), "C:\\DOS\\BIN\\*.*");
}

TEST_F(DirTreeTest, FileListHoldsAHostFolderOfProgramsAndCountsWhatItLeavesOut) {
  struct Case {
    int files;
    int listed;
    int left_out;
    const char* last;  // the last name listed
  };
  // A stock /usr/bin holds about 2000 programs; past the list's room the rest are counted.
  for (const Case& c : {Case{.files = 2000, .listed = 2000, .left_out = 0, .last = "P999.EXE"},
                        Case{.files = kMaxFileNames + 7,
                        .listed = kMaxFileNames,
                        .left_out = 7,
                        .last = "P9992.EXE"}}) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(dir_ / "BIN");
    std::filesystem::create_directories(dir_ / "BIN");
    for (int k = 0; k < c.files; ++k) WriteFile("BIN/P" + std::to_string(k) + ".EXE", "");
    ResetDirTree();
    ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
    ListProgramFiles('C', 2);
    EXPECT_EQ(DirTree.FileCount, c.listed);
    EXPECT_EQ(DirTree.FileLeftOut, c.left_out);
    EXPECT_TRUE(std::is_sorted(DirTree.FileNames.begin() + 1,
                               DirTree.FileNames.begin() + 1 + DirTree.FileCount));
    // Names sort as text, not as numbers, so P999.EXE comes after P1999.EXE and ends the first
    // case. In the second, the seven names left out are the highest ones, P9993.EXE to P9999.EXE,
    // which makes P9992.EXE the last one listed.
    EXPECT_EQ(DirTree.FileNames[static_cast<size_t>(DirTree.FileCount)], c.last);
    // The pane's last row says how many were left out.
    EXPECT_EQ(FileRowCount(), c.listed + (c.left_out > 0 ? 1 : 0));
    EXPECT_EQ(FileRowText(DirTree.FileCount), c.last);
    EXPECT_EQ(FileRowText(DirTree.FileCount + 1), c.left_out > 0 ? "+7 MORE" : "");
  }
}

// Runs `check` as a user who is not the owner of the drive's folders (a child process that gives
// up root where the tests run as root); true when the check held.
bool AsAnotherUser(bool (*check)()) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  // The child fills its own copy of DirTree, so the parent's stays as it was and only the exit
  // status comes back.
  if (child == 0) {
    // The group goes first, because a process that has given up root may no longer change it.
    // _exit skips the exit handlers inherited from the test program.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DirTreeTest, ADirectoryThatCannotBeSearchedIsListedAndTheReadGoesOn) {
  MakeDirectories({"APPS/TOOLS", "PRIVATE/INSIDE", "ZETA"});
  chmod(dir_.c_str(), 0755);
  chmod((dir_ / "PRIVATE").c_str(), 0700);
  EXPECT_TRUE(AsAnotherUser([] {
    if (ReadDirectoryTree('C', {}) != TreeReadResult::kRead) return false;
    const std::vector<std::string> expected = {"\\\\", "\\APPS\\", "\\APPS\\TOOLS\\", "\\PRIVATE\\",
                                               "\\ZETA\\"};
    if (Paths() != expected) return false;
    // Entry 4 is PRIVATE: it is listed and flagged as unread, and INSIDE does not appear below it.
    return DirTree.Unread[4] == 1 && DirTree.Unread[1] == 0 && DirTree.Unread[2] == 0 &&
           DirTree.Unread[5] == 0;
  }));
  // A root that cannot be searched fails the read, and says why.
  chmod(dir_.c_str(), 0700);
  EXPECT_TRUE(AsAnotherUser([] {
    return ReadDirectoryTree('C', {}) == TreeReadResult::kFailed && DirTree.Drive.empty() &&
           DirTree.ReadError != 0;
  }));
  EXPECT_EQ(ReadDirectoryTree('Q', {}), TreeReadResult::kFailed);
  EXPECT_EQ(DirTree.ReadError, platform::kDosInvalidDrive);
}

TEST_F(DirTreeTest, ALinkBackToADirectoryOnItsPathIsShownButNotEntered) {
  MakeDirectories({"BIN/REAL", "LIB"});
  std::filesystem::create_directory_symlink(".", dir_ / "BIN/X11");        // BIN\X11 is BIN again
  std::filesystem::create_directory_symlink("..", dir_ / "LIB/UP");        // LIB\UP is the root
  std::filesystem::create_directory_symlink("../LIB", dir_ / "BIN/LIBS");  // elsewhere: entered
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  // LIBS is entered because LIB is not on the path that leads to it. Inside, UP leads to the root,
  // which is on that path, so it is listed without children; entering it would go round without
  // end.
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"\\\\", "\\BIN\\", "\\BIN\\LIBS\\", "\\BIN\\LIBS\\UP\\",
                                      "\\BIN\\REAL\\", "\\BIN\\X11\\", "\\LIB\\", "\\LIB\\UP\\"}));
}

class DirBrowserTest : public DirTreeTest {
 protected:
  void SetUp() override {
    DirTreeTest::SetUp();
    std::filesystem::copy_file(InstallDataFile(kBrowserScreenFile), dir_ / kBrowserScreenFile);
  }
  // Opens the browser on drive C:, types the keys once both panes are drawn (a read drops keys
  // typed during it) and gives what the owner chose: "C:DIRECTORY\FILE", or "" for nothing.
  std::string Browse(const std::vector<std::string>& keys) {
    // The tree's cursor on its first row, "ROOT DIRECTORY" at text row 8, column 15.
    const int x = (15 - 1) * 8;
    const int y = (8 - 1) * 16 + 40;
    std::string drive = "C";
    std::string out_drive;
    std::string out_directory;
    std::string out_file;
    // Wipes the dark red cursor of an earlier Browse, which would otherwise end the wait below at
    // once and let keys be typed during the read.
    FillScreen(kBlack);
    {
      // The browser's thread writes the out_ strings through references, so they are read only
      // after this block has ended.
      FormThread browser([&] { DirBrowser(drive, out_drive, out_directory, out_file); });
      EXPECT_TRUE(platform::TestWaitFor([&] { return Pixel(x, y) == kDarkRed; }));
      KeyFeeder feeder(keys);
      EXPECT_TRUE(browser.Finished());
    }
    return out_drive.empty() ? "" : out_drive + ":" + out_directory + "\\" + out_file;
  }
  void MakeProgram(const std::string& path) { std::ofstream(dir_ / path) << "MZ"; }
};

// The browser holds the tree it read for the whole run, so a tree left by one test would be what
// the next test's browser shows of its own drive; ResetLaunchr forgets it.
TEST_F(DirBrowserTest, ResetLaunchrMakesTheBrowserReadTheDriveAgain) {
  // The first program of the first directory; Esc leaves when there is none.
  const std::vector<std::string> first_program = {kDownKey, kTabKey, kEnterKey, kEscKey};
  MakeDirectories({"OLD"});
  MakeProgram("OLD/PROG.EXE");
  // Down goes from the root to OLD, Tab to its files, and Enter takes the first of them.
  EXPECT_EQ(Browse(first_program), "C:OLD\\PROG.EXE");

  std::filesystem::rename(dir_ / "OLD", dir_ / "NEW");
  std::filesystem::rename(dir_ / "NEW/PROG.EXE", dir_ / "NEW/APP.EXE");
  // The tree read before is shown: OLD is listed, and holds no programs now.
  EXPECT_EQ(Browse(first_program), "");

  ResetLaunchr();
  EXPECT_EQ(Browse(first_program), "C:NEW\\APP.EXE");
}

}  // namespace
}  // namespace launchr
