/*
 * Checks the upkeep that keeps the menu tree consistent when the loaded record is edited and
 * saved: entries are compacted, sub-menu heads rewritten, cut sub-trees freed and help lines moved
 * with their entries. The usual path is to put records in the file, load one into
 * CurrentMenuRecord, call TrackHelpOfLoadedRecord, edit in memory and call SaveMenuRecord, then
 * look at the files. A sub-menu entry names its record in SubMenu, and that record's head names
 * the parent menu and entry, so both sides must agree after a save. The last tests use child
 * processes, for the maintenance mark and for saves killed part way.
 */
#include "launchr/data/menu_tree.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"
#include "launchr/launchr_fixture.h"

namespace launchr_test {
namespace {

using launchr::CurrentMenuRecord;
using launchr::EntryOf;
using launchr::MenuEntry;
using launchr::MenuRecord;

MenuEntry Program(const std::string& description) {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, 40, description);
  entry.Drive = 'C';
  launchr::PutFixedText(entry.Command, 50, "PROG.EXE");
  entry.Kind = launchr::kEntryProgram;
  return entry;
}

MenuEntry SubMenuEntry(const std::string& description, int sub) {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, 40, description);
  entry.Kind = launchr::kEntrySubMenu;
  entry.SubMenu = static_cast<int16_t>(sub);
  return entry;
}

MenuRecord Menu(const std::string& title, int parent_menu, int parent_entry) {
  MenuRecord record = launchr::BlankMenuRecord();
  launchr::PutFixedText(record.Title, 40, title);
  record.ParentMenu = static_cast<int16_t>(parent_menu);
  record.ParentEntry = static_cast<int16_t>(parent_entry);
  return record;
}

class MenuTreeTest : public LaunchrTest {
 protected:
  // Opening the file creates it with the main menu and loads that record, so tests may edit
  // CurrentMenuRecord at once. The tracking call must come after the load, since it concerns the
  // record then in memory.
  void SetUp() override {
    LaunchrTest::SetUp();
    ASSERT_TRUE(launchr::OpenMenuFile());
    launchr::TrackHelpOfLoadedRecord();
  }
  // Writes a record to the file directly.
  static void Put(int n, const MenuRecord& record) {
    ASSERT_TRUE(launchr::WriteMenuRecord(n, record));
  }
  // The result of the read is ignored on purpose: a record past the end of the file comes back
  // blank.
  static MenuRecord Get(int n) {
    MenuRecord record;
    launchr::ReadMenuRecord(n, record);
    return record;
  }
  // Records count from 1, so record 7 is cut out at 6 * 18527. The file must reach at least to the
  // start of the record, or substr throws.
  std::string RecordBytes(int n) const {
    return ReadBytes("launchr.CF1").substr(static_cast<size_t>(n - 1) * 18527, 18527);
  }
  // Loads record n into memory as maintenance does.
  static void Load(int n) {
    ASSERT_TRUE(launchr::ReadMenuRecord(n));
    launchr::TrackHelpOfLoadedRecord();
  }
  static std::string Text(const char* field, size_t width) {
    return launchr::FixedText(field, width);
  }
  // Lines come back padded to 78 characters; trimming them lets the tests compare with short
  // literals.
  static std::vector<std::string> Help(int m, int e) {
    std::vector<std::string> lines = launchr::ReadHelpLines(m, e, 21);
    for (auto& line : lines) line = launchr::TrimTrailingBlanks(line);
    return lines;
  }
};

TEST_F(MenuTreeTest, CompactionMovesSubMenuEntryAndRelinksItsRecord) {
  MenuRecord main = launchr::NewMainMenuRecord();
  EntryOf(main, 1) = Program("EDITOR");
  EntryOf(main, 3) = SubMenuEntry("TOOLS", 7);
  Put(1, main);
  MenuRecord tools = Menu("TOOLS", 1, 3);
  EntryOf(tools, 1) = Program("HAMMER");
  Put(7, tools);
  // Bytes from 44 on are the entries. They are kept for a comparison that shows the relinking
  // changed nothing but the head.
  const std::string tools_entries = RecordBytes(7).substr(44);

  Load(1);
  ASSERT_TRUE(launchr::SaveMenuRecord(1));

  const MenuRecord saved = Get(1);
  EXPECT_EQ(Text(EntryOf(saved, 1).Description, 40), "EDITOR");
  EXPECT_EQ(EntryOf(saved, 2).Kind, 'S');
  EXPECT_EQ(EntryOf(saved, 2).SubMenu, 7);
  EXPECT_EQ(EntryOf(saved, 3).Kind, ' ');
  // The vacated place must lose its SubMenu as well, or two entries would name record 7.
  EXPECT_EQ(EntryOf(saved, 3).SubMenu, 0);
  const MenuRecord relinked = Get(7);
  EXPECT_EQ(Text(relinked.Title, 40), "TOOLS");
  EXPECT_EQ(relinked.ParentMenu, 1);
  // The sub-menu entry moved from place 3 to place 2, so the head of record 7 has to follow from 3
  // to 2.
  EXPECT_EQ(relinked.ParentEntry, 2);
  EXPECT_EQ(RecordBytes(7).substr(44), tools_entries);
}

