// The DOS view of host folders: names, aliases, executables, drives, current directories and
// paths that try to leave their drive.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/dos/dos_fixture.h"
#include "platform/dos/error.h"
#include "platform/dos/names.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

class DosPath : public DosFixture {};

std::string HostOf(std::string_view dos_path) {
  ResolvedPath resolved;
  EXPECT_EQ(ResolveDosPath(dos_path, resolved), kDosOk) << dos_path;
  return resolved.exists ? resolved.host_path : "(absent) " + resolved.host_path;
}

TEST_F(DosPath, NamesAndAliasesAreListedUpperCaseAndResolveBack) {
  // host name -> the name DOS lists it under
  const std::vector<std::pair<std::string, std::string>> table = {
      {"readme.txt", "READ~HGB.TXT"},        // its plain name belongs to README.TXT
      {"README.TXT", "README.TXT"},          // a valid 8.3 name keeps it
      {"LONG~494.TXT", "LONG~494.TXT"},      // a real 8.3 name is never taken by an alias
      {"LongFileName.txt", "LONG~55Y.TXT"},  // so this one takes its hash's next round
      {"LongFileNameB.txt", "LONG~ISP.TXT"},
      {"a.b.c.tar.gz", "ABCT~5N5.GZ"},   // base from the name before the last extension
      {"my file.doc", "MYFI~VQJ.DOC"},   // invalid characters dropped
      {"Report.htmlx", "REPO~QXP.HTM"},  // extension cut to 3
      {"+++.txt", "_~I77.TXT"},          // nothing valid left of the base
      {"Mixed.Cas", "MIXED.CAS"},        // a valid 8.3 name in any case is listed upper case
  };
  for (const auto& [host, dos] : table) Put(host, host);

  std::vector<std::string> expected;
  for (const auto& [host, dos] : table) expected.push_back(dos + ":32");
  EXPECT_THAT(Search("C:\\*.*", 0x16), UnorderedElementsAreArray(expected));
  for (const auto& [host, dos] : table) {
    EXPECT_EQ(HostOf("C:\\" + dos), root_ + "/" + host) << dos;
    std::string bytes;
    EXPECT_TRUE(DosReadWholeFile("c:\\" + dos, bytes)) << dos;
    EXPECT_EQ(bytes, host);
  }
}

TEST_F(DosPath, AliasesDependOnlyOnTheNamesNotOnTheOrderFilesAppeared) {
  const std::vector<std::string> names = {"alpha_long_name.txt", "alpha_longer_name.txt",
                                          "alpha_longest.txt", "ALPH~IM4.TXT"};
  for (const std::string& name : names) Put(name);
  const std::vector<std::string> first = Search("*.*", 0);

  TestMapDrive('D', Dir("other"));
  for (auto it = names.rbegin(); it != names.rend(); ++it) Put("other/" + *it);
  EXPECT_EQ(Search("D:\\*.*", 0), first);
  EXPECT_EQ(Search("C:\\*.*", 0), first);  // listing again changes nothing
  EXPECT_THAT(first, ElementsAre("ALPH~3CC.TXT:32", "ALPH~IM4.TXT:32", "ALPH~R00.TXT:32",
                                 "ALPH~WVT.TXT:32"));
  EXPECT_EQ(HostOf("C:\\ALPH~IM4.TXT"), root_ + "/ALPH~IM4.TXT");
  EXPECT_EQ(HostOf("C:\\ALPH~R00.TXT"), root_ + "/alpha_long_name.txt");
}

// A stored path keeps naming its file whatever appears beside it, and one long name has one alias
// in every folder and on every drive.
TEST_F(DosPath, AnAliasStaysWhenSiblingsAppear) {
  Put("Long Folder Name/Long Program.exe", "the program");
  const std::string stored = "C:\\LONG~OMO\\LONG~1K5.EXE";
  EXPECT_EQ(HostOf(stored), root_ + "/Long Folder Name/Long Program.exe");
  Put("Long Folder Aaa/Long Program.exe", "another program");
  Put("Long Folder Name/Long Program (old).exe", "old");
  EXPECT_EQ(HostOf(stored), root_ + "/Long Folder Name/Long Program.exe");
  EXPECT_EQ(HostOf("C:\\LONG~GTS\\LONG~1K5.EXE"), root_ + "/Long Folder Aaa/Long Program.exe");
}

