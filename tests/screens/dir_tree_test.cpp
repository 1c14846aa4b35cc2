/*
 * Builds real directories and files under dir_, which the private PC sees as drive C, and checks
 * the tree and program list read from them. ReadDirectoryTree fills the shared TreeLines,
 * TreePaths and TreeLast, which run in parallel from index 1, the root, to TreeCount. TreeDrive
 * names the drive held and is empty when there is no tree. ListProgramFiles takes an index into
 * that tree, so a read must come first, and leaves its names in FileNames from index 1 to
 * FileCount.
 */
#include "launchr/screens/dir_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/forms_fixture.h"

namespace launchr {
namespace {

class DirTreeTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // The tree is global and outlives a test, so each one starts without the tree of the test
    // before.
    ResetDirTree();
  }
  void MakeDirectories(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) std::filesystem::create_directories(dir_ / path);
  }
  // Index 0 is not an entry, so the copy starts one further on.
  static std::vector<std::string> Lines() {
    return std::vector<std::string>(TreeLines.begin() + 1, TreeLines.begin() + 1 + TreeCount);
  }
  static std::vector<std::string> Paths() {
    return std::vector<std::string>(TreePaths.begin() + 1, TreePaths.begin() + 1 + TreeCount);
  }
};

// Box characters as code page 437 bytes.
const std::string kTee = "\xC3\xC4";
// The corner stands before the last directory of its parent, the tee before one with more to
// follow.
const std::string kCorner = "\xC0\xC4";
// Each piece is two characters wide, as are the blanks that replace the bar below a corner, so a
// level always indents by two.
const std::string kBar = "\xB3 ";

TEST_F(DirTreeTest, TreesGiveTheirLinesInDisplayOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> directories;
    std::vector<std::string> lines;
  };
  // The order comes from whole paths with their closing backslash: "\A-B\" precedes "\A\" because
  // the hyphen's byte, 2D, is below the backslash's, 5C.
  const std::vector<Case> cases{
      {"no sub-directories", {}, {"ROOT DIRECTORY"}},
      {"DOS with BIN, and UTIL",
       {"DOS/BIN", "UTIL"},
       {"ROOT DIRECTORY", kTee + "DOS", kBar + kCorner + "BIN", kCorner + "UTIL"}},
      {"A-B sorts before A", {"A", "A-B"}, {"ROOT DIRECTORY", kTee + "A-B", kCorner + "A"}},
      {"the last branch leaves blanks",
       {"X/Y/Z", "X/W"},
       {"ROOT DIRECTORY", kCorner + "X", "  " + kTee + "W", "  " + kCorner + "Y",
        "    " + kCorner + "Z"}},
      {"a bar runs past a deeper branch",
       {"P/Q/R", "S"},
       {"ROOT DIRECTORY", kTee + "P", kBar + kCorner + "Q", kBar + "  " + kCorner + "R",
        kCorner + "S"}},
  };
  for (const Case& c : cases) {
    // Directories left from the case before would show up as extra lines.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    MakeDirectories(c.directories);
    ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead) << c.name;
    EXPECT_EQ(TreeDrive, "C") << c.name;
    EXPECT_EQ(Lines(), c.lines) << c.name;
    EXPECT_EQ(TreePaths[1], "\\\\") << c.name;
  }
}

TEST_F(DirTreeTest, PathsSortEachDirectoryBeforeItsOwn) {
  MakeDirectories({"UTIL", "DOS/BIN", "DOS/A-B"});
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"\\\\", "\\DOS\\", "\\DOS\\A-B\\", "\\DOS\\BIN\\",
                                               "\\UTIL\\"}));
  EXPECT_EQ(TreeLast[2], 0);
  EXPECT_EQ(TreeLast[3], 0);
  EXPECT_EQ(TreeLast[4], 1);
  EXPECT_EQ(TreeLast[5], 1);
}

TEST_F(DirTreeTest, DirectoriesDeeperThanTheLevelFlagsShareTheDeepestIndentation) {
  // 24 levels: the path stays searchable (under 63 characters) with one-letter names.
  std::string path;
  for (int level = 0; level < 24; ++level) path += std::string(level ? "/" : "") + "D";
  MakeDirectories({path});
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  ASSERT_EQ(TreeCount, 25);
  const size_t deepest = 2 * (kTreeLevels - 1);
  // Entry 1 is the root, which has no branch. Entry 2 is a corner and a letter, three characters,
  // and each further level adds two until the deepest indentation is reached.
  for (int i = 2; i <= TreeCount; ++i) {
    const std::string& line = TreeLines[static_cast<size_t>(i)];
    EXPECT_EQ(line.substr(line.size() - 3), kCorner + "D") << i;
    EXPECT_EQ(line.size(), std::min<size_t>(2 * (i - 2), deepest) + 3) << i;
  }
}