TEST_F(MenuTreeTest, CompactionKeepsOrderAndLeavesEntry101Alone) {
  const std::vector<int> used{2, 5, 6, 40, 100};
  for (int i : used) EntryOf(CurrentMenuRecord, i) = Program("E" + std::to_string(i));
  EntryOf(CurrentMenuRecord, 101) = Program("NEVER MOVED");
  // This works in memory only: the entries at 2, 5, 6, 40 and 100 close up to 1 to 5 in the same
  // order, and 6 to 100 become blank.
  launchr::CompactMenuRecord();
  for (size_t k = 0; k < used.size(); ++k) {
    EXPECT_EQ(Text(EntryOf(CurrentMenuRecord, static_cast<int>(k + 1)).Description, 40),
              "E" + std::to_string(used[k]));
  }
  for (int i = static_cast<int>(used.size()) + 1; i <= 100; ++i) {
    EXPECT_EQ(EntryOf(CurrentMenuRecord, i).Kind, ' ') << i;
  }
  EXPECT_EQ(Text(EntryOf(CurrentMenuRecord, 101).Description, 40), "NEVER MOVED");
}

TEST_F(MenuTreeTest, DescriptionChangeRewritesOnlyTheSubMenuHead) {
  MenuRecord main = launchr::NewMainMenuRecord();
  EntryOf(main, 1) = SubMenuEntry("GAMES", 2);
  Put(1, main);
  MenuRecord games = Menu("GAMES", 1, 1);
  EntryOf(games, 1) = Program("CHESS");
  Put(2, games);
  const std::string entries = RecordBytes(2).substr(44);

  Load(1);
  // The sub-menu's title repeats the description of the entry leading to it, so the save has to
  // carry the new text over to record 2.
  launchr::PutFixedText(EntryOf(CurrentMenuRecord, 1).Description, 40, "PLAY");
  ASSERT_TRUE(launchr::SaveMenuRecord(1));
  EXPECT_EQ(RecordBytes(2).substr(0, 44), "PLAY" + Blanks(36) + Int16(1) + Int16(1));
  EXPECT_EQ(RecordBytes(2).substr(44), entries);
}

TEST_F(MenuTreeTest, CutSubTreeIsFreedLeavesFirstAndItsRecordReused) {
  MenuRecord main = launchr::NewMainMenuRecord();
  EntryOf(main, 1) = SubMenuEntry("FIVE", 5);
  Put(1, main);
  MenuRecord five = Menu("FIVE", 1, 1);
  EntryOf(five, 1) = SubMenuEntry("SIX", 6);
  Put(5, five);
  Put(6, Menu("SIX", 5, 1));
  // Records 2 to 4 get titles so that they count as used; otherwise the search for a free record
  // below would stop at 2 and not at 5.
  for (int n = 2; n <= 4; ++n) Put(n, Menu("OTHER", 1, 0));
  // The result lists the freed records in the order of freeing, the child 6 before its parent 5.
  EXPECT_EQ(launchr::DeleteMenuTree(5), (std::vector<int>{6, 5}));
  EXPECT_EQ(RecordBytes(5).substr(0, 44), Blanks(44));
  EXPECT_EQ(RecordBytes(6).substr(0, 44), Blanks(44));
  EXPECT_EQ(Text(EntryOf(Get(5), 1).Description, 40), "SIX");  // entries stay
  EXPECT_EQ(launchr::FindFreeMenuRecord(), 5);

  // The same through a save after cutting the entry.
  Put(5, five);
  Put(6, Menu("SIX", 5, 1));
  Load(1);
  launchr::RemoveMenuEntry(1);
  ASSERT_TRUE(launchr::SaveMenuRecord(1));
  EXPECT_EQ(RecordBytes(5).substr(0, 44), Blanks(44));
  EXPECT_EQ(RecordBytes(6).substr(0, 44), Blanks(44));
  EXPECT_EQ(Get(5).ParentMenu, 0x2020);
  EXPECT_EQ(launchr::FindFreeMenuRecord(), 5);
}

