// DOS directory search: attribute masks, "." and "..", wildcards, errors and match details.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "platform/dos/dos_fixture.h"
#include "platform/dos/error.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class DosFind : public DosFixture {
 protected:
  // One of each kind of entry, in the root or in a sub-directory.
  void Populate(const std::string& dir) {
    const std::string prefix = dir.empty() ? "" : dir + "/";
    Put(prefix + "NORMAL.TXT");
    Put(prefix + "LOCKED.TXT", "x", 0444);
    Put(prefix + ".secret");  // HIDDEN: listed as SECR~H18
    Dir(prefix + "SUBDIR");
    Dir(prefix + ".cache");  // a hidden directory: CACH~LF3
  }
};

TEST_F(DosFind, AttributeMaskDecidesWhichEntriesMatch) {
  Populate("");
  // mask -> matches, in name order
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {0x00, {"LOCKED.TXT:33", "NORMAL.TXT:32"}},
      {0x01, {"LOCKED.TXT:33", "NORMAL.TXT:32"}},  // read-only never keeps a file out
      {0x20, {"LOCKED.TXT:33", "NORMAL.TXT:32"}},
      {0x02, {"LOCKED.TXT:33", "NORMAL.TXT:32", "SECR~H18:34"}},
      {0x07, {"LOCKED.TXT:33", "NORMAL.TXT:32", "SECR~H18:34"}},
      {0x10, {"LOCKED.TXT:33", "NORMAL.TXT:32", "SUBDIR:16"}},  // a hidden directory needs 2 too
      {0x12, {"CACH~LF3:18", "LOCKED.TXT:33", "NORMAL.TXT:32", "SECR~H18:34", "SUBDIR:16"}},
      {0x37, {"CACH~LF3:18", "LOCKED.TXT:33", "NORMAL.TXT:32", "SECR~H18:34", "SUBDIR:16"}},
      {0x08, {}},  // the volume label alone: these drives have none
  };
  for (const auto& [mask, names] : cases) {
    EXPECT_THAT(Search("C:\\*.*", static_cast<uint8_t>(mask)), ElementsAreArray(names))
        << "mask " << mask;
  }
}

TEST_F(DosFind, ASingleNameMatchesByTheSameRules) {
  Populate("");
  // pattern, mask -> matches
  const std::vector<std::tuple<std::string, int, std::vector<std::string>>> cases = {
      {"C:\\normal.txt", 0, {"NORMAL.TXT:32"}},
      {"C:\\LOCKED.TXT", 0, {"LOCKED.TXT:33"}},
      {"C:\\SECR~H18", 0, {}},
      {"C:\\SECR~H18", 2, {"SECR~H18:34"}},
      {"C:\\SUBDIR", 0, {}},
      {"C:\\SUBDIR", 0x10, {"SUBDIR:16"}},
      {"C:\\CACH~LF3", 0x10, {}},
      {"C:\\CACH~LF3", 0x12, {"CACH~LF3:18"}},
      {"C:\\.secret", 2, {}},  // a host name is no pattern: patterns match 8.3 names
  };
  for (const auto& [pattern, mask, names] : cases) {
    EXPECT_THAT(Search(pattern, static_cast<uint8_t>(mask)), ElementsAreArray(names))
        << pattern << " mask " << mask;
  }
}

TEST_F(DosFind, SubDirectoriesListDotAndDotDotFirst) {
  Populate("DEEP");
  EXPECT_THAT(Search("C:\\DEEP\\*.*", 0x10),
              ElementsAre(".:16", "..:16", "LOCKED.TXT:33", "NORMAL.TXT:32", "SUBDIR:16"));
  EXPECT_THAT(Search("C:\\DEEP\\*.*", 0x00), ElementsAre("LOCKED.TXT:33", "NORMAL.TXT:32"));
  EXPECT_THAT(Search("C:\\DEEP\\*.TXT", 0x10), ElementsAre("LOCKED.TXT:33", "NORMAL.TXT:32"));
  EXPECT_THAT(Search("C:\\*.*", 0x10), ElementsAre("DEEP:16"));  // the root has neither
  ASSERT_EQ(ChangeDirectory("DEEP\\SUBDIR"), kDosOk);
  EXPECT_THAT(Search("*.*", 0x10), ElementsAre(".:16", "..:16"));
  EXPECT_THAT(Search("C:..\\N*.*", 0x10), ElementsAre("NORMAL.TXT:32"));
  EXPECT_THAT(Search("\\DEEP\\SUBDIR\\", 0x10), ElementsAre());
}