// Two long names that meet on one alias: the first in host-name order keeps it, the other takes
// the alias of the hash's next round, however the files came to be there.
TEST_F(DosPath, TwoNamesOnOneAliasAreSettledByHostNameOrder) {
  for (const std::string& dir : {std::string("one/"), std::string("two/")}) {
    const bool reverse = dir == "two/";
    Put(dir + (reverse ? "Long Report 92.txt" : "Long Report 209.txt"), "");
    Put(dir + (reverse ? "Long Report 209.txt" : "Long Report 92.txt"), "");
    EXPECT_THAT(Search("C:\\" + dir.substr(0, 3) + "\\*.*", 0),
                ElementsAre("LONG~4GH.TXT:32", "LONG~X16.TXT:32"));
    EXPECT_EQ(HostOf("C:\\" + dir.substr(0, 3) + "\\LONG~4GH.TXT"),
              root_ + "/" + dir + "Long Report 209.txt");
    EXPECT_EQ(HostOf("C:\\" + dir.substr(0, 3) + "\\LONG~X16.TXT"),
              root_ + "/" + dir + "Long Report 92.txt");
  }
}

TEST_F(DosPath, NamesCompareWithoutRegardToCase) {
  Put("Sub Dir/Data.Txt", "payload");
  Put("lower/UPPER.BIN", "bin");
  for (const char* path :
       {"C:\\LOWER\\UPPER.BIN", "c:\\lower\\upper.bin", "C:/Lower/Upper.Bin", "lower\\uPpEr.BiN"}) {
    EXPECT_EQ(HostOf(path), root_ + "/lower/UPPER.BIN") << path;
  }
  // A host name may also be given as it is, long or not.
  EXPECT_EQ(HostOf("C:\\Sub Dir\\data.txt"), root_ + "/Sub Dir/Data.Txt");
  EXPECT_EQ(HostOf("C:\\SUBD~Y3A\\DATA.TXT"), root_ + "/Sub Dir/Data.Txt");
  ResolvedPath resolved;
  ASSERT_EQ(ResolveDosPath("c:\\subd~y3a\\data.txt", resolved), kDosOk);
  EXPECT_EQ(resolved.dos_path, "C:\\SUBD~Y3A\\DATA.TXT");
  // DOS cuts a long name to 8.3 before it looks it up.
  Put("LONGNAME.TXT", "cut");
  EXPECT_EQ(HostOf("C:\\LongNameOfFile.TXTX"), root_ + "/LONGNAME.TXT");
}

TEST_F(DosPath, HostExecutablesWithoutExtensionAreSeenAsExe) {
  Put("tool", "#!", 0755);
  Put("tool.sh", "#!", 0755);        // an extension DOS does not run: an alias ending in .EXE
  Put("tool.txt", "text", 0755);     // executable bits but no program: listed as it is
  Put("data", "d", 0644);            // not executable
  Put("averylongtool", "#!", 0755);  // no valid 8.3 base: an alias, still .EXE
  Put("run", "#!", 0755);            // RUN.EXE is a real file: the executable yields
  Put("RUN.EXE", "real", 0644);
  Dir("bin");  // directories are no executables
  EXPECT_THAT(
      Search("*.*", 0x10),
      UnorderedElementsAreArray({"TOOL.EXE:32", "TOOL~SHO.EXE:32", "TOOL.TXT:32", "DATA:32",
                                 "AVER~CFP.EXE:32", "RUN~22C.EXE:32", "RUN.EXE:32", "BIN:16"}));
  EXPECT_EQ(HostOf("C:\\TOOL.EXE"), root_ + "/tool");
  EXPECT_EQ(HostOf("C:\\tool.exe"), root_ + "/tool");
  EXPECT_EQ(HostOf("C:\\AVER~CFP.EXE"), root_ + "/averylongtool");
  EXPECT_EQ(HostOf("C:\\RUN.EXE"), root_ + "/RUN.EXE");
  EXPECT_EQ(HostOf("C:\\RUN~22C.EXE"), root_ + "/run");
  EXPECT_EQ(HostOf("C:\\TOOL~SHO.EXE"), root_ + "/tool.sh");
  EXPECT_EQ(Search("C:\\*.EXE", 0).size(), 5u);
}