TEST_F(MenuTreeTest, FindFreeMenuRecordCases) {
  // With nothing free inside the file, the first number past its end is offered.
  EXPECT_EQ(launchr::FindFreeMenuRecord(), 2);  // only record 1 in the file
  Put(2, Menu("A", 1, 1));
  Put(4, Menu("B", 1, 2));  // record 3 is the blank gap the write filled
  EXPECT_EQ(launchr::FindFreeMenuRecord(), 3);
  // Writing heads alone is enough, because a record counts as used by its title. With all records
  // up to 900 taken the search gives 0, which is no valid record number.
  for (int n = 3; n <= 900; ++n) ASSERT_TRUE(launchr::WriteMenuHead(n, "FULL", 1, 1));
  EXPECT_EQ(launchr::FindFreeMenuRecord(), 0);
}

TEST_F(MenuTreeTest, EntriesSharingASubMenuRelinkToTheFirstAndFreeOnlyWhenBothGo) {
  MenuRecord main = launchr::NewMainMenuRecord();
  EntryOf(main, 1) = SubMenuEntry("TOOLS", 2);
  Put(1, main);
  Put(2, Menu("TOOLS", 1, 1));

  Load(1);
  // FIRST pushes the old TOOLS entry from place 1 to 2, and the copy goes in at 3. Both name
  // record 2, whose head can hold one parent entry, and the save picks the lower place, 2.
  launchr::InsertMenuEntry(1, Program("FIRST"), {});
  launchr::InsertMenuEntry(3, SubMenuEntry("TOOLS", 2), {});  // pasted a second time
  ASSERT_TRUE(launchr::SaveMenuRecord(1));
  EXPECT_EQ(Get(2).ParentEntry, 2);

  Load(1);
  launchr::RemoveMenuEntry(2);
  ASSERT_TRUE(launchr::SaveMenuRecord(1));
  EXPECT_EQ(Text(Get(2).Title, 40), "TOOLS");
  EXPECT_EQ(Get(2).ParentEntry, 2);  // the copy moved up into place 2

  Load(1);
  // This removes the last entry naming record 2, so now the save frees it.
  launchr::RemoveMenuEntry(2);
  ASSERT_TRUE(launchr::SaveMenuRecord(1));
  EXPECT_EQ(RecordBytes(2).substr(0, 44), Blanks(44));
}

// The links form circles, so a deletion that followed each one would never finish. Every record
// must be freed once, with the deepest first: for 2 -> 3 -> 4 -> 2 the order is 4, 3, 2, and the
// link from 4 back to 2 is not followed again.
TEST_F(MenuTreeTest, LinksLeadingBackToAnAncestorStillEnd) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> links;  // record -> SubMenu of its entry 1
    std::vector<int> freed;
  };
  const std::vector<Case> cases{
      {.name = "loop of two", .links = {{2, 3}, {3, 2}}, .freed = {3, 2}},
      {.name = "record naming itself", .links = {{2, 2}}, .freed = {2}},
      {.name = "loop through the root's grandchild",
       .links = {{2, 3}, {3, 4}, {4, 2}},
       .freed = {4, 3, 2}},
  };
  for (const Case& c : cases) {
    for (const auto& [record, sub] : c.links) {
      MenuRecord menu = Menu("R" + std::to_string(record), 1, 1);
      EntryOf(menu, 1) = SubMenuEntry("S", sub);
      // Each case writes its records anew, since the case before it left their heads blank.
      Put(record, menu);
    }
    EXPECT_EQ(launchr::DeleteMenuTree(2), c.freed) << c.name;
    for (int n : c.freed) EXPECT_EQ(RecordBytes(n).substr(0, 44), Blanks(44)) << c.name;
  }
}

