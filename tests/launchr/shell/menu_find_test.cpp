// Finding entries from the main menu: folding and matching one field, the index over a small
// tree with a loop, damaged links and a protected sub-menu, the ranking of typed texts, and the
// find line driven by keys and the mouse through the main menu's wait.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_find.h"
#include "launchr/data/menu_index.h"
#include "launchr/data/menu_match.h"
#include "launchr/data/settings_file.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/install_data.h"
#include "launchr/launchr_fixture.h"
#include "launchr/main_menu_fixture.h"
#include "launchr/pc_waits.h"
#include "launchr/shell/find_line.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/menu_wait.h"
#include "launchr/shell/mouse.h"
#include "platform/bios/scan_codes.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace launchr_test {
namespace {

using launchr::MatchKind;

TEST(MenuMatch, FoldingTable) {
  struct Case {
    uint8_t c;
    uint8_t folded;
  };
  const Case cases[] = {
      {'A', 'a'},  {'z', 'z'},  {'7', '7'},   {'.', '.'},   {0x80, 'c'},  {0x87, 'c'},  {0x90, 'e'},
      {0x82, 'e'}, {0x8E, 'a'}, {0x84, 'a'},  {0x92, 0x91}, {0x91, 0x91}, {0x99, 'o'},  {0x9A, 'u'},
      {0xA5, 'n'}, {0xA4, 'n'}, {0x9C, 0x9C}, {0xE1, 0xE1}, {0xB3, 0xB3}, {0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launchr::FoldCharacter(c.c), c.folded) << int{c.c};
  }
  EXPECT_TRUE(launchr::IsWordCharacter(0x9A));
  EXPECT_TRUE(launchr::IsWordCharacter(0xE1));
  EXPECT_FALSE(launchr::IsWordCharacter(0x9C));  // the pound sign
  EXPECT_FALSE(launchr::IsWordCharacter('-'));
  EXPECT_EQ(launchr::FoldText("M\x9ALLER & CO."), "muller & co.");
}

TEST(MenuMatch, OneFieldTable) {
  struct Case {
    const char* field;
    const char* typed;
    MatchKind kind;
    int span;
  };
  const Case cases[] = {
      {.field = "print run", .typed = "print", .kind = MatchKind::kWordPrefix, .span = 0},
      {.field = "print run", .typed = "run", .kind = MatchKind::kWordPrefix, .span = 0},
      {.field = "print run", .typed = "print r", .kind = MatchKind::kWordPrefix, .span = 0},
      {.field = "reprint", .typed = "print", .kind = MatchKind::kSubstring, .span = 0},
      // any sign starts a word
      {.field = "re-print", .typed = "print", .kind = MatchKind::kWordPrefix, .span = 0},
      {.field = "reprint print", .typed = "print", .kind = MatchKind::kWordPrefix, .span = 0},
      {.field = "print run", .typed = "prn", .kind = MatchKind::kInOrder, .span = 4},
      // The shortest stretch counts, not the first one found.
      {.field = "sprint setup", .typed = "sup", .kind = MatchKind::kInOrder, .span = 5},
      {.field = "print run", .typed = "p r", .kind = MatchKind::kInOrder, .span = 2},
      {.field = "print run", .typed = "nirp", .kind = MatchKind::kNone, .span = 0},
      {.field = "print run", .typed = "printer", .kind = MatchKind::kNone, .span = 0},
      {.field = "print run", .typed = "", .kind = MatchKind::kNone, .span = 0},
      {.field = "", .typed = "p", .kind = MatchKind::kNone, .span = 0},
  };
  for (const Case& c : cases) {
    const launchr::MatchRecord m = launchr::MatchField(c.field, c.typed);
    EXPECT_EQ(m.kind, c.kind) << c.field << " / " << c.typed;
    EXPECT_EQ(m.span, c.span) << c.field << " / " << c.typed;
  }
}

// The tree of the tests (record: entries):
//   1 MAIN MENU: ACCOUNTS > 2, FACTS, PRINTERS > 4, SECRET > 5 (password), LOOP > 6,
//                BAD LINK > 950, FREE LINK > 7, ACTS (LAW.EXE), PALLETS, CAFÉ, a blank row,
//                a description of unknown kind
//   2 ACCOUNTS: INVOICES > 3, PAYROLL (PAY.EXE)
//   3 INVOICES: PRINT RUN (PRTRUN.EXE /Q), REPRINT (REPRINT.EXE)
//   4 PRINTERS: SPRINT SETUP (SETUP.EXE), PLOTTER (PLOT.EXE)
//   5 SECRET:   PRINT SALARIES (SAL.EXE)
//   6 LOOP:     BACK TO MAIN > 1, AGAIN > 6, LOOP ONLY (LOOP.EXE), SECOND WAY > 3
//   7 a free record (blank title) that still holds GHOST
class MenuFindTest : public MainMenuFixture {
 protected:
  struct EntrySpec {
    const char* description;
    char kind;
    int sub_menu;
    const char* command;
    const char* password;
  };
  void SetUp() override {
    MainMenuFixture::SetUp();
    Write(1, "MAIN MENU", 0, 0,
          {{"ACCOUNTS", 'S', 2, "", ""},
           {"FACTS", 'C', 0, "", ""},
           {"PRINTERS", 'S', 4, "", ""},
           {"SECRET", 'S', 5, "", "KEY"},
           {"LOOP", 'S', 6, "", ""},
           {"BAD LINK", 'S', 950, "", ""},
           {"FREE LINK", 'S', 7, "", ""},
           {"ACTS", 'P', 0, "LAW.EXE", ""},
           {"PALLETS", 'C', 0, "", ""},
           {"CAF\x90", 'C', 0, "", ""},
           {"", ' ', 0, "", ""},
           {"ODD KIND", 'Q', 0, "", ""}});
    Write(2, "ACCOUNTS", 1, 1, {{"INVOICES", 'S', 3, "", ""}, {"PAYROLL", 'P', 0, "PAY.EXE", ""}});
    Write(3, "INVOICES", 2, 1,
          {{"PRINT RUN", 'P', 0, "PRTRUN.EXE /Q", ""}, {"REPRINT", 'P', 0, "REPRINT.EXE", ""}});
    Write(4, "PRINTERS", 1, 3,
          {{"SPRINT SETUP", 'P', 0, "SETUP.EXE", ""}, {"PLOTTER", 'P', 0, "PLOT.EXE", ""}});
    Write(5, "SECRET", 1, 4, {{"PRINT SALARIES", 'P', 0, "SAL.EXE", ""}});
    Write(6, "LOOP", 1, 5,
          {{"BACK TO MAIN", 'S', 1, "", ""},
           {"AGAIN", 'S', 6, "", ""},
           {"LOOP ONLY", 'P', 0, "LOOP.EXE", ""},
           {"SECOND WAY", 'S', 3, "", ""}});
    Write(7, "", 0, 0, {{"GHOST", 'P', 0, "GHOST.EXE", ""}});
  }
  void Write(int n, const char* title, int parent_menu, int parent_entry,
             const std::vector<EntrySpec>& entries) {
    launchr::MenuRecord record = launchr::BlankMenuRecord();
    launchr::PutFixedText(record.Title, 40, title);
    record.ParentMenu = static_cast<int16_t>(parent_menu);
    record.ParentEntry = static_cast<int16_t>(parent_entry);
    for (size_t i = 0; i < entries.size(); ++i) {
      launchr::MenuEntry& entry = launchr::EntryOf(record, static_cast<int>(i) + 1);
      launchr::PutFixedText(entry.Description, 40, entries[i].description);
      entry.Kind = entries[i].kind;
      entry.SubMenu = static_cast<int16_t>(entries[i].sub_menu);
      entry.Drive = 'C';
      launchr::PutFixedText(entry.Command, 50, entries[i].command);
      launchr::PutFixedText(entry.Password, 8, entries[i].password);
    }
    ASSERT_TRUE(launchr::WriteMenuRecord(n, record));
  }
  static std::vector<std::string> Found(const std::string& typed) {
    launchr::EnsureMenuIndex();
    std::vector<int32_t> ranked;
    launchr::FindMatches(typed, ranked);
    std::vector<std::string> paths;
    for (int32_t item : ranked) paths.push_back(launchr::IndexPath(item));
    return paths;
  }
};

TEST_F(MenuFindTest, IndexWalksEachRecordOnceAndNotBehindPasswordsOrBadLinks) {
  launchr::EnsureMenuIndex();
  std::vector<std::string> listed;
  for (int32_t i = 0; i < static_cast<int32_t>(launchr::MenuIndex.Items.size()); ++i) {
    const launchr::MenuIndexItem& item = launchr::MenuIndex.Items[static_cast<size_t>(i)];
    listed.push_back(std::to_string(item.Menu) + "/" + std::to_string(item.Entry) + " " +
                     std::string(launchr::IndexDescription(i)) + " [" +
                     std::string(launchr::IndexProgram(i)) + "] " + std::to_string(item.Depth));
  }
  const std::vector<std::string> expected = {
      "1/1 ACCOUNTS [] 0",
      "1/2 FACTS [] 0",
      "1/3 PRINTERS [] 0",
      "1/4 SECRET [] 0",
      "1/5 LOOP [] 0",
      "1/6 BAD LINK [] 0",
      "1/7 FREE LINK [] 0",
      "1/8 ACTS [LAW.EXE] 0",
      "1/9 PALLETS [] 0",
      "1/10 CAF\x90 [] 0",
      "2/1 INVOICES [] 1",
      "2/2 PAYROLL [PAY.EXE] 1",
      "4/1 SPRINT SETUP [SETUP.EXE] 1",
      "4/2 PLOTTER [PLOT.EXE] 1",
      "6/1 BACK TO MAIN [] 1",
      "6/2 AGAIN [] 1",
      "6/3 LOOP ONLY [LOOP.EXE] 1",
      "6/4 SECOND WAY [] 1",
      "3/1 PRINT RUN [PRTRUN.EXE] 2",
      "3/2 REPRINT [REPRINT.EXE] 2",
  };
  EXPECT_EQ(listed, expected);
  // Record 3 is reached first through ACCOUNTS > INVOICES; SECOND WAY is listed but not followed.
  EXPECT_EQ(launchr::IndexPath(18), "ACCOUNTS > INVOICES > PRINT RUN");
}

TEST_F(MenuFindTest, TypedTextToRankedMatches) {
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      // Word prefixes, then substrings, each by depth; nothing from behind SECRET's password.
      {"print",
       {"PRINTERS", "ACCOUNTS > INVOICES > PRINT RUN", "PRINTERS > SPRINT SETUP",
        "ACCOUNTS > INVOICES > REPRINT"}},
      // Prefix beats substring beats letters in order, whatever the menu order.
      {"acts", {"ACTS", "FACTS", "ACCOUNTS"}},
      // Among letters in order the shortest stretch first, even when deeper.
      {"plt", {"PRINTERS > PLOTTER", "PALLETS"}},
      // Program names count, without their parameters.
      {"law", {"ACTS"}},
      {"prtrun", {"ACCOUNTS > INVOICES > PRINT RUN"}},
      {"/q", {}},
      // Case and code page 437 accents do not matter.
      {"CAFE", {"CAF\x90"}},
      {"caf\x82", {"CAF\x90"}},
      // The loop lists each record once.
      {"loop", {"LOOP", "LOOP > LOOP ONLY"}},
      {"main", {"LOOP > BACK TO MAIN"}},
      // The protected sub-menu itself is listed; what it holds, free records and unknown kinds
      // are not.
      {"secret", {"SECRET"}},
      {"salar", {}},
      {"ghost", {}},
      {"odd", {}},
      {"bad", {"BAD LINK"}},
      {"  ", {}},
      {"", {}},
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.typed), c.found) << c.typed;
  }
}

