// Menu maintenance over the installation's "maint.scr", "OPTSETUP.SCR" and "editor.scr", with keys
// typed into the private PC: what the screen leaves in the menu file and the help file.
#include "launchr/screens/menu_maintenance.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_tree.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/install_data.h"
#include "platform/testing/test_pc.h"
#include "small_disk.h"

namespace launchr {
namespace {

const std::string kF2Key = ExtendedKey(kScanF2);
const std::string kF3Key = ExtendedKey(kScanF3);
const std::string kF4Key = ExtendedKey(kScanF4);
const std::string kF6Key = ExtendedKey(kScanF6);
const std::string kF7Key = ExtendedKey(kScanF7);
const std::string kPgDnKey = ExtendedKey(kScanPgDn);

MenuEntry Program(const std::string& description) {
  MenuEntry entry = BlankMenuEntry();
  PutFixedText(entry.Description, 40, description);
  entry.Drive = 'C';
  PutFixedText(entry.Command, 50, "PROG.EXE");
  entry.Kind = launchr::kEntryProgram;
  return entry;
}

class MenuMaintenanceTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    for (const char* name : {"maint.scr", "OPTSETUP.SCR", "editor.scr"}) {
      std::filesystem::copy_file(InstallDataFile(name), dir_ / name);
    }
    WriteFile("PROG.EXE", "x");
    CloseMenuFile();
    ASSERT_TRUE(OpenMenuFile());
  }
  void TearDown() override {
    CloseMenuFile();
    FormsTest::TearDown();
  }
  static void Run(const std::vector<std::string>& keys) {
    KeyFeeder feeder(keys);
    MenuMaintenance();
    EXPECT_TRUE(feeder.AllTaken());
    EXPECT_EQ(ScreenLevel, 0);
  }
  static MenuRecord Record(int n) {
    MenuRecord record;
    ReadMenuRecord(n, record);
    return record;
  }
  static std::string Description(const MenuRecord& record, int i) {
    return FixedText(EntryOf(record, i).Description, 40);
  }
  static void PutMain(const std::vector<std::pair<int, MenuEntry>>& entries) {
    MenuRecord main = NewMainMenuRecord();
    for (const auto& [i, entry] : entries) EntryOf(main, i) = entry;
    ASSERT_TRUE(WriteMenuRecord(1, main));
  }
};

TEST_F(MenuMaintenanceTest, CutOnlyEntryThenPasteTwiceGivesTwoCopies) {
  PutMain({{1, Program("ONE")}});
  Run({kF4Key, "Y", kF3Key, kF3Key, kF10Key});
  const MenuRecord main = Record(1);
  EXPECT_EQ(Description(main, 1), "ONE");
  EXPECT_EQ(Description(main, 2), "ONE");
  EXPECT_EQ(EncodeMenuEntry(EntryOf(main, 1)), EncodeMenuEntry(EntryOf(main, 2)));
  EXPECT_EQ(EntryOf(main, 3).Kind, ' ');
}

TEST_F(MenuMaintenanceTest, F2OnTheMainMenuSavesItCompacted) {
  PutMain({{1, Program("ONE")}, {4, Program("FOUR")}});
  Run({kF2Key, kEscKey, "Y"});
  const MenuRecord main = Record(1);
  EXPECT_EQ(Description(main, 1), "ONE");
  EXPECT_EQ(Description(main, 2), "FOUR");
  EXPECT_EQ(EntryOf(main, 4).Kind, ' ');
}

TEST_F(MenuMaintenanceTest, EscAnsweredYesDropsUnsavedChanges) {
  PutMain({{1, Program("ONE")}});
  const std::string before = ReadFile("LAUNCHR.CF1");
  Run(Keys({Chars("NEW"), {kDownKey, kEscKey, "Y"}}));
  EXPECT_EQ(ReadFile("LAUNCHR.CF1"), before);
}