TEST_F(MenuTreeTest, HelpLinesFollowTheirEntries) {
  MenuRecord main = launchr::NewMainMenuRecord();
  EntryOf(main, 1) = Program("ALPHA");
  EntryOf(main, 3) = Program("GAMMA");
  EntryOf(main, 4) = SubMenuEntry("TOOLS", 2);
  Put(1, main);
  Put(2, Menu("TOOLS", 1, 4));
  ASSERT_TRUE(launchr::WriteHelpLines(1, 1, {"ALPHA HELP"}));
  ASSERT_TRUE(launchr::WriteHelpLines(1, 3, {"GAMMA ONE", "GAMMA TWO"}));
  ASSERT_TRUE(launchr::WriteHelpLines(2, 1, {"INSIDE TOOLS"}));
  ASSERT_TRUE(launchr::WriteHelpLines(1, 2, {"STALE"}));  // help of an unused entry

  // Cut ALPHA, paste it twice at the end, cut the sub-menu entry: GAMMA ALPHA ALPHA.
  Load(1);
  const MenuEntry alpha = EntryOf(CurrentMenuRecord, 1);
  // The help has to be fetched before the cut, while ALPHA is still entry 1 of the loaded record.
  const std::vector<std::string> alpha_help = launchr::HelpLinesOfEntry(1, 1);
  launchr::RemoveMenuEntry(1);  // GAMMA now at 2, TOOLS at 3
  launchr::RemoveMenuEntry(3);
  // Place 3 is empty at this point, and so is place 1. The save closes the gaps, which brings
  // GAMMA to 1 and the two copies of ALPHA to 2 and 3.
  launchr::InsertMenuEntry(4, alpha, alpha_help);
  launchr::InsertMenuEntry(5, alpha, alpha_help);
  ASSERT_TRUE(launchr::SaveMenuRecord(1));

  EXPECT_EQ(Text(EntryOf(Get(1), 1).Description, 40), "GAMMA");
  EXPECT_EQ(Help(1, 1), (std::vector<std::string>{"GAMMA ONE", "GAMMA TWO"}));
  EXPECT_EQ(Help(1, 2), std::vector<std::string>{"ALPHA HELP"});
  EXPECT_EQ(Help(1, 3), std::vector<std::string>{"ALPHA HELP"});
  EXPECT_TRUE(Help(1, 4).empty());
  EXPECT_TRUE(Help(2, 1).empty());  // the freed sub-menu's help is freed

  // The copies took the freed places: the file did not grow.
  const std::string help = ReadBytes("launchr.CF2");
  int live = 0;
  for (size_t p = 0; p + 82 <= help.size(); p += 82)
    live += help.substr(p, 4) != std::string(4, '\0');
  // Two lines of GAMMA and one for each copy of ALPHA make four. Five records were written at the
  // start, so one stays free and the length is still 5 * 82 = 410.
  EXPECT_EQ(live, 4);
  EXPECT_EQ(help.size(), 5u * 82);
}

TEST_F(MenuTreeTest, NewSubMenuFreesHelpLeftUnderItsRecord) {
  ASSERT_TRUE(launchr::WriteHelpLines(3, 1, {"OLD"}));
  ASSERT_TRUE(launchr::CreateSubMenu(3, "NEW", 1, 2));
  EXPECT_TRUE(Help(3, 1).empty());
  const MenuRecord made = Get(3);
  EXPECT_EQ(Text(made.Title, 40), "NEW");
  EXPECT_EQ(made.ParentMenu, 1);
  EXPECT_EQ(made.ParentEntry, 2);
  EXPECT_EQ(EntryOf(made, 101).SubMenu, 0);
  // Record 3 is written whole, and the unused record 2 before it is filled in to keep the
  // numbering.
  EXPECT_EQ(ReadBytes("launchr.CF1").size(), 3u * 18527);
}