TEST_F(MenuFindTest, RefiningAndBackspaceGiveWhatAFreshSearchGives) {
  const std::vector<std::string> typed = {"p", "pr", "pri", "pr", "pl",   "plt",
                                          "p", "",   "a",   "ac", "acts", "ac"};
  std::vector<std::vector<std::string>> refined;
  for (const std::string& t : typed) refined.push_back(Found(t));
  for (size_t k = 0; k < typed.size(); ++k) {
    launchr::DropMenuIndex();
    EXPECT_EQ(Found(typed[k]), refined[k]) << typed[k];
  }
  EXPECT_EQ(refined[5], (std::vector<std::string>{"PRINTERS > PLOTTER", "PALLETS"}));
}

// Typing on matches only where the text typed before stood; the ranking is the one each item
// matched afresh by MatchField gives, ties in index order.
TEST_F(MenuFindTest, RefinedRankingIsTheRankingOfEachItemMatchedAfresh) {
  const char* const typed[] = {"p",   "pr", "print r", "p r", "ac ts", "e",
                               "er",  "ll", "o p",     "in",  "in v",  "prtrun.exe",
                               "a a", "rn", "tr",      "s",   "se",    "cafe"};
  launchr::EnsureMenuIndex();
  for (const char* t : typed) {
    std::vector<int32_t> ranked;
    launchr::FindMatches(t, ranked);
    std::vector<std::pair<int, int32_t>> fresh;
    const auto count = static_cast<int32_t>(launchr::MenuIndex.Items.size());
    for (int32_t item = 0; item < count; ++item) {
      const int rank = launchr::MatchRank(launchr::MatchIndexItem(item, launchr::FoldText(t)));
      if (rank >= 0) fresh.emplace_back(rank, item);
    }
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> expected;
    for (const auto& [rank, item] : fresh) expected.push_back(item);
    EXPECT_EQ(ranked, expected) << t;
  }
}