TEST_F(MenuMaintenanceTest, F7MakesASubMenuAndF2ComesBack) {
  PutMain({{1, Program("ONE")}, {2, Program("TOOLS")}});
  Run({kDownKey, kF7Key, "Y", kF2Key, kF10Key});
  const MenuRecord main = Record(1);
  EXPECT_EQ(EntryOf(main, 2).Kind, 'S');
  EXPECT_EQ(EntryOf(main, 2).SubMenu, 2);
  EXPECT_EQ(FixedText(EntryOf(main, 2).Command, 50), "");
  const MenuRecord tools = Record(2);
  EXPECT_EQ(FixedText(tools.Title, 40), "TOOLS");
  EXPECT_EQ(tools.ParentMenu, 1);
  EXPECT_EQ(tools.ParentEntry, 2);
}

TEST_F(MenuMaintenanceTest, CutSubMenuEntryIsNotPastedIntoAnotherLoad) {
  MenuEntry sub = BlankMenuEntry();
  PutFixedText(sub.Description, 40, "SUB");
  sub.Kind = launchr::kEntrySubMenu;
  sub.SubMenu = 2;
  PutMain({{1, sub}, {2, Program("TWO")}});
  MenuRecord record = BlankMenuRecord();
  PutFixedText(record.Title, 40, "SUB");
  record.ParentMenu = 1;
  record.ParentEntry = 1;
  ASSERT_TRUE(WriteMenuRecord(2, record));
  // Cut, save (loading the menu again), paste: a blank entry, dropped by the compaction.
  Run({kF4Key, "Y", kF2Key, kF3Key, kF10Key});
  const MenuRecord main = Record(1);
  EXPECT_EQ(Description(main, 1), "TWO");
  EXPECT_EQ(EntryOf(main, 2).Kind, ' ');
  EXPECT_TRUE(IsBlankText(ReadMenuTitle(2)));
}

TEST_F(MenuMaintenanceTest, F2FromASubMenuWithABrokenBackLinkGoesToTheMainMenu) {
  MenuEntry sub = BlankMenuEntry();
  PutFixedText(sub.Description, 40, "SUB");
  sub.Kind = launchr::kEntrySubMenu;
  sub.SubMenu = 2;
  PutMain({{1, sub}});
  MenuRecord record = BlankMenuRecord();
  PutFixedText(record.Title, 40, "SUB");
  record.ParentMenu = 0x2020;  // blanks, as a freed record's head reads
  record.ParentEntry = 0x2020;
  ASSERT_TRUE(WriteMenuRecord(2, record));
  // Enter opens SUB; F2 saves it and goes back; F10 there saves the main menu and leaves.
  Run({kEnterKey, kF2Key, kF10Key});
  EXPECT_EQ(ReadFile("LAUNCHR.CF1").size(), 2u * 18527);
  EXPECT_EQ(EntryOf(Record(1), 1).SubMenu, 2);
}

TEST_F(MenuMaintenanceTest, PagingMovesAFullPage) {
  std::vector<std::pair<int, MenuEntry>> entries;
  for (int i = 1; i <= 30; ++i) entries.emplace_back(i, Program("E" + std::to_string(i)));
  PutMain(entries);
  // PgDn from entry 1 makes entry 28 current: the cut takes it.
  Run({kPgDnKey, kF4Key, "Y", kF10Key});
  const MenuRecord main = Record(1);
  EXPECT_EQ(Description(main, 27), "E27");
  EXPECT_EQ(Description(main, 28), "E29");
  EXPECT_EQ(Description(main, 29), "E30");
}

