// DIR: the listing's layout, patterns, totals and the wide form.
#include <sys/time.h>

#include <ctime>

#include "command/messages.h"
#include "command/volume.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"

namespace command_test {
namespace {

// Lists a small C: drive with fixed sizes and time stamps and compares whole screen rows with the
// expected layout. Shows returns the full set of rows, blank ones included, so headings and totals
// can be checked by row number, while Has finds an entry wherever it stands. Files that a test
// adds to those of SetUp change the counts and byte totals it must expect.
class DirTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Write("COMMAND.EXE", std::string(54645, 'c'));
    Write("AUTOEXEC.BAT", std::string(123, 'a'));
    fs::create_directories(root_ / "LAUNCHR");
    Write("LAUNCHR/LAUNCHR.CF0", std::string(104, 's'));
    // 7 March 2026, 14:05 local time; the directory 9:30 in the morning.
    Stamp("COMMAND.EXE", 2026, 3, 7, 14, 5);
    Stamp("AUTOEXEC.BAT", 2026, 3, 7, 14, 5);
    // Stamped after LAUNCHR.CF0 is written, because creating a file in a directory renews the
    // directory's own time.
    Stamp("LAUNCHR", 2026, 12, 20, 9, 30);
    Stamp("LAUNCHR/LAUNCHR.CF0", 2026, 12, 20, 0, 15);
  }

  void Stamp(const std::string& relative, int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // Lets mktime work out daylight saving, so the stamp is the given local time in any zone.
    local.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(utimes((root_ / relative).c_str(), times), 0);
  }

  std::vector<std::string> Shows(std::string_view line) {
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(line);
    return Rows();
  }

  // Compares whole rows, which Rows() has trimmed, so an expected row must not end in a blank.
  static bool Has(const std::vector<std::string>& rows, const std::string& row) {
    for (const std::string& r : rows) {
      if (r == row) return true;
    }
    return false;
  }
};

TEST_F(DirTest, ListsNamesSizesDatesAndTotals) {
  const std::vector<std::string> rows = Shows("dir");
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], " Volume in drive C has no label");
  EXPECT_EQ(rows[2].substr(0, 25), " Volume Serial Number is ");
  EXPECT_EQ(rows[3], " Directory of C:\\");
  EXPECT_EQ(rows[4], "");
  const std::string screen = Screen();
  EXPECT_TRUE(Has(rows, "COMMAND  EXE        54,645 03-07-26   2:05p")) << screen;
  EXPECT_TRUE(Has(rows, "AUTOEXEC BAT           123 03-07-26   2:05p")) << screen;
  EXPECT_TRUE(Has(rows, "LAUNCHR      <DIR>         12-20-26   9:30a")) << screen;
  EXPECT_EQ(rows[8], "        3 File(s)         54,768 bytes") << screen;
  EXPECT_NE(rows[9].find(" bytes free"), std::string::npos) << screen;
  EXPECT_EQ(rows[9].find(" bytes free"), 32u) << screen;
}

// A short alias is shown with the host's long name at the right, so that a user can tell which
// is which; a name cut to fit the row stays on its row. /B shows the DOS names alone.
TEST_F(DirTest, LongNamesStandBesideTheirShortAliases) {
  fs::create_directories(root_ / "My Documents");
  Stamp("My Documents", 2026, 12, 20, 9, 30);
  const std::string long_file = "Quarterly Report 2026 final version for the board.txt";
  Write(long_file, "12345");
  Stamp(long_file, 2026, 3, 7, 14, 5);
  Write("Mixed.Txt", "m");  // an 8.3 name in any case is no alias
  Stamp("Mixed.Txt", 2026, 3, 7, 14, 5);
  const std::vector<std::string> rows = Shows("dir");
  const std::string screen = Screen();
  EXPECT_TRUE(Has(rows, "MYDO~1Q3     <DIR>         12-20-26   9:30a My Documents")) << screen;
  // The long name starts at column 44 and is cut at 79, which leaves 35 characters: "Quarterly
  // Report 2026 final version". A cut that ended on a blank would not match, since rows are
  // trimmed.
  EXPECT_TRUE(
      Has(rows, "QUAR~6XU TXT             5 03-07-26   2:05p " + long_file.substr(0, 79 - 44)))
      << screen;
  EXPECT_TRUE(Has(rows, "MIXED    TXT             1 03-07-26   2:05p")) << screen;

  // Compares the whole screen, so it also proves that /B prints no heading and no totals: six
  // names in this order, then 19 blank rows.
  EXPECT_EQ(Shows("dir /b"), (std::vector<std::string>{"AUTOEXEC.BAT",
                                                       "COMMAND.EXE",
                                                       "LAUNCHR",
                                                       "MIXED.TXT",
                                                       "MYDO~1Q3",
                                                       "QUAR~6XU.TXT",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       ""}));
}

