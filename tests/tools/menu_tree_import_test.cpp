// Writing imported menus into a menu file and importing again over them.
#include "tools/menu_tree_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "platform/dos/path.h"
#include "platform/testing/test_pc.h"

namespace lnrmenu {
namespace {

using launchr::MenuEntry;
using launchr::MenuRecord;

// Each test entry shares one drive, directory and command, so entries can be told apart only by
// category and name. The dry run shows the three joined as Z:\USR\BIN\PROG.EXE.
ImportedEntry App(const std::string& category, const std::string& name) {
  ImportedEntry entry;
  entry.id = name + ".desktop";
  entry.category = category;
  entry.description = name;
  entry.drive = 'Z';
  entry.directory = "USR\\BIN";
  entry.command = "PROG.EXE";
  return entry;
}

// The number is padded to three digits so that sorting by text is also sorting by number: "GAME
// 099" comes before "GAME 100", where unpadded names would put "GAME 100" before "GAME 99".
std::vector<ImportedEntry> Games(int count) {
  std::vector<ImportedEntry> games;
  for (int i = count; i >= 1; --i) {  // given in reverse: the layout sorts them
    char name[16];
    std::snprintf(name, sizeof name, "GAME %03d", i);
    games.push_back(App("GAMES", name));
  }
  return games;
}

// Stands for an entry typed in by the owner. Only the visible fields are filled in; Reserved,
// where the import leaves its LNRMENU mark, stays as BlankMenuEntry gives it. The sub_menu
// argument is a record number of the menu file and matters only with kEntrySubMenu.
MenuEntry OwnerEntry(const std::string& description, char kind = launchr::kEntryProgram,
                     int sub_menu = 0) {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, description);
  entry.Drive = 'C';
  launchr::PutFixedText(entry.Command, "OWN.EXE");
  entry.Kind = kind;
  entry.SubMenu = static_cast<int16_t>(sub_menu);
  return entry;
}

std::vector<std::string> Descriptions(const PlannedMenu& menu) {
  std::vector<std::string> out;
  for (const PlannedItem& item : menu.items)
    out.push_back(launchr::FixedText(item.entry.Description));
  return out;
}

// 120 games need 99 in the first menu, its slot 100 for MORE, and the remaining 21 in the second
// menu.
TEST(MenuLayout, MoreThanAHundredEntriesGoOnInAMoreMenu) {
  const MenuPlan plan = LayOutMenus(Games(120), {});
  ASSERT_EQ(plan.menus.size(), 2u);
  // Only GAMES counts as a category; the MORE menu is in plan.menus but is reached through its
  // parent alone.
  ASSERT_EQ(plan.categories, std::vector<int>{0});
  const PlannedMenu& games = plan.menus[0];
  EXPECT_EQ(games.title, "GAMES");
  ASSERT_EQ(games.items.size(), 100u);
  EXPECT_EQ(launchr::FixedText(games.items[0].entry.Description), "GAME 001");
  EXPECT_EQ(launchr::FixedText(games.items[98].entry.Description), "GAME 099");
  EXPECT_EQ(launchr::FixedText(games.items[99].entry.Description), "MORE");
  EXPECT_EQ(games.items[99].entry.Kind, launchr::kEntrySubMenu);
  // At this stage child is a zero-based index into plan.menus, not a record number. Record numbers
  // appear in SubMenu once the plan is written.
  EXPECT_EQ(games.items[99].child, 1);
  const PlannedMenu& more = plan.menus[1];
  EXPECT_EQ(more.title, "MORE");
  ASSERT_EQ(more.items.size(), 21u);
  EXPECT_EQ(launchr::FixedText(more.items[0].entry.Description), "GAME 100");
  EXPECT_EQ(launchr::FixedText(more.items[20].entry.Description), "GAME 120");

  // Exactly 100 fit in one menu.
  const MenuPlan hundred = LayOutMenus(Games(100), {});
  // With exactly 100 games nothing is left over, so the last slot goes to a game instead of a MORE
  // link.
  ASSERT_EQ(hundred.menus.size(), 1u);
  EXPECT_EQ(launchr::FixedText(hundred.menus[0].items[99].entry.Description), "GAME 100");
  // Two menus hold 99 + 100; one more needs a second MORE.
  EXPECT_EQ(LayOutMenus(Games(199), {}).menus.size(), 2u);
  // A menu that continues gives up one slot, so 200 games split into 99 + 99 + 2.
  EXPECT_EQ(LayOutMenus(Games(200), {}).menus.size(), 3u);
}

TEST(MenuLayout, CategoriesAreSortedAndOwnerEntriesComeFirst) {
  std::vector<ImportedEntry> apps = {App("SYSTEM", "TOP"), App("ACCESSORIES", "ZED"),
                                     App("ACCESSORIES", "ABACUS")};
  // The map has the form that ReadPreviousImport returns in owner_entries: category title to the
  // entries the owner added there. A category with an empty list, like GRAPHICS, must not produce
  // a menu by itself.
  const std::map<std::string, std::vector<MenuEntry>> owner = {
      {"ACCESSORIES", {OwnerEntry("MY NOTES")}},
      {"OFFICE", {OwnerEntry("MY LETTERS")}},
      {"GRAPHICS", {}}};
  const MenuPlan plan = LayOutMenus(apps, owner);
  std::vector<std::string> titles;
  for (int c : plan.categories) titles.push_back(plan.menus[static_cast<size_t>(c)].title);
  EXPECT_EQ(titles, (std::vector<std::string>{"ACCESSORIES", "OFFICE", "SYSTEM"}))
      << "OFFICE stays for the owner's entry; GRAPHICS has nothing left";
  // Sorting applies to the imported entries only. "MY NOTES" would sort between ABACUS and ZED,
  // yet it stays in front because it is the owner's.
  EXPECT_EQ(Descriptions(plan.menus[0]), (std::vector<std::string>{"MY NOTES", "ABACUS", "ZED"}));
  // The length is passed because Reserved is a fixed field of bytes, not a terminated string. Item
  // 1 is ABACUS, the first imported entry after the owner's.
  EXPECT_EQ(MarkOfReserved(std::string(plan.menus[0].items[1].entry.Reserved, 30)),
            ImportMark::kGraphical);
}

// Gives each test a menu file of its own in a fresh temporary directory that acts as drive C. The
// open menu file is state shared by the launchr functions, so the tests depend on the close and
// open calls made here.
class MenuTreeImport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lnrmenu_test_XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so dir_ can be taken from pattern only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::TestResetPc();
    // The drive has to be mapped before OpenMenuFile, so that LAUNCHR.CF1 is created in the
    // temporary directory.
    platform::TestMapDrive('C', dir_.string());
    // A file left open by an earlier test must be closed first, or this test could go on working
    // with that one.
    launchr::CloseMenuFile();
    ASSERT_TRUE(launchr::OpenMenuFile());
  }
  void TearDown() override {
    // The file is closed before its directory is removed. The error_code overload keeps a failed
    // removal from throwing.
    launchr::CloseMenuFile();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Runs a whole import: read what the last one left, lay out the menus around the owner's
  // entries, then write. Reading must come first, because the same snapshot tells the layout what
  // to keep and the writer what to replace. A failed ASSERT here ends only this helper, not the
  // calling test.
  void Import(const std::vector<ImportedEntry>& apps) {
    const PreviousImport previous = ReadPreviousImport();
    WriteSummary summary;
    std::string error;
    ASSERT_TRUE(WriteMenuPlan(LayOutMenus(apps, previous.owner_entries), previous, summary, error))
        << error;
  }
  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value; a
  // failed read is still reported as a test failure.
  MenuRecord Record(int n) {
    MenuRecord record;
    EXPECT_TRUE(launchr::ReadMenuRecord(n, record));
    return record;
  }
  std::string FileBytes() {
    std::ifstream in(dir_ / "LAUNCHR.CF1", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

TEST_F(MenuTreeImport, WritesCategoriesAfterTheOwnersEntriesWithLinksBothWays) {
  // The owner's main menu: a program and a sub-menu in record 2.
  MenuRecord main = Record(1);
  launchr::EntryOf(main, 1) = OwnerEntry("EDITOR");
  launchr::EntryOf(main, 2) = OwnerEntry("MY TOOLS", launchr::kEntrySubMenu, 2);
  ASSERT_TRUE(launchr::WriteMenuRecord(1, main));
  // The arguments after the title are the back link: parent menu 1, entry 2. It must agree with
  // the forward link in slot 2 of the main menu.
  ASSERT_TRUE(launchr::WriteMenuHead(2, "MY TOOLS", 1, 2));

  std::vector<ImportedEntry> apps = Games(120);
  apps.push_back(App("ACCESSORIES", "HELLO"));
  Import(apps);

  main = Record(1);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(main, 1).Description), "EDITOR");
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(main, 2).Description), "MY TOOLS");
  EXPECT_EQ(launchr::EntryOf(main, 2).SubMenu, 2);
  const MenuEntry& accessories = launchr::EntryOf(main, 3);
  const MenuEntry& games = launchr::EntryOf(main, 4);
  EXPECT_EQ(launchr::FixedText(accessories.Description), "ACCESSORIES");
  EXPECT_EQ(accessories.Kind, launchr::kEntrySubMenu);
  // The letter after LNRMENU tells the import's links apart: S on a category in the main menu, M
  // on a MORE entry.
  EXPECT_EQ(std::string(accessories.Reserved, 9), "LNRMENU S");
  // Record 1 is the main menu and record 2 belongs to MY TOOLS, so the two categories get 3 and 4
  // in title order.
  EXPECT_EQ(accessories.SubMenu, 3) << "the lowest free record";
  EXPECT_EQ(launchr::FixedText(games.Description), "GAMES");
  EXPECT_EQ(games.SubMenu, 4);
  EXPECT_EQ(launchr::EntryOf(main, 5).Kind, launchr::kEntryUnused);

  const MenuRecord games_record = Record(4);
  EXPECT_EQ(launchr::FixedText(games_record.Title), "GAMES");
  EXPECT_EQ(games_record.ParentMenu, 1);
  EXPECT_EQ(games_record.ParentEntry, 4);
  const MenuEntry& more = launchr::EntryOf(games_record, 100);
  EXPECT_EQ(launchr::FixedText(more.Description), "MORE");
  EXPECT_EQ(more.Kind, launchr::kEntrySubMenu);
  EXPECT_EQ(std::string(more.Reserved, 9), "LNRMENU M");
  EXPECT_EQ(launchr::EntryOf(games_record, 101).Kind, launchr::kEntryUnused)
      << "slot 101 stays free";
  // The MORE record is found through its link, so the test does not depend on which number it was
  // given.
  const MenuRecord more_record = Record(more.SubMenu);
  EXPECT_EQ(launchr::FixedText(more_record.Title), "MORE");
  EXPECT_EQ(more_record.ParentMenu, 4);
  EXPECT_EQ(more_record.ParentEntry, 100);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(more_record, 21).Description), "GAME 120");
  EXPECT_EQ(launchr::EntryOf(more_record, 22).Kind, launchr::kEntryUnused);
  EXPECT_EQ(launchr::FixedText(Record(2).Title), "MY TOOLS") << "the owner's sub-menu is untouched";
  EXPECT_EQ(Record(2).ParentEntry, 2);

  // The same import again writes the same bytes.
  const std::string before = FileBytes();
  // The second run must recognise its own entries, free their records and allocate the same ones
  // again. Comparing bytes also catches duplicates or leftovers in slots that the checks above do
  // not look at.
  Import(apps);
  EXPECT_EQ(FileBytes(), before);
}