TEST_F(MenuMaintenanceTest, HelpLinesWrittenInOptionsFollowTheEntry) {
  PutMain({{1, Program("ONE")}, {2, Program("TWO")}});
  ASSERT_TRUE(WriteHelpLines(1, 2, {"HELP OF TWO"}));
  // Options of ONE: help flag marked, one help line written; ONE is stored (Down, Up), then cut
  // and pasted below TWO.
  Run(Keys({{kF6Key, kTabKey, " ", kF2Key},
            Chars("ONE"),
            {kF10Key, kF10Key, kDownKey, kUpKey},
            {kF4Key, "Y", kDownKey, kF3Key, kF10Key}}));
  const MenuRecord main = Record(1);
  EXPECT_EQ(Description(main, 1), "TWO");
  EXPECT_EQ(Description(main, 2), "ONE");
  EXPECT_EQ(EntryOf(main, 2).HasHelp, 'X');
  const std::vector<std::string> two = ReadHelpLines(1, 1, 21);
  const std::vector<std::string> one = ReadHelpLines(1, 2, 21);
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(TrimTrailingBlanks(two[0]), "HELP OF TWO");
  EXPECT_EQ(TrimTrailingBlanks(one[0]), "ONE");
}

// Help lines written for an entry go into the help file with the menu when it is saved: a session
// left with Esc and Y keeps none of them, so none turn up under the next entry put in that place.
TEST_F(MenuMaintenanceTest, HelpWrittenInASessionThatIsCancelledIsNotKept) {
  PutMain({{1, Program("ONE")}});
  ASSERT_TRUE(WriteHelpLines(1, 1, {"HELP OF ONE"}));
  const std::string help_before = ReadFile("LAUNCHR.CF2");
  // A new entry's lines, and a change to an entry's own lines, in sessions given up.
  Run(Keys({{kDownKey},
            Chars("NEW"),
            {kF6Key, kTabKey, " ", kF2Key},
            Chars("LOST"),
            {kF10Key, kF10Key, kEscKey, "Y"}}));
  EXPECT_EQ(ReadFile("LAUNCHR.CF2"), help_before);
  Run(Keys({{kF6Key, kF2Key, kEndKey}, Chars(" TOO"), {kF10Key, kF10Key, kEscKey, "Y"}}));
  EXPECT_EQ(ReadFile("LAUNCHR.CF2"), help_before);
  // The next entry put in the new one's place has no help lines.
  Run(Keys({{kDownKey}, Chars("NEXT"), {kTabKey, kTabKey, kTabKey}, Chars("PROG.EXE"), {kF10Key}}));
  EXPECT_EQ(Description(Record(1), 2), "NEXT");
  EXPECT_TRUE(ReadHelpLines(1, 2, 21).empty());
  const std::vector<std::string> one = ReadHelpLines(1, 1, 21);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(TrimTrailingBlanks(one[0]), "HELP OF ONE");
}

TEST_F(MenuMaintenanceTest, ListRowsShowEachKind) {
  MenuEntry sub = BlankMenuEntry();
  PutFixedText(sub.Description, 40, "A SUB MENU WITH A VERY LONG NAME");
  sub.Kind = launchr::kEntrySubMenu;
  MenuEntry program = Program("WORD");
  PutFixedText(program.Directory, 50, "APPS\\WORD");
  CurrentMenuRecord = NewMainMenuRecord();
  EntryOf(CurrentMenuRecord, 1) = sub;
  EntryOf(CurrentMenuRecord, 2) = program;
  EXPECT_EQ(MaintListRowText(1),
            " A SUB MENU WITH A VERY LO        ***** SUB MENU *****" + std::string(24, ' '));
  EXPECT_EQ(MaintListRowText(2), " WORD" + std::string(21, ' ') + "  C   APPS\\WORD" +
                                     std::string(14, ' ') + "  PROG.EXE" + std::string(13, ' '));
  EXPECT_EQ(MaintListRowText(3).size(), 78u);
}

std::vector<std::string> g_notices;