TEST_F(MenuFindTest, IndexIsBuiltAgainAfterTheFileChanged) {
  EXPECT_EQ(Found("zebra"), std::vector<std::string>{});
  Write(4, "PRINTERS", 1, 3, {{"ZEBRA PRINTER", 'P', 0, "Z.EXE", ""}});
  EXPECT_EQ(Found("zebra"), std::vector<std::string>{"PRINTERS > ZEBRA PRINTER"});

  // Another workstation renames the entry in place: the length stays, the time of the change moves.
  const std::filesystem::path file = HostFile("launchr.CF1");
  const auto before = std::filesystem::last_write_time(file);
  {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(3 * 18527 + 44);
    out.write("OKAPI PRINTER", 13);
  }
  // Within the same two seconds DOS cannot tell: the index found that before stays.
  std::filesystem::last_write_time(file, before);
  EXPECT_EQ(Found("okapi"), std::vector<std::string>{});
  std::filesystem::last_write_time(file, before + std::chrono::seconds(10));
  EXPECT_EQ(Found("okapi"), std::vector<std::string>{"PRINTERS > OKAPI PRINTER"});
  EXPECT_EQ(Found("zebra"), std::vector<std::string>{});
}

TEST(FindLinePath, IsCutFromTheFront) {
  EXPECT_EQ(launchr::FitPath("A > B", 10), "A > B");
  EXPECT_EQ(launchr::FitPath("ACCOUNTS > INVOICES > PRINT RUN", 20), "...OICES > PRINT RUN");
  EXPECT_EQ(launchr::FitPath("ACCOUNTS", 2), "TS");
}