// The dry run lists the owner's own menus and entries too, each marked as kept, beside what the
// import would write.
TEST_F(MenuTreeImport, TheDryRunListsTheOwnersMenusAsKept) {
  MenuRecord main = Record(1);
  launchr::EntryOf(main, 1) = OwnerEntry("EDITOR");
  launchr::EntryOf(main, 2) = OwnerEntry("MY TOOLS", launchr::kEntrySubMenu, 2);
  ASSERT_TRUE(launchr::WriteMenuRecord(1, main));
  ASSERT_TRUE(launchr::WriteMenuHead(2, "MY TOOLS", 1, 2));
  Import({App("ACCESSORIES", "HELLO")});
  // The owner adds an entry of his own to the imported category.
  const int accessories = launchr::EntryOf(Record(1), 3).SubMenu;
  MenuRecord record = Record(accessories);
  // Slot 1 holds HELLO. NOTES is written after it, but the listing below expects it first, since
  // the owner's entries lead in a new layout.
  launchr::EntryOf(record, 2) = OwnerEntry("NOTES");
  ASSERT_TRUE(launchr::WriteMenuRecord(accessories, record));

  const PreviousImport previous = ReadPreviousImport();
  // The plan is only described, never written, so GAMES appears in the listing without having a
  // record in the file.
  const MenuPlan plan =
      LayOutMenus({App("ACCESSORIES", "HELLO"), App("GAMES", "CHESS")}, previous.owner_entries);
  // Two entries are expected although the main menu has three: ACCESSORIES carries the import's
  // mark and is not the owner's.
  const std::vector<MenuEntry> owner = OwnerMainMenuEntries();
  ASSERT_EQ(owner.size(), 2u);
  // Descriptions are padded so that paths start after 46 characters: "  EDITOR" has 8 and takes 38
  // spaces, "    NOTES" has 9 and takes 37.
  const std::string pad(46, ' ');
  EXPECT_EQ(DescribeMenuPlan(plan, owner),
            "MAIN MENU\n"
            "  EDITOR" +
                pad.substr(8) +
                "C:\\OWN.EXE  (kept)\n"
                "  MY TOOLS  (kept)\n"
                "  ACCESSORIES\n"
                "    NOTES" +
                pad.substr(9) +
                "C:\\OWN.EXE  (kept)\n"
                "    HELLO" +
                pad.substr(9) +
                "Z:\\USR\\BIN\\PROG.EXE\n"
                "  GAMES\n"
                "    CHESS" +
                pad.substr(9) + "Z:\\USR\\BIN\\PROG.EXE\n");
}