// F7 on a full disk: the new record cannot be added to the menu file, so nothing may link to it,
// and each F7 says so (not only the first failure of the run).
TEST_F(MenuMaintenanceTest, F7OnAFullDiskLinksNothingAndSaysSoEveryTime) {
  lnr_test::TestMount disk;
  if (!disk.MountSmallDisk(64)) GTEST_SKIP() << "needs root to mount a disk";
  CloseMenuFile();
  for (const char* name : {"maint.scr", "OPTSETUP.SCR", "editor.scr", "PROG.EXE"}) {
    std::filesystem::copy_file(dir_ / name, std::filesystem::path(disk.folder()) / name);
  }
  platform::TestMapDrive('C', disk.folder());
  ASSERT_TRUE(OpenMenuFile());
  PutMain({{1, Program("ONE")}, {2, Program("TOOLS")}});
  {
    const int fd = open((disk.folder() + "/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'F');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }
  g_notices.clear();
  HotKeyTable.ShowNotice = [](std::string_view text1, std::string_view) {
    g_notices.emplace_back(text1);
  };
  // F7 twice on TOOLS (a program: "make it a sub-menu?" each time), then leave without saving.
  Run({kDownKey, kF7Key, "Y", kF7Key, "Y", kEscKey, "Y"});
  HotKeyTable.ShowNotice = nullptr;
  const MenuRecord main = Record(1);
  EXPECT_EQ(EntryOf(main, 2).Kind, 'P');
  EXPECT_EQ(EntryOf(main, 2).SubMenu, 0);
  EXPECT_EQ(Description(main, 2), "TOOLS");
  EXPECT_TRUE(!MenuRecordInFile(2) || IsBlankText(ReadMenuTitle(2)));
  EXPECT_EQ(g_notices, (std::vector<std::string>(2, " Disk full - menu not saved ")));
  CloseMenuFile();
  platform::TestMapDrive('C', dir_.string());
  OpenMenuFile();
}

// Two workstations editing one menu: the second's F7 comes after the first's, on a record read
// before it. Both sub-menus stay linked; a record left with no link is reclaimed by the upkeep.
TEST_F(MenuMaintenanceTest, F7OnTwoWorkstationsKeepsBothSubMenus) {
  PutMain({{1, Program("ONE")}, {2, Program("TOOLS")}, {3, Program("GAMES")}});
  // The other workstation made TOOLS a sub-menu (record 2) after this one read the main menu:
  // as it would have left the file.
  MenuRecord theirs = Record(1);
  EntryOf(theirs, 2).Kind = launchr::kEntrySubMenu;
  EntryOf(theirs, 2).SubMenu = 2;
  std::fill(std::begin(EntryOf(theirs, 2).Command), std::end(EntryOf(theirs, 2).Command), ' ');
  // This workstation read the main menu before that, then makes GAMES a sub-menu.
  ReadMenuRecord(1);
  TrackHelpOfLoadedRecord();
  ASSERT_TRUE(WriteMenuRecord(1, theirs));
  ASSERT_TRUE(WriteNewSubMenu(2, "TOOLS", 1, 2));
  EntryOf(CurrentMenuRecord, 3).Kind = launchr::kEntrySubMenu;
  EntryOf(CurrentMenuRecord, 3).SubMenu = 3;
  ASSERT_TRUE(WriteNewSubMenu(3, "GAMES", 1, 3));
  ASSERT_TRUE(SaveMenuRecord(1));
  const MenuRecord main = Record(1);
  std::vector<int> linked;
  for (int i = 1; i <= kUpkeepEntries; ++i) {
    if (EntryOf(main, i).Kind == launchr::kEntrySubMenu) linked.push_back(EntryOf(main, i).SubMenu);
  }
  std::sort(linked.begin(), linked.end());
  EXPECT_EQ(linked, (std::vector<int>{2, 3}));
  EXPECT_EQ(FixedText(Record(2).Title, 40), "TOOLS");
  EXPECT_EQ(FixedText(Record(3).Title, 40), "GAMES");

  // A live record nothing links (record 4) goes when the maintenance screen opens; the linked
  // ones stay.
  ASSERT_TRUE(WriteNewSubMenu(4, "LEAKED", 1, 9));
  Run({kF10Key});
  EXPECT_TRUE(IsBlankText(ReadMenuTitle(4)));
  EXPECT_EQ(FixedText(Record(2).Title, 40), "TOOLS");
  EXPECT_EQ(FixedText(Record(3).Title, 40), "GAMES");
  EXPECT_EQ(ReclaimUnlinkedMenuRecords(), std::vector<int>{});
}

}  // namespace
}  // namespace launchr