TEST_F(MenuTreeTest, MaintenanceMarkIsSeenByAnotherProgram) {
  EXPECT_FALSE(launchr::MaintenanceMarkedElsewhere());
  ASSERT_TRUE(launchr::HoldMaintenanceMark());
  EXPECT_FALSE(launchr::MaintenanceMarkedElsewhere());  // our own mark does not count
  const pid_t child = fork();
  if (child == 0) {
    // Another program on the same file sees the mark.
    const bool marked = launchr::MaintenanceMarkedElsewhere();
    // The answer travels back as the exit status, 0 for marked. _exit ends the child at once,
    // without running the exit handlers it copied from the test program.
    _exit(marked ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  launchr::DropMaintenanceMark();
}

// Whether every sub-menu entry of every record reachable from the main menu leads to a live record.
bool TreeLinksOnlyLiveRecords(std::string& why) {
  std::vector<int> to_visit{1};
  std::vector<bool> seen(launchr::kMaxMenuRecords + 1, false);
  seen[1] = true;
  while (!to_visit.empty()) {
    const int n = to_visit.back();
    to_visit.pop_back();
    MenuRecord record;
    launchr::ReadMenuRecord(n, record);
    for (int i = 1; i <= launchr::kUpkeepEntries; ++i) {
      const MenuEntry& entry = EntryOf(record, i);
      if (entry.Kind != launchr::kEntrySubMenu) continue;
      // The title is looked at before SubMenu is used as an index into seen, so a link to a blank
      // record ends the walk first.
      if (launchr::IsBlankText(launchr::ReadMenuTitle(entry.SubMenu))) {
        why = "record " + std::to_string(n) + " entry " + std::to_string(i) +
              " leads to freed record " + std::to_string(entry.SubMenu);
        return false;
      }
      if (!seen[static_cast<size_t>(entry.SubMenu)]) {
        seen[static_cast<size_t>(entry.SubMenu)] = true;
        to_visit.push_back(entry.SubMenu);
      }
    }
  }
  return true;
}

// A sub-menu tree cut from the main menu while the program saving it is killed at moments spread
// over the save: the tree is there whole or not linked at all, never linked with freed records
// under it; the maintenance upkeep then reclaims what a kill left unlinked.
TEST_F(MenuTreeTest, AKillDuringATreeDeletionNeverLeavesALinkToAFreedRecord) {
  // Main menu -> 2 -> 3..30, each of those with one more level below it.
  MenuRecord main = Menu("MAIN MENU", 0, 0);
  EntryOf(main, 1) = SubMenuEntry("TREE", 2);
  EntryOf(main, 2) = Program("KEPT");
  Put(1, main);
  MenuRecord top = Menu("TREE", 1, 1);
  int next = 3;
  // Branches get the odd numbers 3 to 29 and leaves the even ones 4 to 30. The tree to be cut is
  // thus 29 records with its top, and next ends at 31, the bound of the check on freed records
  // below.
  for (int i = 1; i <= 14; ++i) {
    const int child = next++;
    const int grandchild = next++;
    EntryOf(top, i) = SubMenuEntry("BRANCH", child);
    MenuRecord branch = Menu("BRANCH", 2, i);
    EntryOf(branch, 1) = SubMenuEntry("LEAF", grandchild);
    Put(child, branch);
    Put(grandchild, Menu("LEAF", child, 1));
  }
  Put(2, top);
  // The file is closed before forking, so each child opens it for itself and the parent can
  // rewrite it between rounds.
  launchr::CloseMenuFile();
  const std::string before = ReadBytes("launchr.CF1");
  const std::string host_name = HostFile("launchr.CF1").filename().string();

  // The cut and save, in a child process.
  auto save_in_child = []() -> pid_t {
    const pid_t pid = fork();
    if (pid == 0) {
      launchr::OpenMenuFile();
      launchr::ReadMenuRecord(1);
      launchr::TrackHelpOfLoadedRecord();
      launchr::RemoveMenuEntry(1);
      _exit(launchr::SaveMenuRecord(1) ? 0 : 1);
    }
    return pid;
  };
  // One save that runs to its end is timed first, process start included, to give a scale for the
  // moments of the kills.
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(save_in_child(), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole_save = std::chrono::steady_clock::now() - started;

  int cut_short = 0;
  for (int round = 0; round < 40; ++round) {
    // Every round starts from the same bytes, with the tree whole and linked.
    WriteBytes(host_name, before);
    const pid_t pid = save_in_child();
    // The moment of the kill itself, spread over the save: nothing is waited for.
    std::this_thread::sleep_for(whole_save * round / 30);
    // A child that has already ended stays a zombie until waitpid, so its number cannot have
    // passed to another process. It then reports a normal exit and is not counted as cut short.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++cut_short;
    ASSERT_TRUE(launchr::OpenMenuFile());
    std::string why;
    EXPECT_TRUE(TreeLinksOnlyLiveRecords(why)) << "round " << round << ": " << why;
    const MenuRecord now = Get(1);
    const bool linked = EntryOf(now, 1).Kind == launchr::kEntrySubMenu;
    // If the tree is still linked, the main menu is the old one with KEPT at 2; if not, the
    // compacted one with KEPT at 1. No mixture of the two is accepted.
    EXPECT_EQ(launchr::FixedText(EntryOf(now, linked ? 2 : 1).Description, 40), "KEPT");
    // What the kill left unlinked is reclaimed, and the tree still holds.
    launchr::ReclaimUnlinkedMenuRecords();
    EXPECT_TRUE(TreeLinksOnlyLiveRecords(why)) << "round " << round << ": " << why;
    // Once the link is gone, a kill may leave records with titles that nothing leads to. After the
    // reclaim, records 2 to 30 must all be blank.
    if (!linked) {
      for (int n = 2; n < next; ++n) {
        EXPECT_TRUE(launchr::IsBlankText(launchr::ReadMenuTitle(n))) << "round " << round;
      }
    }
    launchr::CloseMenuFile();
  }
  // Without this the test could pass with every save completed, which would prove nothing about
  // interrupted ones.
  EXPECT_GT(cut_short, 0) << "no kill came before the save ended";
  ASSERT_TRUE(launchr::OpenMenuFile());
}

}  // namespace
}  // namespace launchr_test