TEST_F(DosFind, ErrorCodes) {
  Put("FILE.TXT");
  Dir("EMPTY");
  // pattern, mask -> error of FindFirst
  const std::vector<std::tuple<std::string, int, int>> cases = {
      {"C:\\*.*", 0, kDosOk},
      {"Q:\\*.*", 0, kDosInvalidDrive},
      {"C:\\NODIR\\*.*", 0, kDosPathNotFound},
      {"C:\\FILE.TXT\\*.*", 0, kDosPathNotFound},
      {"C:\\E*\\*.*", 0x10, kDosPathNotFound},
      {"C:\\*.ZZZ", 0, kDosNoMoreFiles},
      {"C:\\EMPTY\\*.*", 0, kDosNoMoreFiles},
      {"C:\\EMPTY\\", 0x10, kDosFileNotFound},
  };
  for (const auto& [pattern, mask, error] : cases) {
    EXPECT_EQ(FindFirst(pattern, static_cast<uint8_t>(mask)), error) << pattern;
  }
  ASSERT_EQ(FindFirst("C:\\FILE.TXT", 0), kDosOk);
  EXPECT_EQ(FindNext(), kDosNoMoreFiles);
  EXPECT_EQ(FindNext(), kDosNoMoreFiles);
  char name[13] = {};
  EXPECT_EQ(MatchName(name, sizeof(name)), 8);  // the last match stays current
  EXPECT_STREQ(name, "FILE.TXT");
  EXPECT_EQ(FindFirst("C:\\*.ZZZ", 0), kDosNoMoreFiles);
  EXPECT_EQ(MatchName(name, sizeof(name)), 0);  // a failed search leaves no match
  EXPECT_EQ(MatchAttribute(), 0);
}

TEST_F(DosFind, OnlyTheFirst63CharactersOfAPatternCount) {
  Dir("SUB");
  Put("SUB/A.TX");
  Put("SUB/B.TXT");
  std::string pattern = "C:";
  while (pattern.size() + 9 < 63) pattern += "\\.";
  pattern += "\\SUB\\*.TX";
  ASSERT_EQ(pattern.size(), 63u);
  EXPECT_THAT(Search(pattern + "T\\NOPE", 0), ElementsAre("A.TX:32"));
  EXPECT_THAT(Search(pattern + "T", 0), ElementsAre("A.TX:32"));  // "*.TXT" would add B.TXT
  EXPECT_THAT(Search("C:\\SUB\\*.TXT", 0), ElementsAre("B.TXT:32"));
}

TEST_F(DosFind, MatchNameNeedsTwelveCharacters) {
  Put("LONGNAME.EXT");
  ASSERT_EQ(FindFirst("*.*", 0), kDosOk);
  char small[11];
  std::memset(small, '#', sizeof(small));
  EXPECT_EQ(MatchName(small, sizeof(small)), -1);
  EXPECT_EQ(std::string(small, sizeof(small)), std::string(11, '#'));
  char exact[12];
  EXPECT_EQ(MatchName(exact, sizeof(exact)), 12);
  EXPECT_EQ(std::string(exact, 12), "LONGNAME.EXT");
  EXPECT_EQ(MatchName(nullptr, 20), -1);
}