TEST_F(DirTest, PatternsAndDirectories) {
  std::vector<std::string> rows = Shows("dir *.bat");
  EXPECT_EQ(rows[5], "AUTOEXEC BAT           123 03-07-26   2:05p");
  EXPECT_EQ(rows[6], "        1 File(s)            123 bytes");

  rows = Shows("DIR AUTOEXEC");  // a name without extension lists AUTOEXEC.*
  EXPECT_EQ(rows[5], "AUTOEXEC BAT           123 03-07-26   2:05p");

  rows = Shows("dir launchr");
  const std::string screen = Screen();
  EXPECT_EQ(rows[3], " Directory of C:\\LAUNCHR") << screen;
  EXPECT_TRUE(Has(rows, "LAUNCHR  CF0           104 12-20-26  12:15a")) << screen;
  EXPECT_TRUE(Has(rows, ".            <DIR>         12-20-26   9:30a")) << screen;
  EXPECT_TRUE(Has(rows, "        3 File(s)            104 bytes")) << screen;

  // A drive alone lists its current directory; a backslash its root.
  RunLine("cd launchr");
  rows = Shows("dir c:");
  EXPECT_EQ(rows[3], " Directory of C:\\LAUNCHR") << Screen();
  rows = Shows("dir \\");
  EXPECT_EQ(rows[3], " Directory of C:\\") << Screen();
  EXPECT_TRUE(Has(rows, "AUTOEXEC BAT           123 03-07-26   2:05p")) << Screen();
  rows = Shows("dir ..\\*.exe");
  EXPECT_EQ(rows[3], " Directory of C:\\") << Screen();
  EXPECT_EQ(rows[5], "COMMAND  EXE        54,645 03-07-26   2:05p") << Screen();

  rows = Shows("dir nothing.*");
  EXPECT_TRUE(Has(rows, command::kMsgFileNotFound)) << Screen();
  rows = Shows("dir q:");
  EXPECT_EQ(Screen(), command::kMsgInvalidDrive);
  rows = Shows("dir /x");
  EXPECT_EQ(Screen(), "Invalid switch - /X");
}

TEST_F(DirTest, PagedListingWaitsForAKeyAfterEachScreenful) {
  // With the three entries of SetUp this makes 33, more than the 25 rows of the screen, so the
  // listing has to pause.
  for (int i = 0; i < 30; ++i) Write("FILE" + std::to_string(i) + ".TXT", "x");
  Type(" ");
  std::vector<std::string> rows = Shows("dir /p");
  EXPECT_TRUE(pending_.empty());  // the pause asked for its key
  EXPECT_TRUE(ScreenHas(command::kMsgPressAnyKey)) << Screen();
  EXPECT_TRUE(ScreenHas("       33 File(s)")) << Screen();
  // With no key coming (the interpreter is ending) the listing stops at the pause.
  rows = Shows("dir /p");
  EXPECT_TRUE(ScreenHas(command::kMsgPressAnyKey)) << Screen();
  EXPECT_FALSE(ScreenHas("File(s)")) << Screen();
}

TEST_F(DirTest, WideFormListsNamesInColumns) {
  for (int i = 0; i < 4; ++i) Write("F" + std::to_string(i) + ".TXT", "x");
  const std::vector<std::string> rows = Shows("dir/w");
  // Seven entries: a full row of five, then two.
  std::string names;
  for (int r = 5; r <= 6; ++r) names += rows[r] + "|";
  for (const char* name : {"COMMAND.EXE", "AUTOEXEC.BAT", "[LAUNCHR]", "F0.TXT", "F3.TXT"}) {
    EXPECT_NE(names.find(name), std::string::npos) << name << "\n" << Screen();
  }
  EXPECT_GT(rows[5].size(), 64u) << Screen();  // five columns of 16
  EXPECT_EQ(rows[5][15], ' ');
  EXPECT_EQ(rows[7], "        7 File(s)         54,772 bytes") << Screen();
}

// A host folder linked from inside itself is listed once by /S, not again and again inside
// itself.
TEST_F(DirTest, SubdirectoriesEndAtAFolderLinkedFromInsideItself) {
  Write("D/E/B.TXT", "b");
  fs::create_directory_symlink(root_ / "D", root_ / "D" / "E" / "BACK");
  Shows("dir d /s /b");
  EXPECT_EQ(Screen(), "C:\\D\\E\nC:\\D\\E\\B.TXT\nC:\\D\\E\\BACK");
}

// A drive's serial number is the same on every boot for as long as it is the same host folder
// (however the folder is spelled), and another folder has another one.
TEST_F(DirTest, SerialNumberFollowsTheDrivesFolder) {
  const uint32_t first = command::VolumeSerial(2);
  char shown[16];
  std::snprintf(shown, sizeof shown, "%04X-%04X", first >> 16, first & 0xFFFF);
  EXPECT_EQ(Shows("vol")[2], std::string(" Volume Serial Number is ") + shown) << Screen();
  platform::TestResetPc();
  platform::TestMapDrive('C', (root_ / "LAUNCHR" / "..").string());
  EXPECT_EQ(command::VolumeSerial(2), first);
  platform::TestMapDrive('D', (root_ / "LAUNCHR").string());
  EXPECT_NE(command::VolumeSerial(3), first);
}

}  // namespace
}  // namespace command_test