TEST_F(DosPath, NamesThatCollideInEveryWayStillResolveToTheirOwnFiles) {
  // host name, mode -> the name DOS lists it under
  const std::vector<std::tuple<std::string, mode_t, std::string>> table = {
      {"TOOL", 0755, "TOOL~BFU.EXE"},  // executables yield NAME.EXE to the real file
      {"TOOL.EXE", 0644, "TOOL.EXE"},  // the first real 8.3 name in byte order
      {"Tool", 0755, "TOOL~JDS.EXE"},  //
      {"tool", 0644, "TOOL"},          // not executable: a plain 8.3 name
      {"tool.exe", 0644, "TOOL~51M.EXE"},
  };
  std::vector<std::string> expected;
  for (const auto& [host, mode, dos] : table) {
    Put(host, host, mode);
    expected.push_back(dos + ":32");
  }
  EXPECT_THAT(Search("*.*", 0), UnorderedElementsAreArray(expected));
  for (const auto& [host, mode, dos] : table) {
    std::string bytes;
    EXPECT_TRUE(DosReadWholeFile(dos, bytes)) << dos;
    EXPECT_EQ(bytes, host) << dos;
  }
}

TEST_F(DosPath, EveryListedNameLeadsBackToItsOwnFile) {
  // Many short names over few letters, so that case twins, NAME.EXE against real names and
  // aliases against real ~N names all collide; every file holds its own host name.
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  static constexpr char kLetters[] = "aAbB.~1+";
  std::set<std::string> hosts;
  while (hosts.size() < 120) {
    std::string name;
    const uint32_t length = 1 + next(next(2) == 0 ? 3 : 10);
    for (uint32_t i = 0; i < length; ++i) name += kLetters[next(sizeof(kLetters) - 1)];
    if (name.find_first_not_of('.') == std::string::npos || !hosts.insert(name).second) continue;
    Put(name, name, next(2) == 0 ? 0755 : 0644);
  }
  const std::vector<std::string> listed = Search("*.*", 0x16);
  EXPECT_EQ(Search("*.*", 0x16), listed);  // the same folder, the same names
  std::set<std::string> names;
  std::multiset<std::string> reached;
  for (const std::string& match : listed) {
    const std::string dos = match.substr(0, match.find(':'));
    EXPECT_TRUE(IsValidDosName(dos)) << dos;
    EXPECT_TRUE(names.insert(dos).second) << "listed twice: " << dos;
    std::string bytes;
    EXPECT_TRUE(DosReadWholeFile(dos, bytes)) << dos;
    reached.insert(bytes);
    ASSERT_EQ(FindFirst(dos, 0x16), kDosOk) << dos;  // a search for the one name finds it too
    char name[13] = {};
    EXPECT_EQ(std::string(name, MatchName(name, sizeof(name))), dos);
  }
  // Each host file is reached by exactly one name.
  EXPECT_EQ(reached, std::multiset<std::string>(hosts.begin(), hosts.end()));
}

TEST_F(DosPath, FullPathsNeverClimbAboveTheRoot) {
  Dir("A/B");
  ASSERT_EQ(ChangeDirectory("C:\\A\\B"), kDosOk);
  // dos path -> canonical full path
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\..\\..\\X", "C:\\X"},
      {"..\\..\\..\\..", "C:\\"},
      {"C:..\\..\\..\\Y", "C:\\Y"},
      {"\\A\\.\\B\\..\\C", "C:\\A\\C"},
      {"c:/a/b/file.txt", "C:\\A\\B\\FILE.TXT"},
      {"file", "C:\\A\\B\\FILE"},
      {"C:", "C:\\A\\B"},
      {".", "C:\\A\\B"},
      {"\\\\A\\\\\\B\\", "C:\\A\\B"},
      {"name.", "C:\\A\\B\\NAME"},
  };
  for (const auto& [path, full] : cases) {
    std::string result;
    EXPECT_EQ(FullDosPath(path, result), kDosOk) << path;
    EXPECT_EQ(result, full) << path;
  }
  std::string result;
  EXPECT_EQ(FullDosPath("Q:\\X", result), kDosInvalidDrive);
  // A current directory garbled in the shared block cannot lead out either.
  std::strcpy(Pc().dos.current_dir[2], "..\\..\\A");
  EXPECT_EQ(FullDosPath("B", result), kDosOk);
  EXPECT_EQ(result, "C:\\A\\B");
  std::memset(Pc().dos.current_dir[2], 'Z', kDosDirBytes);  // no terminator at all
  EXPECT_EQ(FullDosPath("F", result), kDosOk);
  EXPECT_EQ(result, "C:\\" + std::string(kDosDirBytes, 'Z') + "\\F");
  EXPECT_EQ(FullDosPath("C:\\...\\X", result), kDosPathNotFound);
}