TEST_F(DosFind, SizeDateAndTimeOfAMatch) {
  const std::string path = Put("STAMPED.DAT", std::string(1234, 's'));
  ASSERT_TRUE(SetLocalTime(path, 1996, 2, 29, 13, 45, 31));
  ASSERT_EQ(FindFirst("C:\\STAMPED.DAT", 0), kDosOk);
  EXPECT_EQ(MatchSize(), 1234u);
  EXPECT_EQ(MatchDate(), (16 << 9) | (2 << 5) | 29);
  EXPECT_EQ(MatchTime(), (13 << 11) | (45 << 5) | 15);  // seconds in twos

  // Before 1980 DOS cannot say: the earliest moment it can.
  const timespec old_times[2] = {{0, 0}, {86400 * 365, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);
  ASSERT_EQ(FindFirst("C:\\STAMPED.DAT", 0), kDosOk);
  EXPECT_EQ(MatchDate(), (0 << 9) | (1 << 5) | 1);
  EXPECT_EQ(MatchTime(), 0);
}

// A host program is a program to DOS whatever its host name: one without an extension is
// NAME.EXE, one with an extension DOS does not run (a version, a script's suffix) gets an alias
// ending in .EXE, and the listed name leads back to it. A file that is no program keeps its name
// though its execute bits are set, as on file systems that mark every file executable.
TEST_F(DosFind, HostProgramsAreListedAsProgramsWhateverTheirNames) {
  const std::string elf = std::string(
                              "\x7F"
                              "ELF") +
                          std::string(60, '\0');
  const std::string script = "#!/bin/sh\necho hi\n";
  struct Case {
    const char* host_name;
    std::string bytes;
    mode_t mode;
    const char* listed;  // a regular expression of the name DIR lists
  };
  const Case cases[] = {
      {.host_name = "display-im6.q16", .bytes = elf, .mode = 0755, .listed = "DISP~...\\.EXE"},
      {.host_name = "python3.11", .bytes = script, .mode = 0755, .listed = "PYTH~...\\.EXE"},
      {.host_name = "backup.sh", .bytes = script, .mode = 0700, .listed = "BACK~...\\.EXE"},
      {.host_name = "RUN.SH", .bytes = script, .mode = 0755, .listed = "RUNS~...\\.EXE"},
      {.host_name = "tool", .bytes = elf, .mode = 0755, .listed = "TOOL\\.EXE"},
      {.host_name = "REPORT.DOC", .bytes = "plain text", .mode = 0755, .listed = "REPORT\\.DOC"},
      {.host_name = "notes.txt", .bytes = "", .mode = 0777, .listed = "NOTES\\.TXT"},
      {.host_name = "prog.bat", .bytes = script, .mode = 0755, .listed = "PROG\\.BAT"},
      {.host_name = "setup.exe", .bytes = elf, .mode = 0755, .listed = "SETUP\\.EXE"},
      {.host_name = "data.q16", .bytes = elf, .mode = 0644, .listed = "DATA\\.Q16"},
  };
  for (const Case& c : cases) Put(std::string("BIN/") + c.host_name, c.bytes, c.mode);
  const std::vector<std::string> listing = Search("C:\\BIN\\*.*", 0);
  ASSERT_EQ(listing.size(), std::size(cases));
  for (const Case& c : cases) {
    // The listing is sorted by host name; find this case's row by resolving every listed name.
    std::string listed;
    for (const std::string& row : listing) {
      const std::string name = row.substr(0, row.find(':'));
      ResolvedPath resolved;
      ASSERT_EQ(ResolveDosPath("C:\\BIN\\" + name, resolved), kDosOk) << name;
      if (resolved.host_path == root_ + "/BIN/" + c.host_name) listed = name;
    }
    EXPECT_THAT(listed, ::testing::MatchesRegex(c.listed)) << c.host_name;
    // The name as the host spells it leads to the same file, under the listed name.
    ResolvedPath by_host_name;
    ASSERT_EQ(ResolveDosPath(std::string("C:\\BIN\\") + c.host_name, by_host_name), kDosOk);
    EXPECT_EQ(by_host_name.dos_path, "C:\\BIN\\" + listed) << c.host_name;
  }
}

TEST(DosWildcard, EightDotThreeMatching) {
  // pattern, name -> match
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "README.TXT", false},  // "*" is "*." to DOS
      {"*.EXE", "PROG.EXE", true},
      {"*.EXE", "PROG.COM", false},
      {"*.exe", "PROG.EXE", true},
      {"LAUNCH?.*", "LAUNCHR.EXE", true},
      {"LAUNCH?.*", "LAUNCH.EXE", true},  // "?" also matches the blank after a short name
      {"LAUNCH?.*", "LAUNCHER.EXE", false},
      {"A*B.TXT", "AXYZ.TXT", true},  // after "*", nothing
      {"?.?", "A", true},
      {"?.?", "AB", false},
      {"*.E?E", "X.EXE", true},
      {"*.E?E", "X.EX", false},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.EXE", ".", false},
      {"PROGRAM.TXT", "PROGRAM.TXT", true},
      {"PROGRAMX.TXT", "PROGRAM.TXT", false},
      {"LONGPROGRAM.TXT", "LONGPROG.TXT", true},
      {"*.", "README", true},
      {"*.", "README.TXT", false},
  };
  for (const auto& [pattern, name, match] : cases) {
    EXPECT_EQ(WildcardMatch(pattern, name), match) << pattern << " vs " << name;
  }
}

}  // namespace
}  // namespace platform