// ---- the find line on the main menu ---------------------------------------------------------

constexpr uint8_t kDown = platform::kScanDown;
constexpr uint8_t kF10 = platform::kScanF10;

// The pixels of text rows 1 to 24, columns 17 to 64 in the four planes: the menu panel and a
// little around it, without the clock and calendar that the wait's ticks draw.
std::string PanelPixels() {
  constexpr int kBytesPerRow = 80;
  std::string bytes;
  for (int p = 0; p < 4; ++p) {
    const uint8_t* plane = platform::VideoPlane(p);
    for (int y = 40; y < 40 + 24 * 16; ++y) {
      bytes.append(reinterpret_cast<const char*>(plane + y * kBytesPerRow + 16), 48);
    }
  }
  return bytes;
}

class FindLineTest : public MenuFindTest {
 protected:
  void SetUp() override {
    MenuFindTest::SetUp();
    std::filesystem::copy_file(launchr::InstallDataFile("password.scr"), dir_ / "password.scr");
    launchr::MouseAvailable = true;
    launchr::MouseReset();
    launchr::MouseLimits(1, 1, 25, 80);
    launchr::IdleSeconds = 0;
    Enter(1, 1);
  }
  static void Enter(int menu, int entry) {
    launchr::CurrentMenu = menu;
    launchr::CurrentEntry = entry;
    launchr::MenuPanel.FirstVisible = launchr::FirstVisibleFor(entry);
    launchr::ShowMenu();
  }
  // Waits until every key typed is taken and the panel shows `panel`.
  static bool KeysTakenAndPanelIs(const std::string& panel) {
    return platform::TestWaitFor(
        [&] { return platform::KeyboardWaiting() == 0 && PanelPixels() == panel; });
  }
};