TEST_F(MenuTreeImport, ReimportReplacesOnlyWhatTheImportMade) {
  Import(Games(50));  // GAMES in record 2
  ASSERT_EQ(launchr::EntryOf(Record(1), 1).SubMenu, 2);
  // The owner adds an entry of their own to the imported GAMES menu, after the imported ones,
  // and a sub-menu of their own to the main menu after the category.
  MenuRecord games = Record(2);
  launchr::EntryOf(games, 51) = OwnerEntry("MY GAME");
  ASSERT_TRUE(launchr::WriteMenuRecord(2, games));
  MenuRecord main = Record(1);
  // Record 9 lies well above the low records that the imports take, so its contents must survive
  // all the imports that follow.
  launchr::EntryOf(main, 2) = OwnerEntry("MY TOOLS", launchr::kEntrySubMenu, 9);
  ASSERT_TRUE(launchr::WriteMenuRecord(1, main));
  ASSERT_TRUE(launchr::WriteMenuHead(9, "MY TOOLS", 1, 2));

  Import(Games(120));
  main = Record(1);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(main, 1).Description), "GAMES");
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(main, 2).Description), "MY TOOLS");
  games = Record(launchr::EntryOf(main, 1).SubMenu);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(games, 1).Description), "MY GAME")
      << "owner's entries first";
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(games, 2).Description), "GAME 001");
  // The owner's entry takes slot 1, which leaves 98 slots for games before MORE in slot 100. GAME
  // 099 to GAME 120 then fill 22 slots of the MORE menu.
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(games, 99).Description), "GAME 098");
  const int more_record = launchr::EntryOf(games, 100).SubMenu;
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(Record(more_record), 22).Description), "GAME 120");

  Import(Games(3));
  main = Record(1);
  games = Record(launchr::EntryOf(main, 1).SubMenu);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(games, 1).Description), "MY GAME");
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(games, 4).Description), "GAME 003");
  EXPECT_EQ(launchr::EntryOf(games, 5).Kind, launchr::kEntryUnused);
  // The number remembered from the previous import still names a readable record; an empty title
  // shows that it was released.
  EXPECT_EQ(launchr::FixedText(Record(more_record).Title), "")
      << "the MORE menu of the last import is freed";
  EXPECT_EQ(launchr::FixedText(Record(9).Title), "MY TOOLS");
  EXPECT_EQ(Record(9).ParentEntry, 2);

  // No games at all: GAMES stays for the owner's entry alone. Without it, it goes, and the
  // owner's sub-menu moves up, its back link with it.
  Import({});
  main = Record(1);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(main, 1).Description), "GAMES");
  games = Record(launchr::EntryOf(main, 1).SubMenu);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(games, 1).Description), "MY GAME");
  EXPECT_EQ(launchr::EntryOf(games, 2).Kind, launchr::kEntryUnused);
  games = Record(launchr::EntryOf(main, 1).SubMenu);
  // Blanking the slot is how the owner's deletion is played here. GAMES then has neither imported
  // nor own entries, so the next import drops it.
  launchr::EntryOf(games, 1) = launchr::BlankMenuEntry();
  ASSERT_TRUE(launchr::WriteMenuRecord(launchr::EntryOf(main, 1).SubMenu, games));
  Import({});
  main = Record(1);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(main, 1).Description), "MY TOOLS");
  EXPECT_EQ(launchr::EntryOf(main, 2).Kind, launchr::kEntryUnused);
  EXPECT_EQ(Record(9).ParentMenu, 1);
  // The back link was 2 while GAMES stood in slot 1. It must follow the entry's move, although
  // record 9 itself stays where it is.
  EXPECT_EQ(Record(9).ParentEntry, 1);
  EXPECT_EQ(launchr::FixedText(Record(9).Title), "MY TOOLS");
}