TEST_F(DosPath, NothingOutsideTheDriveIsReachable) {
  const std::string outside = Put(top_ + "/outside.txt", "secret");
  Dir("inner");
  Put("inner/target.txt", "inside");
  ASSERT_EQ(symlink("../outside.txt", (root_ + "/escape").c_str()), 0);
  ASSERT_EQ(symlink("/etc", (root_ + "/etc").c_str()), 0);
  ASSERT_EQ(symlink("inner/target.txt", (root_ + "/link.txt").c_str()), 0);
  ASSERT_EQ(symlink("inner", (root_ + "/dirlink").c_str()), 0);
  ASSERT_EQ(symlink("missing", (root_ + "/dangling").c_str()), 0);

  EXPECT_THAT(Search("C:\\*.*", 0x16),
              UnorderedElementsAreArray({"INNER:16", "LINK.TXT:32", "DIRLINK:16"}));
  EXPECT_EQ(HostOf("C:\\..\\outside.txt"), "(absent) " + root_ + "/OUTSIDE.TXT");
  EXPECT_EQ(HostOf("C:\\escape"), "(absent) " + root_ + "/ESCAPE");
  ResolvedPath resolved;
  EXPECT_EQ(ResolveDosPath("C:\\ETC\\PASSWD", resolved), kDosPathNotFound);
  std::string bytes;
  EXPECT_TRUE(DosReadWholeFile("C:\\DIRLINK\\TARGET.TXT", bytes));
  EXPECT_EQ(bytes, "inside");
  // Writing under the hidden link's own name never writes through it.
  int handle = -1;
  ASSERT_EQ(symlink("../outside.txt", (root_ + "/ESCAPE2").c_str()), 0);
  EXPECT_NE(DosCreate("C:\\escape2", handle), kDosOk);
  EXPECT_FALSE(DosWriteWholeFile("C:\\ESCAPE2", "overwritten"));
  EXPECT_EQ(Slurp(outside), "secret");
}

TEST_F(DosPath, DrivesAndCurrentDirectoriesLiveInThePcBlock) {
  Dir("GAMES/DOOM");
  Put("FILE.TXT");
  TestMapDrive('D', Dir("ddrive"));
  Dir("ddrive/WORK");

  EXPECT_TRUE(DriveExists(2));
  EXPECT_FALSE(DriveExists(5));
  EXPECT_FALSE(DriveExists(26));
  EXPECT_EQ(DriveRoot(3), root_ + "/ddrive");
  EXPECT_EQ(SetCurrentDrive(5), kDosInvalidDrive);
  EXPECT_EQ(GetCurrentDrive(), 2);

  EXPECT_EQ(ChangeDirectory("games\\doom"), kDosOk);
  EXPECT_STREQ(Pc().dos.current_dir[2], "GAMES\\DOOM");
  EXPECT_EQ(ChangeDirectory(".."), kDosOk);
  std::string dir;
  EXPECT_EQ(GetCurrentDirectory(-1, dir), kDosOk);
  EXPECT_EQ(dir, "GAMES");
  // CD on another drive sets that drive's directory and leaves the current drive alone.
  EXPECT_EQ(ChangeDirectory("D:\\work"), kDosOk);
  EXPECT_EQ(GetCurrentDrive(), 2);
  EXPECT_EQ(GetCurrentDirectory(3, dir), kDosOk);
  EXPECT_EQ(dir, "WORK");
  ASSERT_EQ(SetCurrentDrive(3), kDosOk);
  EXPECT_EQ(Pc().dos.current_drive.load(), 3);
  EXPECT_EQ(HostOf("C:DOOM"), root_ + "/GAMES/DOOM");  // C:'s own current directory

  // Refusals: each leaves the current directory as it was.
  const std::vector<std::pair<std::string, int>> refusals = {
      {"C:\\NOWHERE", kDosPathNotFound},
      {"C:\\FILE.TXT", kDosPathNotFound},
      {"Q:\\", kDosInvalidDrive},
      {"C:\\GAMES\\*", kDosPathNotFound},
  };
  for (const auto& [path, error] : refusals) EXPECT_EQ(ChangeDirectory(path), error) << path;
  EXPECT_EQ(GetCurrentDirectory(2, dir), kDosOk);
  EXPECT_EQ(dir, "GAMES");
  EXPECT_EQ(GetCurrentDirectory(7, dir), kDosInvalidDrive);

  MapDrive(3, "");
  EXPECT_FALSE(DriveExists(3));
  MapDrive(4, root_ + "/ddrive/");
  EXPECT_EQ(DriveRoot(4), root_ + "/ddrive");
}