TEST_F(FindLineTest, EnterOpensTheWayAndASecondEnterChoosesTheEntry) {
  EXPECT_FALSE(launchr::MenuIndex.Built);  // showing the menu built nothing
  platform::TestPushText("rep");
  platform::TestPushKey('\r', 28);
  platform::TestPushKey('\r', 28);
  EXPECT_EQ(launchr::WaitForChoice(), 2);
  EXPECT_EQ(launchr::CurrentMenu, 3);
  EXPECT_EQ(launchr::CurrentEntry, 2);
  EXPECT_FALSE(launchr::FindLine.Open);
  EXPECT_EQ(launchr::ScreenLevel, 0);
  // PREVIOUS MENU leads back the way the sub-menus were opened.
  EXPECT_EQ(launchr::MenuPanel.ParentMenu, 2);
}

TEST_F(FindLineTest, DownChoosesTheSecondMatchAndEscLeavesTheMenuAsItWas) {
  Enter(4, 2);
  const std::string before = PanelPixels();
  platform::TestPushText("print");
  platform::TestPushKey(27, 1);
  // F10 once the line has closed.
  helper_ = std::thread([&] {
    KeysTakenAndPanelIs(before);
    platform::TestPushKey(0, kF10);
  });
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);  // F10 on the menu, not the line
  EXPECT_EQ(PanelPixels(), before);
  EXPECT_EQ(launchr::CurrentMenu, 4);
  EXPECT_EQ(launchr::CurrentEntry, 2);
  helper_.join();

  // The second match is PRINT RUN; PRINTERS is not on its way, which starts at the main menu.
  platform::TestPushText("print");
  platform::TestPushKey(0, kDown);
  platform::TestPushKey('\r', 28);
  platform::TestPushKey('\r', 28);
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  EXPECT_EQ(launchr::CurrentMenu, 3);
}