TEST_F(MenuTreeImport, AMoreLinkBackToAnAncestorEndsTheWalk) {
  Import(Games(120));
  // A damaged file: the MORE menu's MORE-marked entry leads back to GAMES.
  const int more_record = launchr::EntryOf(Record(2), 100).SubMenu;
  MenuRecord more = Record(more_record);
  // The whole entry is copied so that the false link also carries the MORE mark and counts as the
  // import's own. Slot 22 is the first free one after the 21 games.
  launchr::EntryOf(more, 22) = launchr::EntryOf(Record(2), 100);
  launchr::EntryOf(more, 22).SubMenu = 2;
  ASSERT_TRUE(launchr::WriteMenuRecord(more_record, more));
  const PreviousImport previous = ReadPreviousImport();
  // GAMES and MORE are each collected once; without a check for visited records the walk would
  // circle between them for ever.
  EXPECT_EQ(previous.records, (std::set<int>{2, more_record}));
  Import(Games(5));
  // Finding GAME 005 in slot 5 also shows that the looping link was not kept as an owner's entry,
  // which would have pushed the games down.
  EXPECT_EQ(launchr::FixedText(
                launchr::EntryOf(Record(launchr::EntryOf(Record(1), 1).SubMenu), 5).Description),
            "GAME 005");
}

}  // namespace
}  // namespace lnrmenu