TEST_F(DosPath, NewFilesAndDirectoriesGetTheirDosNameInUpperCase) {
  ASSERT_TRUE(DosWriteWholeFile("c:\\newfile.txt", "1"));
  ASSERT_TRUE(DosWriteWholeFile("c:\\verylongname.text", "2"));  // cut as DOS cuts it
  ASSERT_EQ(DosMakeDirectory("c:\\subdir"), kDosOk);
  ASSERT_TRUE(DosWriteWholeFile("c:\\subdir\\inner.dat", "3"));
  EXPECT_EQ(Slurp(root_ + "/NEWFILE.TXT"), "1");
  EXPECT_EQ(Slurp(root_ + "/VERYLONG.TEX"), "2");
  EXPECT_EQ(Slurp(root_ + "/SUBDIR/INNER.DAT"), "3");
  ResolvedPath resolved;
  EXPECT_EQ(ResolveDosPath("C:\\SUBDIR\\NEW.TXT", resolved), kDosOk);
  EXPECT_FALSE(resolved.exists);
  EXPECT_EQ(resolved.dos_path, "C:\\SUBDIR\\NEW.TXT");
  EXPECT_EQ(ResolveDosPath("C:\\MISSING\\NEW.TXT", resolved), kDosPathNotFound);
  EXPECT_EQ(ResolveDosPath("C:\\BAD*NAME.TXT", resolved), kDosFileNotFound);
}

TEST(DosNames, ValidEightDotThreeNames) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"README.TXT", true},   {"readme.txt", true}, {"A", true},     {"ABCDEFGH.IJK", true},
      {"ABCDEFGHI", false},   {"A.ABCD", false},    {".TXT", false}, {"", false},
      {"A.B.C", false},       {"A B", false},       {"A+B", false},  {"A*", false},
      {"~$%&'()-.@^_", true}, {"!#{}~`", true},     {"NAME.", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidDosName(name), valid) << name;
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class DosLineLookups : public DosFixture {};

// Within one line a directory is looked at once; what DOS itself changes, a program's run and the
// line's end forget what was found.
TEST_F(DosLineLookups, ADirectoryIsLookedAtOncePerLineAndForgottenWhenDosChangesIt) {
  const std::string host = Dir("TOOLS");
  auto exists = [](const char* path) {
    ResolvedPath resolved;
    return ResolveDosPath(path, resolved) == kDosOk && resolved.exists && resolved.is_directory;
  };
  {
    const LineLookups line;
    ASSERT_TRUE(exists("C:\\TOOLS"));
    std::filesystem::remove(host);  // behind DOS's back: the line goes on with what it found
    EXPECT_TRUE(exists("c:\\tools"));
    ForgetLineLookups();
    EXPECT_FALSE(exists("C:\\TOOLS"));
    // DOS's own changes are seen at once.
    ASSERT_EQ(DosMakeDirectory("C:\\TOOLS"), kDosOk);
    EXPECT_TRUE(exists("C:\\TOOLS"));
    ASSERT_EQ(DosRename("C:\\TOOLS", "C:\\KIT"), kDosOk);
    EXPECT_FALSE(exists("C:\\TOOLS"));
    EXPECT_TRUE(exists("C:\\KIT"));
    ASSERT_EQ(DosRemoveDirectory("C:\\KIT"), kDosOk);
    EXPECT_FALSE(exists("C:\\KIT"));
    Dir("NEW");
    {
      const LineLookups nested;  // FOR, IF and CALL run lines within the line
      EXPECT_TRUE(exists("C:\\NEW"));
    }
    std::filesystem::remove(root_ + "/NEW");
    EXPECT_TRUE(exists("C:\\NEW")) << "still the same line";
  }
  EXPECT_FALSE(exists("C:\\NEW")) << "the next line looks again";
}

}  // namespace
}  // namespace platform