TEST_F(FindLineTest, AFunctionKeyClosesTheLineAndActsOnTheMenu) {
  platform::TestPushText("acc");
  platform::TestPushKey(0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_FALSE(launchr::FindLine.Open);
  EXPECT_EQ(launchr::ScreenLevel, 0);
  // Ctrl+O shows the last program's screen, which the blank ends; the find line never sees it.
  platform::TestPushText("acc\x0f ");
  platform::TestPushKey(0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_EQ(launchr::FindLine.Typed, "acc");
  EXPECT_EQ(launchr::ScreenLevel, 0);
}

TEST_F(FindLineTest, AMenuFileChangedElsewhereClosesTheLineAndDropsTheIndex) {
  const std::string before = PanelPixels();
  platform::TestPushText("acc");
  // Once the line is open the PC is told of a change; F10 once the menu has closed the line for it.
  helper_ = std::thread([&] {
    platform::TestWaitFor(
        [&] { return platform::KeyboardWaiting() == 0 && PanelPixels() != before; });
    platform::Pc().machine.menu_changes.fetch_add(1);
    KeysTakenAndPanelIs(before);
    platform::TestPushKey(0, kF10);
  });
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_FALSE(launchr::MenuIndex.Built);
  EXPECT_FALSE(launchr::FindLine.Open);
  EXPECT_EQ(launchr::ScreenLevel, 0);
}

TEST_F(FindLineTest, AClickOnAMatchGoesThereAndOneOutsideCloses) {
  // "print": PRINTERS on row 8, PRINT RUN on row 9.
  platform::TestPushText("print");
  platform::TestSetMouse(CellX(30), CellY(9), 1);
  KeyOnceTheMouseIsRead(kLeftButton, '\r', 28);
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  EXPECT_EQ(launchr::CurrentMenu, 3);
  helper_.join();

  Enter(1, 3);
  const std::string before = PanelPixels();
  launchr::MenuWait.LeftButtonHeld = false;
  platform::TestPushText("print");
  platform::TestSetMouse(CellX(5), CellY(22), 1);
  KeyOnceTheMouseIsRead(kLeftButton, 0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_EQ(PanelPixels(), before);
  EXPECT_EQ(launchr::CurrentMenu, 1);
}

TEST_F(FindLineTest, PasswordsOnTheWayAreAskedAndARefusalStopsThere) {
  launchr::PutFixedText(launchr::Settings.RunPassword, 8, "RUN");
  // Refused at ACCOUNTS: the bar stays on it in the main menu.
  platform::TestPushText("payroll\r");
  platform::TestPushText("NO\r");
  platform::TestPushKey(0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_EQ(launchr::CurrentMenu, 1);
  EXPECT_EQ(launchr::CurrentEntry, 1);
  // Given at ACCOUNTS, and no further prompt until the entry is chosen.
  platform::TestPushText("payroll\r");
  platform::TestPushText("RUN\r");
  platform::TestPushKey(0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_EQ(launchr::CurrentMenu, 2);
  EXPECT_EQ(launchr::CurrentEntry, 2);
  // From ACCOUNTS, on the way to REPRINT, only INVOICES asks.
  platform::TestPushText("reprint\r");
  platform::TestPushText("RUN\r");
  platform::TestPushKey(0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  EXPECT_EQ(launchr::CurrentMenu, 3);
  EXPECT_EQ(launchr::CurrentEntry, 2);
}

TEST_F(FindLineTest, AWayTheFileNoLongerHoldsIsNotFollowed) {
  launchr::EnsureMenuIndex();
  const int32_t print_run = 18;
  ASSERT_EQ(launchr::IndexPath(print_run), "ACCOUNTS > INVOICES > PRINT RUN");
  // Another workstation turns ACCOUNTS into a program entry, the file's length unchanged.
  launchr::MenuRecord main;
  ASSERT_TRUE(launchr::ReadMenuRecord(1, main));
  launchr::EntryOf(main, 1).Kind = launchr::kEntryProgram;
  ASSERT_TRUE(launchr::WriteMenuRecord(1, main));
  launchr::MenuIndex.FileChanges = launchr::MenuFileChangeCount();  // this run did not write it
  Enter(4, 1);
  EXPECT_FALSE(launchr::GoToIndexedEntry(print_run));
  EXPECT_EQ(launchr::CurrentMenu, 1);
  EXPECT_EQ(launchr::CurrentEntry, 1);
  EXPECT_FALSE(launchr::MenuIndex.Built);
}

}  // namespace
}  // namespace launchr_test
