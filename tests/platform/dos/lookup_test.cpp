// Single-name lookups must give exactly what the full listing of the directory gives, whichever
// shortcut they take, and the drive root's real path must follow the host when it changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_fixture.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"

namespace platform {
namespace {

class DosLookupTest : public DosFixture {
 protected:
  // Compares LookupDosEntry with FindDosEntry over the full listing for one component.
  void ExpectSameAsListing(const std::string& component) {
    SCOPED_TRACE(component);
    const std::string real = HostRealPath(root_);
    std::vector<DosEntry> entries;
    ASSERT_TRUE(ListDosDirectory(root_, real, entries, false));
    const DosEntry* expected = FindDosEntry(entries, component);
    DosEntry found;
    const int result = LookupDosEntry(root_, real, component, found);
    ASSERT_EQ(result, expected != nullptr ? 1 : 0);
    if (expected == nullptr) return;
    EXPECT_EQ(found.host_name, expected->host_name);
    EXPECT_EQ(found.dos_name, expected->dos_name);
    EXPECT_EQ(found.is_directory, expected->is_directory);
    EXPECT_EQ(found.attributes, expected->attributes);
  }
};

TEST_F(DosLookupTest, EveryNameResolvesAsTheListingSays) {
  Put("PLAIN.TXT");
  Put("a.txt");
  Put("A.TXT");
  Put("Mixed.Txt");
  Put("TOOL", "x", 0755);  // an executable: claims TOOL.EXE, leaving TOOL to its twin
  Put("tool", "x", 0644);
  Put("RUNME", "x", 0755);  // an executable with no twin: only RUNME.EXE names it
  Put("DATA");              // dotless, not executable: its own name
  Dir("SUB");
  Dir("sub2");
  Put("LONGFILENAME.TXT");
  Put("LONGFI~1.TXT");  // a real 8.3 name that looks like an alias claims it first
  Put(top_ + "/OUTSIDE.TXT");
  std::filesystem::create_symlink(top_ + "/OUTSIDE.TXT", root_ + "/LEAK.TXT");
  std::filesystem::create_symlink(root_ + "/PLAIN.TXT", root_ + "/INLINK.TXT");
  std::filesystem::create_symlink(root_ + "/NOWHERE", root_ + "/DANGLE.TXT");
  ASSERT_EQ(mkfifo((root_ + "/PIPE.TXT").c_str(), 0644), 0);
  Put("pipe.txt");  // the pipe is not seen, so its lower-case twin takes the name

  for (const char* component :
       {"PLAIN.TXT",    "plain.txt",    "A.TXT",    "a.txt",      "MIXED.TXT",
        "TOOL",         "tool",         "TOOL.EXE", "RUNME",      "RUNME.EXE",
        "DATA",         "SUB",          "sub",      "SUB2",       "LONGFILENAME.TXT",
        "LONGFI~1.TXT", "LONGFI~2.TXT", "LEAK.TXT", "INLINK.TXT", "DANGLE.TXT",
        "PIPE.TXT",     "MISSING.TXT"}) {
    ExpectSameAsListing(component);
  }
}

TEST_F(DosLookupTest, UpperCaseSpellingWinsOverItsTwins) {
  Put("a.txt", "lower");
  Put("A.TXT", "upper");
  ResolvedPath resolved;
  ASSERT_EQ(ResolveDosPath("C:\\a.txt", resolved), 0);
  EXPECT_TRUE(resolved.exists);
  EXPECT_EQ(resolved.host_path, root_ + "/A.TXT");
  EXPECT_EQ(resolved.dos_path, "C:\\A.TXT");
}

TEST_F(DosLookupTest, ExecutableGivesItsNameToItsTwin) {
  Put("TOOL", "exe", 0755);
  Put("tool", "data", 0644);
  ResolvedPath resolved;
  ASSERT_EQ(ResolveDosPath("C:\\TOOL", resolved), 0);
  EXPECT_EQ(resolved.host_path, root_ + "/tool");
  ASSERT_EQ(ResolveDosPath("C:\\TOOL.EXE", resolved), 0);
  EXPECT_EQ(resolved.host_path, root_ + "/TOOL");
}

TEST_F(DosLookupTest, DriveMapChangesAreSeen) {
  const std::string other = top_ + "/other";
  std::filesystem::create_directory(other);
  Put("ONE.TXT");
  Put(other + "/TWO.TXT");
  ResolvedPath resolved;
  ASSERT_EQ(ResolveDosPath("C:\\ONE.TXT", resolved), 0);
  EXPECT_TRUE(resolved.exists);
  TestMapDrive('C', other);
  ASSERT_EQ(ResolveDosPath("C:\\ONE.TXT", resolved), 0);
  EXPECT_FALSE(resolved.exists);
  ASSERT_EQ(ResolveDosPath("C:\\TWO.TXT", resolved), 0);
  EXPECT_TRUE(resolved.exists);
  EXPECT_EQ(resolved.host_path, other + "/TWO.TXT");
}

// A drive whose root is a symlink: when the link is turned to another directory, symlinks are
// judged against the new directory, not the one the link led to before.
TEST_F(DosLookupTest, RetargetedRootIsJudgedAfresh) {
  const std::string first = top_ + "/first";
  const std::string second = top_ + "/second";
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  Put(first + "/X.TXT");
  std::filesystem::create_symlink(first + "/X.TXT", first + "/IN.TXT");
  std::filesystem::create_symlink(first + "/X.TXT", second + "/IN.TXT");
  const std::string link = top_ + "/link";
  std::filesystem::create_directory_symlink(first, link);
  TestMapDrive('C', link);
  ResolvedPath resolved;
  ASSERT_EQ(ResolveDosPath("C:\\IN.TXT", resolved), 0);
  EXPECT_TRUE(resolved.exists);

  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(second, link);
  ASSERT_EQ(ResolveDosPath("C:\\IN.TXT", resolved), 0);
  EXPECT_FALSE(resolved.exists);  // leads out of the drive now

  // The same directory renamed, and the link following it: inside symlinks are still seen.
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(first, link);
  ASSERT_EQ(ResolveDosPath("C:\\IN.TXT", resolved), 0);
  EXPECT_TRUE(resolved.exists);
  const std::string moved = top_ + "/moved";
  std::filesystem::rename(first, moved);
  std::filesystem::remove(moved + "/IN.TXT");
  std::filesystem::create_symlink(moved + "/X.TXT", moved + "/IN.TXT");
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(moved, link);
  ASSERT_EQ(ResolveDosPath("C:\\IN.TXT", resolved), 0);
  EXPECT_TRUE(resolved.exists);
}

TEST_F(DosLookupTest, MissingRootIsPathNotFound) {
  Put("ONE.TXT");
  ResolvedPath resolved;
  ASSERT_EQ(ResolveDosPath("C:\\ONE.TXT", resolved), 0);
  std::filesystem::remove_all(root_);
  EXPECT_NE(ResolveDosPath("C:\\ONE.TXT", resolved), 0);
  EXPECT_NE(ResolveDosPath("C:\\", resolved), 0);
  std::filesystem::create_directory(root_);
  ASSERT_EQ(ResolveDosPath("C:\\ONE.TXT", resolved), 0);
  EXPECT_FALSE(resolved.exists);
  // A root that has become a file is no drive either.
  std::filesystem::remove_all(root_);
  Put(root_, "not a directory");
  EXPECT_NE(ResolveDosPath("C:\\ONE.TXT", resolved), 0);
  EXPECT_NE(ResolveDosPath("C:\\", resolved), 0);
}

TEST_F(DosLookupTest, NestedPathsMixFastAndListedLookups) {
  Put("Games/SAVE/SLOT1.DAT");
  Put("GAMES2/save/Slot2.dat");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\GAMES\\SAVE\\SLOT1.DAT", "/Games/SAVE/SLOT1.DAT"},
      {"C:\\games2\\SAVE\\slot2.DAT", "/GAMES2/save/Slot2.dat"},
  };
  for (const auto& [dos, host] : cases) {
    SCOPED_TRACE(dos);
    ResolvedPath resolved;
    ASSERT_EQ(ResolveDosPath(dos, resolved), 0);
    EXPECT_TRUE(resolved.exists);
    EXPECT_EQ(resolved.host_path, root_ + host);
  }
}

// One file's attributes agree with what the detailed listing shows, whoever runs the test.
TEST_F(DosLookupTest, StatOfOneFileMatchesTheListing) {
  const std::vector<std::pair<std::string, mode_t>> files = {
      {"R0444.TXT", 0444}, {"R0644.TXT", 0644}, {"R0464.TXT", 0464}, {"R0446.TXT", 0446},
      {"R0200.TXT", 0200}, {"R0000.TXT", 0000}, {"R0755.TXT", 0755}};
  for (const auto& [name, mode] : files) Put(name, "x", mode);
  std::vector<DosEntry> entries;
  ASSERT_TRUE(ListDosDirectory(root_, HostRealPath(root_), entries, true));
  for (const auto& [name, mode] : files) {
    SCOPED_TRACE(name);
    const DosEntry* listed = FindDosEntry(entries, name);
    ASSERT_NE(listed, nullptr);
    DosEntry single;
    ASSERT_TRUE(DosStatHost(root_ + "/" + name, false, single));
    EXPECT_EQ(single.attributes, listed->attributes);
    EXPECT_EQ(single.size_bytes, 1u);
    // The one-look lookup judges read-only from its own status, and must judge it the same.
    DosEntry one_look;
    ASSERT_TRUE(FindUpperCaseDosEntry(root_, name, one_look));
    EXPECT_EQ(one_look.attributes, listed->attributes);
  }
  DosEntry entry;
  ASSERT_TRUE(DosStatHost(root_ + "/R0444.TXT", false, entry));
  EXPECT_EQ(entry.attributes & kAttrReadOnly, kAttrReadOnly);
  ASSERT_TRUE(DosStatHost(root_ + "/R0644.TXT", false, entry));
  EXPECT_EQ(entry.attributes & kAttrReadOnly, 0);
}

}  // namespace
}  // namespace platform