TEST_F(DirTreeTest, ReadStopsAddingAt1500Directories) {
  std::vector<std::string> many;
  for (int k = 0; k < 1510; ++k) many.push_back("D" + std::to_string(k));
  MakeDirectories(many);
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  EXPECT_EQ(TreeCount, kMaxTreeEntries);
  // The last entry kept closes its branch, even though more directories exist on the disk.
  EXPECT_EQ(TreeLast[kMaxTreeEntries], 1);
  // The root is left out of the order check, which starts at index 2.
  EXPECT_TRUE(std::is_sorted(TreePaths.begin() + 2, TreePaths.begin() + 1 + TreeCount));
}

TEST_F(DirTreeTest, UnreadableDriveAndCancelledReadHoldNoTree) {
  EXPECT_EQ(ReadDirectoryTree('Q', {}), TreeReadResult::kFailed);
  EXPECT_TRUE(TreeDrive.empty());
  MakeDirectories({"A", "B/C"});
  TreeReadHooks hooks;
  // Cancelling at the first question still has to give its own result, distinct from a failed
  // read.
  hooks.cancel = [] { return true; };
  EXPECT_EQ(ReadDirectoryTree('C', hooks), TreeReadResult::kCancelled);
  EXPECT_TRUE(TreeDrive.empty());
}

TEST_F(DirTreeTest, FoundHookSeesEveryDirectory) {
  MakeDirectories({"A", "B/C"});
  // The hook captures nothing, so its list is static, and it is cleared because it would survive a
  // repeated run.
  static std::vector<std::string> seen;
  seen.clear();
  TreeReadHooks hooks;
  hooks.found = [](std::string_view path) { seen.emplace_back(path); };
  ASSERT_EQ(ReadDirectoryTree('C', hooks), TreeReadResult::kRead);
  EXPECT_EQ(seen, (std::vector<std::string>{"\\A\\", "\\B\\", "\\B\\C\\"}));
}

TEST_F(DirTreeTest, FileListHoldsProgramsInByteOrder) {
  MakeDirectories({"DOS/BIN"});
  // "A-B.EXE" comes before "A.EXE" since the hyphen's byte is just below the point's. NOTES.TXT is
  // no program and is dropped.
  for (const char* name : {"ZED.EXE", "ALPHA.COM", "RUN.BAT", "NOTES.TXT", "A-B.EXE", "A.EXE"})
    WriteFile(std::string("DOS/BIN/") + name, "x");
  WriteFile("DOS/BIN/tool", "#!/bin/sh\n");
  // The execute permission makes a file without an extension count as a program, listed as
  // TOOL.EXE.
  chmod((dir_ / "DOS/BIN/tool").c_str(), 0755);
  WriteFile("PROG.EXE", "x");
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  ListProgramFiles('C', 3);  // \DOS\BIN\ .
  EXPECT_EQ(std::vector<std::string>(FileNames.begin() + 1, FileNames.begin() + 1 + FileCount),
            (std::vector<std::string>{"A-B.EXE", "A.EXE", "ALPHA.COM", "RUN.BAT", "TOOL.EXE",
                                      "ZED.EXE"}));
  // A new listing replaces the old one: only the root's single program remains.
  ListProgramFiles('C', 1);
  ASSERT_EQ(FileCount, 1);
  EXPECT_EQ(FileNames[1], "PROG.EXE");
  // The root's path is two backslashes, which must shrink to one in the pattern.
  EXPECT_EQ(FilePattern('C', "\\\\"), "C:\\*.*");
  EXPECT_EQ(FilePattern('C', "\\DOS\\BIN\\"), "C:\\DOS\\BIN\\*.*");
}

TEST_F(DirTreeTest, FileListStopsAt1500) {
  for (int k = 0; k < 1505; ++k) WriteFile("P" + std::to_string(k) + ".EXE", "");
  ASSERT_EQ(ReadDirectoryTree('C', {}), TreeReadResult::kRead);
  ListProgramFiles('C', 1);
  EXPECT_EQ(FileCount, kMaxFileNames);
  EXPECT_TRUE(std::is_sorted(FileNames.begin() + 1, FileNames.begin() + 1 + FileCount));
}

}  // namespace
}  // namespace launchr
