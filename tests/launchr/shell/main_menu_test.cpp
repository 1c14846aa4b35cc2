// The main menu: the display copy, the title caption, paging, scrolling the bar, the clicks table,
// and the wait loop driven by keys and the mouse.
#include "launchr/shell/main_menu.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/raster.h"
#include "launchr/launchr_fixture.h"
#include "launchr/main_menu_fixture.h"
#include "launchr/pc_waits.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/menu_checks.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/menu_wait.h"
#include "launchr/shell/mouse.h"
#include "launchr/shell/startup.h"
#include "platform/bios/scan_codes.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/dos/file.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace launchr_test {
namespace {

using launchr::CurrentEntry;
using launchr::CurrentMenu;
using launchr::MenuPanel;

constexpr int kPaper = 12;

// A record titled `title` whose first `used` entries are program entries "ENTRY n".
launchr::MenuRecord RecordWith(const std::string& title, int used, int parent_menu = 0,
                               int parent_entry = 0) {
  launchr::MenuRecord record = launchr::BlankMenuRecord();
  launchr::PutFixedText(record.Title, 40, title);
  record.ParentMenu = static_cast<int16_t>(parent_menu);
  record.ParentEntry = static_cast<int16_t>(parent_entry);
  for (int i = 1; i <= used; ++i) {
    launchr::MenuEntry& entry = launchr::EntryOf(record, i);
    launchr::PutFixedText(entry.Description, 40, "ENTRY " + std::to_string(i));
    entry.Kind = launchr::kEntryProgram;
  }
  return record;
}

std::string Planes() {
  std::string bytes;
  for (int p = 0; p < 4; ++p) {
    bytes.append(reinterpret_cast<const char*>(platform::VideoPlane(p)), platform::kPlaneBytes);
  }
  return bytes;
}

class MainMenuTest : public MainMenuFixture {
 protected:
  void Write(int n, const launchr::MenuRecord& record) {
    ASSERT_TRUE(launchr::WriteMenuRecord(n, record));
  }
  // Shows menu `menu` as entered with `entry` highlighted.
  static void Enter(int menu, int entry) {
    CurrentMenu = menu;
    CurrentEntry = entry;
    MenuPanel.FirstVisible = launchr::FirstVisibleFor(entry);
    launchr::ShowMenu();
  }
  // The screen as a fresh draw of the panel and the bar shows it.
  static std::string FreshPanel() {
    const std::string before = Planes();
    launchr::DrawMenuPanel();
    launchr::HighlightEntry();
    std::string fresh = Planes();
    for (int p = 0; p < 4; ++p) {
      std::memcpy(platform::VideoPlane(p), before.data() + p * platform::kPlaneBytes,
                  platform::kPlaneBytes);
    }
    return fresh;
  }
  static std::string Description(int entry) {
    return launchr::RawFixedText(launchr::EntryOf(launchr::CurrentMenuRecord, entry).Description,
                                 40);
  }
};

TEST_F(MainMenuTest, ResetLaunchrForgetsAPendingClickAndHeldButtons) {
  launchr::MenuWait.PendingKey = launchr::ExtendedKey(launchr::kScanF1);
  launchr::MenuWait.LeftButtonHeld = true;
  launchr::MenuWait.RightButtonHeld = true;
  launchr::Clock.AlarmRinging = 1;
  launchr::ResetLaunchr();
  EXPECT_TRUE(launchr::MenuWait.PendingKey.empty());
  EXPECT_FALSE(launchr::MenuWait.LeftButtonHeld);
  EXPECT_FALSE(launchr::MenuWait.RightButtonHeld);
  EXPECT_EQ(launchr::Clock.AlarmRinging, 0);
}

// The panel keeps the entry on its first row while the bar's entry stays within its ten rows, so a
// panel left scrolled by one test would show the next test's entry on another row.
TEST_F(MainMenuTest, ResetLaunchrForgetsWhereThePanelWasScrolled) {
  Write(1, RecordWith("MAIN MENU", 30));
  Enter(1, 25);
  const std::string entered = Planes();  // as the menu shows entry 25 when it opens on it
  Enter(1, 30);                          // scrolled to the end: entries 21 to 30
  launchr::ResetLaunchr();
  CurrentEntry = 25;
  launchr::ShowMenu();
  EXPECT_TRUE(Planes() == entered) << "entry 25 on the row it has when the menu opens on it";
}

TEST_F(MainMenuTest, DisplayCopyAppendsTheWayOutAndCentresDescriptions) {
  launchr::MenuRecord main = RecordWith("MAIN MENU", 3);
  launchr::PutFixedText(launchr::EntryOf(main, 2).Description, 40, "");  // a blank row stays
  Write(1, main);
  Write(2, RecordWith("SUB", 3, 1, 2));
  Write(3, RecordWith("FULL", 100, 2, 1));
  Write(4, RecordWith("EMPTY", 0, 1, 1));
  struct Case {
    int menu, entry_count;
    const char* appended;
    char kind;
  };
  const Case cases[] = {
      {.menu = 1, .entry_count = 4, .appended = "EXIT TO DOS", .kind = launchr::kEntryExitToDos},
      {.menu = 2,
       .entry_count = 4,
       .appended = "PREVIOUS MENU",
       .kind = launchr::kEntryPreviousMenu},
      {.menu = 3,
       .entry_count = 101,
       .appended = "PREVIOUS MENU",
       .kind = launchr::kEntryPreviousMenu},
      {.menu = 4,
       .entry_count = 1,
       .appended = "PREVIOUS MENU",
       .kind = launchr::kEntryPreviousMenu},
  };
  for (const Case& c : cases) {
    Enter(c.menu, 1);
    EXPECT_EQ(MenuPanel.EntryCount, c.entry_count) << c.menu;
    const launchr::MenuEntry& last =
        launchr::EntryOf(launchr::CurrentMenuRecord, MenuPanel.EntryCount);
    EXPECT_EQ(Description(MenuPanel.EntryCount), launchr::CentreDescription(c.appended)) << c.menu;
    EXPECT_EQ(last.Kind, c.kind) << c.menu;
  }
  Enter(1, 1);
  EXPECT_EQ(Description(1), std::string(16, ' ') + "ENTRY 1" + std::string(17, ' '));
  EXPECT_EQ(Description(2), std::string(40, ' '));
  EXPECT_EQ(launchr::MenuPanel.ParentMenu, 0);
  Enter(2, 1);
  EXPECT_EQ(launchr::MenuPanel.ParentMenu, 1);
  EXPECT_EQ(launchr::MenuPanel.ParentEntry, 2);
  EXPECT_EQ(launchr::MenuPanel.Title, "SUB");
}

TEST_F(MainMenuTest, DescriptionsAreCentredInFortyCharacters) {
  struct Case {
    std::string text;
    size_t leading;
  };
  const Case cases[] = {
      {"", 20},
      {"A", 19},
      {"AB   ", 19},
      {"EXIT TO DOS", 14},
      {std::string(39, 'x'), 0},
      {std::string(40, 'x'), 0},
      {"  LEFT", 17},
  };
  for (const Case& c : cases) {
    const std::string centred = launchr::CentreDescription(c.text);
    ASSERT_EQ(centred.size(), 40u) << c.text;
    const std::string trimmed = launchr::TrimTrailingBlanks(c.text);
    EXPECT_EQ(centred, (std::string(c.leading, ' ') + trimmed).append(40, ' ').substr(0, 40))
        << "[" << c.text << "]";
  }
}

TEST_F(MainMenuTest, TitleCaptionIsCentredOrCutToFortyFive) {
  struct Case {
    std::string company, title, line1, line2;
  };
  const std::string x46(46, 'C');
  const std::string t23(23, 'T');
  const std::string t24(24, 'T');
  auto spaced = [](const std::string& t) {
    std::string s;
    for (char c : t) s += std::string(1, c) + " ";
    return s;
  };
  const Case cases[] = {
      {.company = "ACME LTD",
       .title = "MAIN MENU",
       .line1 = std::string(18, ' ') + "ACME LTD" + std::string(19, ' '),
       .line2 = std::string(14, ' ') + "M A I N   M E N U" + std::string(14, ' ')},
      {.company = "", .title = "", .line1 = std::string(45, ' '), .line2 = std::string(45, ' ')},
      {.company = x46 + "DD  ",
       .title = t23,
       .line1 = x46.substr(0, 45),
       .line2 = spaced(t23).substr(0, 45)},
      {.company = std::string(45, 'C'),
       .title = t24,
       .line1 = std::string(45, 'C'),
       .line2 = spaced(t24).substr(0, 45)},
      {.company = std::string(44, 'C'),
       .title = "AB",
       .line1 = std::string(44, 'C') + " ",
       .line2 = std::string(21, ' ') + "A B" + std::string(21, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launchr::TitleCaption(c.company, c.title), c.line1 + "|" + c.line2)
        << c.company << " / " << c.title;
  }
}

TEST_F(MainMenuTest, PagingTable) {
  using launchr::ListKey;
  struct Case {
    ListKey key;
    int count, first, current;
    bool acts;
    int new_first, new_current;
  };
  const Case cases[] = {
      {.key = ListKey::kPageDown,
       .count = 25,
       .first = 1,
       .current = 2,
       .acts = true,
       .new_first = 11,
       .new_current = 20},
      {.key = ListKey::kPageDown,
       .count = 25,
       .first = 11,
       .current = 20,
       .acts = true,
       .new_first = 16,
       .new_current = 25},
      {.key = ListKey::kPageDown,
       .count = 25,
       .first = 16,
       .current = 25,
       .acts = false,
       .new_first = 16,
       .new_current = 25},
      {.key = ListKey::kPageUp,
       .count = 25,
       .first = 16,
       .current = 18,
       .acts = true,
       .new_first = 6,
       .new_current = 6},
      {.key = ListKey::kPageUp,
       .count = 25,
       .first = 6,
       .current = 6,
       .acts = true,
       .new_first = 1,
       .new_current = 1},
      {.key = ListKey::kPageUp,
       .count = 25,
       .first = 1,
       .current = 1,
       .acts = false,
       .new_first = 1,
       .new_current = 1},
      {.key = ListKey::kPageDown,
       .count = 4,
       .first = 1,
       .current = 2,
       .acts = true,
       .new_first = 1,
       .new_current = 4},
      {.key = ListKey::kPageDown,
       .count = 4,
       .first = 1,
       .current = 4,
       .acts = false,
       .new_first = 1,
       .new_current = 4},
      {.key = ListKey::kEnd,
       .count = 4,
       .first = 1,
       .current = 4,
       .acts = false,
       .new_first = 1,
       .new_current = 4},
      {.key = ListKey::kEnd,
       .count = 101,
       .first = 1,
       .current = 1,
       .acts = true,
       .new_first = 92,
       .new_current = 101},
      {.key = ListKey::kHome,
       .count = 101,
       .first = 92,
       .current = 95,
       .acts = true,
       .new_first = 1,
       .new_current = 1},
      {.key = ListKey::kHome,
       .count = 101,
       .first = 1,
       .current = 1,
       .acts = false,
       .new_first = 1,
       .new_current = 1},
      {.key = ListKey::kPageDown,
       .count = 101,
       .first = 81,
       .current = 85,
       .acts = true,
       .new_first = 91,
       .new_current = 100},
      {.key = ListKey::kPageDown,
       .count = 101,
       .first = 91,
       .current = 100,
       .acts = true,
       .new_first = 92,
       .new_current = 101},
      {.key = ListKey::kPageDown,
       .count = 15,
       .first = 1,
       .current = 1,
       .acts = true,
       .new_first = 6,
       .new_current = 15},
      {.key = ListKey::kPageUp,
       .count = 1,
       .first = 1,
       .current = 1,
       .acts = false,
       .new_first = 1,
       .new_current = 1},
  };
  for (const Case& c : cases) {
    const launchr::ListViewRecord view{.top = c.first,
                                       .row = c.current - c.first + 1,
                                       .count = c.count,
                                       .rows = launchr::kVisibleRows};
    const launchr::ListStepRecord step =
        launchr::StepListView(view, c.key, launchr::ListPaging::kMenu);
    EXPECT_EQ(step.change != launchr::ListChange::kNone, c.acts)
        << static_cast<int>(c.key) << " " << c.count << " " << c.first << " " << c.current;
    EXPECT_EQ(step.view.top, c.new_first) << static_cast<int>(c.key) << " " << c.current;
    EXPECT_EQ(launchr::ListCurrent(step.view), c.new_current)
        << static_cast<int>(c.key) << " " << c.current;
  }
  for (int entry : {1, 10}) EXPECT_EQ(launchr::FirstVisibleFor(entry), 1);
  EXPECT_EQ(launchr::FirstVisibleFor(11), 2);
  EXPECT_EQ(launchr::FirstVisibleFor(101), 92);
}

TEST_F(MainMenuTest, MovingTheBarScrollsLikeAFreshDrawAllTheWayDownAndUp) {
  Write(1, RecordWith("MAIN MENU", 24));  // 25 entries with EXIT TO DOS
  launchr::FillRectangle(0, 0, 639, 479, kPaper);
  Enter(1, 1);
  for (int step = 1; step <= 26; ++step) {
    launchr::MoveEntry(+1);
    ASSERT_EQ(CurrentEntry, std::min(step + 1, 25));
    ASSERT_EQ(Planes(), FreshPanel()) << "down to entry " << CurrentEntry;
    if (CurrentEntry == 11) {
      EXPECT_EQ(MenuPanel.FirstVisible, 2);
    }
  }
  EXPECT_EQ(MenuPanel.FirstVisible, 16);
  for (int step = 1; step <= 26; ++step) {
    launchr::MoveEntry(-1);
    ASSERT_EQ(Planes(), FreshPanel()) << "up to entry " << CurrentEntry;
  }
  EXPECT_EQ(CurrentEntry, 1);
  EXPECT_EQ(MenuPanel.FirstVisible, 1);
}

TEST_F(MainMenuTest, HundredEntriesOfferTheWayOutAsEntry101) {
  Write(1, RecordWith("MAIN MENU", 100));
  Enter(1, 101);
  EXPECT_EQ(MenuPanel.EntryCount, 101);
  EXPECT_EQ(MenuPanel.FirstVisible, 92);
  launchr::MoveEntry(+1);
  EXPECT_EQ(CurrentEntry, 101);
  launchr::MoveEntry(-1);
  EXPECT_EQ(CurrentEntry, 100);
  EXPECT_EQ(Planes(), FreshPanel());
  launchr::PageMenu(launchr::ListKey::kHome);
  EXPECT_EQ(CurrentEntry, 1);
  launchr::PageMenu(launchr::ListKey::kEnd);
  EXPECT_EQ(CurrentEntry, 101);
  EXPECT_EQ(MenuPanel.FirstVisible, 92);
}

TEST_F(MainMenuTest, PositionThatDoesNotExistIsClampedIntoThePanel) {
  Write(1, RecordWith("MAIN MENU", 3));
  launchr::FillRectangle(0, 0, 639, 479, kPaper);
  ASSERT_EQ(platform::ReadPixel(0, 0), kPaper);
  CurrentMenu = 1;
  CurrentEntry = 60;
  MenuPanel.FirstVisible = launchr::FirstVisibleFor(60);
  launchr::ShowMenu();
  EXPECT_EQ(CurrentEntry, 4);
  EXPECT_EQ(MenuPanel.FirstVisible, 1);
  // Nothing is drawn outside the panel, its caption and the bar (but the origin pixel, which the
  // text routines always plot).
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in_panel = x >= 140 && x <= (y < 100 ? 520 : 495) && y >= 40 && y <= 421;
      if ((x == 0 && y == 0) || in_panel) continue;
      ASSERT_EQ(platform::ReadPixel(x, y), kPaper) << x << "," << y;
    }
  }
}

TEST_F(MainMenuTest, SettingColoursAreUsedThroughTheirLowFourBits) {
  Write(1, RecordWith("MAIN MENU", 1));
  struct Case {
    int16_t back;
    int expected;
  };
  const Case cases[] = {{0x2020, 0}, {0x2025, 5}, {-1, 15}, {9, 9}};
  for (const Case& c : cases) {
    launchr::Settings.BackColour = c.back;
    Enter(1, 1);
    EXPECT_EQ(platform::ReadPixel(146, 418), c.expected) << c.back;
    EXPECT_EQ(platform::ReadPixel(489, 300), c.expected) << c.back;
  }
}

TEST_F(MainMenuTest, ClicksTable) {
  using launchr::ClickKind;
  struct Case {
    int row, column;
    bool key_bar;
    int first_visible;
    ClickKind kind;
    std::string key;
    int entry;
  };
  const std::string pg_up = launchr::ExtendedKey(73);
  const std::string pg_dn = launchr::ExtendedKey(81);
  const Case cases[] = {
      {.row = 1,
       .column = 65,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kTimeScreen,
       .key = "",
       .entry = 0},
      {.row = 7,
       .column = 80,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kTimeScreen,
       .key = "",
       .entry = 0},
      {.row = 7,
       .column = 16,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kDateScreen,
       .key = "",
       .entry = 0},
      {.row = 1,
       .column = 1,
       .key_bar = false,
       .first_visible = 1,
       .kind = ClickKind::kDateScreen,
       .key = "",
       .entry = 0},
      {.row = 9,
       .column = 5,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = launchr::ExtendedKey(59),
       .entry = 0},
      {.row = 12,
       .column = 18,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = launchr::ExtendedKey(60),
       .entry = 0},
      {.row = 15,
       .column = 1,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = launchr::ExtendedKey(61),
       .entry = 0},
      {.row = 18,
       .column = 2,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = launchr::ExtendedKey(62),
       .entry = 0},
      {.row = 21,
       .column = 2,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = launchr::ExtendedKey(66),
       .entry = 0},
      {.row = 24,
       .column = 2,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = launchr::ExtendedKey(68),
       .entry = 0},
      {.row = 9,
       .column = 5,
       .key_bar = false,
       .first_visible = 1,
       .kind = ClickKind::kNothing,
       .key = "",
       .entry = 0},
      {.row = 10,
       .column = 5,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kNothing,
       .key = "",
       .entry = 0},
      {.row = 9,
       .column = 19,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kNothing,
       .key = "",
       .entry = 0},
      {.row = 2,
       .column = 21,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = pg_up,
       .entry = 0},
      {.row = 3,
       .column = 64,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = pg_up,
       .entry = 0},
      {.row = 24,
       .column = 21,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = pg_dn,
       .entry = 0},
      {.row = 25,
       .column = 70,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kKey,
       .key = pg_dn,
       .entry = 0},
      {.row = 4,
       .column = 30,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kNothing,
       .key = "",
       .entry = 0},
      {.row = 5,
       .column = 21,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kChoose,
       .key = "",
       .entry = 1},
      {.row = 7,
       .column = 30,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kChoose,
       .key = "",
       .entry = 2},
      {.row = 23,
       .column = 60,
       .key_bar = true,
       .first_visible = 11,
       .kind = ClickKind::kChoose,
       .key = "",
       .entry = 20},
      {.row = 9,
       .column = 70,
       .key_bar = true,
       .first_visible = 3,
       .kind = ClickKind::kChoose,
       .key = "",
       .entry = 5},
      {.row = 8,
       .column = 30,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kNothing,
       .key = "",
       .entry = 0},
      {.row = 5,
       .column = 20,
       .key_bar = true,
       .first_visible = 1,
       .kind = ClickKind::kNothing,
       .key = "",
       .entry = 0},
  };
  for (const Case& c : cases) {
    const launchr::ClickAction action =
        launchr::ClickActionAt(c.row, c.column, c.key_bar, c.first_visible);
    EXPECT_EQ(action.kind, c.kind) << c.row << "," << c.column;
    EXPECT_EQ(action.key, c.key) << c.row << "," << c.column;
    EXPECT_EQ(action.entry, c.entry) << c.row << "," << c.column;
  }
}

TEST_F(MainMenuTest, SaverKeysAreCtrlAltAndAShift) {
  struct Case {
    unsigned shift;
    bool held;
  };
  const Case cases[] = {{0x0E, true},  {0x0D, true},  {0x0F, true}, {0x0C, false}, {0x06, false},
                        {0x0A, false}, {0x00, false}, {0xFE, true}, {0xF3, false}};
  for (const Case& c : cases) EXPECT_EQ(launchr::SaverKeysHeld(c.shift), c.held) << c.shift;
}

TEST_F(MainMenuTest, EntryPasswordPairTable) {
  struct Case {
    const char *run, *entry;
    bool prompt;
    const char *first, *second;
  };
  const Case cases[] = {
      {.run = "        ", .entry = "        ", .prompt = false, .first = "", .second = ""},
      {.run = "RUN     ",
       .entry = "        ",
       .prompt = true,
       .first = "RUN     ",
       .second = "RUN     "},
      {.run = "        ",
       .entry = "ENTRY   ",
       .prompt = true,
       .first = "ENTRY   ",
       .second = "ENTRY   "},
      {.run = "RUN     ",
       .entry = "ENTRY   ",
       .prompt = true,
       .first = "RUN     ",
       .second = "ENTRY   "},
  };
  for (const Case& c : cases) {
    const launchr::PasswordPair pair = launchr::EntryPasswordPair(c.run, c.entry);
    EXPECT_EQ(pair.prompt, c.prompt) << c.run << "/" << c.entry;
    EXPECT_EQ(pair.first, c.first) << c.run << "/" << c.entry;
    EXPECT_EQ(pair.second, c.second) << c.run << "/" << c.entry;
  }
}

TEST_F(MainMenuTest, HelpIsShownOnlyWithTheFlagAndSomeLines) {
  launchr::MenuRecord main = RecordWith("MAIN MENU", 3);
  launchr::EntryOf(main, 1).HasHelp = launchr::kFlagSet;
  launchr::EntryOf(main, 3).HasHelp = launchr::kFlagSet;
  Write(1, main);
  ASSERT_TRUE(launchr::WriteHelpLines(1, 1, {"HELP OF ONE"}));
  ASSERT_TRUE(launchr::WriteHelpLines(1, 2, {"HELP OF TWO"}));
  struct Case {
    int entry;
    bool shown;
  };
  // Entry 2 has lines but no flag; entry 3 the flag but no lines.
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
    Enter(1, c.entry);
    platform::KeyboardDiscard();
    platform::TestPushText(" ");  // a shown box waits for a key and takes it
    launchr::ShowEntryHelp();
    EXPECT_EQ(platform::KeyboardWaiting(), c.shown ? 0 : 1) << c.entry;
  }
}

TEST_F(MainMenuTest, HelpLinesOfTheEntryGoIntoTheTemporaryFile) {
  ASSERT_TRUE(launchr::WriteHelpLines(2, 3, {"FIRST LINE", "SECOND LINE"}));
  ASSERT_TRUE(launchr::WriteHelpLines(2, 4, {"OTHER ENTRY"}));
  launchr::NodeNumber = "05";
  EXPECT_EQ(launchr::WriteTempHelp(2, 3), 2);
  const std::string pad1(78 - 10, ' ');
  const std::string pad2(78 - 11, ' ');
  EXPECT_EQ(ReadBytes("TMPHELP.05"), "FIRST LINE" + pad1 + "\r\nSECOND LINE" + pad2 + "\r\n");
  EXPECT_EQ(launchr::WriteTempHelp(7, 7), 0);
  EXPECT_EQ(ReadBytes("TMPHELP.05"), "");
}

// ---- the wait loop and the main loop --------------------------------------------------------

constexpr uint8_t kDown = platform::kScanDown;
constexpr uint8_t kF10 = platform::kScanF10;

class WaitTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    Write(1, RecordWith("MAIN MENU", 3));
    launchr::MenuRecord main = RecordWith("MAIN MENU", 3);
    launchr::EntryOf(main, 3).Kind = launchr::kEntrySubMenu;
    launchr::EntryOf(main, 3).SubMenu = 2;
    Write(1, main);
    Write(2, RecordWith("SUB", 12, 1, 3));
    launchr::MouseAvailable = true;
    launchr::MouseReset();
    launchr::MouseLimits(1, 1, 25, 80);
    launchr::Settings.ShowKeyBar = launchr::kFlagSet;
    launchr::IdleSeconds = 0;
    Enter(1, 1);
  }
  // Enter, once the menu has read the buttons held (and done with them what it does).
  void EnterOnceTheMouseIsRead(uint16_t held) { KeyOnceTheMouseIsRead(held, '\r', 28); }
};

TEST_F(WaitTest, KeysChooseMoveAndLeave) {
  platform::TestPushKey('\r', 28);
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  platform::TestPushKey(0, kDown);
  platform::TestPushKey(0, kDown);
  platform::TestPushKey(0, kDown);
  platform::TestPushKey(0, kDown);  // the bar does not wrap past EXIT TO DOS
  platform::TestPushKey('\r', 28);
  EXPECT_EQ(launchr::WaitForChoice(), 4);
  platform::TestPushKey(27, 1);  // Esc does nothing in the main menu
  platform::TestPushKey(0, kF10);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  Enter(2, 5);
  platform::TestPushKey(27, 1);
  EXPECT_EQ(launchr::WaitForChoice(), 13);  // PREVIOUS MENU
}

TEST_F(WaitTest, ClickOnARowChoosesItOnceAndDirectly) {
  platform::TestSetMouse(CellX(30), CellY(7), 1);
  EXPECT_EQ(launchr::WaitForChoice(), 2);
  EXPECT_EQ(CurrentEntry, 1);  // the bar did not move first
  // Still held: the next wait does not see a new click.
  EnterOnceTheMouseIsRead(kLeftButton);
  EXPECT_EQ(launchr::WaitForChoice(), 1);
}

TEST_F(WaitTest, KeyBarClickActsAsItsKeyAndOnlyWithTheBarShown) {
  platform::TestSetMouse(CellX(5), CellY(24), 1);
  EXPECT_EQ(launchr::WaitForChoice(), launchr::kLeaveChoice);
  platform::TestSetMouse(CellX(5), CellY(25), 0);
  launchr::Settings.ShowKeyBar = ' ';
  launchr::MenuWait.LeftButtonHeld = false;
  platform::TestSetMouse(CellX(5), CellY(24), 1);
  EnterOnceTheMouseIsRead(kLeftButton);
  EXPECT_EQ(launchr::WaitForChoice(), 1);
}

TEST_F(WaitTest, RightButtonGoesBackOnlyFromASubMenu) {
  platform::TestSetMouse(CellX(40), CellY(12), 2);
  EnterOnceTheMouseIsRead(kRightButton);
  EXPECT_EQ(launchr::WaitForChoice(), 1);  // the main menu ignores it
  helper_.join();
  Enter(2, 1);
  platform::TestSetMouse(CellX(40), CellY(12), 2);
  EXPECT_EQ(launchr::WaitForChoice(), 13);
}

TEST_F(WaitTest, ChoicesOpenSubMenusAndComeBackToTheEntryThatLedThere) {
  EXPECT_EQ(launchr::ActOnChoice(3), launchr::ChoiceOutcome::kStay);
  EXPECT_EQ(CurrentMenu, 2);
  EXPECT_EQ(CurrentEntry, 1);
  EXPECT_EQ(MenuPanel.EntryCount, 13);
  EXPECT_EQ(launchr::ActOnChoice(13), launchr::ChoiceOutcome::kStay);
  EXPECT_EQ(CurrentMenu, 1);
  EXPECT_EQ(CurrentEntry, 3);
  // A row after the way out, and a blank kind, do nothing.
  EXPECT_EQ(launchr::ActOnChoice(9), launchr::ChoiceOutcome::kStay);
  EXPECT_EQ(CurrentMenu, 1);
  EXPECT_EQ(launchr::ActOnChoice(4), launchr::ChoiceOutcome::kLeave);
  EXPECT_EQ(launchr::ActOnChoice(launchr::kLeaveChoice), launchr::ChoiceOutcome::kLeave);
}

TEST_F(WaitTest, SubMenuEnteredDeepComesBackScrolledToItsEntry) {
  launchr::MenuRecord main = RecordWith("MAIN MENU", 30);
  launchr::EntryOf(main, 25).Kind = launchr::kEntrySubMenu;
  launchr::EntryOf(main, 25).SubMenu = 2;
  Write(1, main);
  Write(2, RecordWith("SUB", 2, 1, 25));
  Enter(1, 25);
  EXPECT_EQ(MenuPanel.FirstVisible, 16);
  launchr::ActOnChoice(25);
  EXPECT_EQ(MenuPanel.FirstVisible, 1);
  launchr::ActOnChoice(3);
  EXPECT_EQ(CurrentMenu, 1);
  EXPECT_EQ(CurrentEntry, 25);
  EXPECT_EQ(MenuPanel.FirstVisible, 16);
}

TEST_F(WaitTest, MissingProgramStaysOnTheMenu) {
  platform::TestPushText(" ");  // closes the message box
  EXPECT_EQ(launchr::ActOnChoice(1), launchr::ChoiceOutcome::kStay);
  EXPECT_EQ(platform::KeyboardWaiting(), 0);
  EXPECT_EQ(CurrentMenu, 1);
}

// The saver writes the screen image "tempdim." + NodeNumber before it draws. The clock stands at
// 10:00:00 on 20 December 2026 with its face painted; a test moves it and sees the menu follow.
class SaverWaitTest : public WaitTest {
 protected:
  void SetUp() override {
    WaitTest::SetUp();
    platform::TestSetClock(2026, 12, 20, 10, 0, 0);
    launchr::DrawClockPanels();
  }
  bool SaverRan() const { return Exists("tempdim.01"); }
  // Waits until the wait has begun, so that its idle time counts from the clock's moment now: the
  // main menu reads a tap of the right button, which it ignores.
  static bool MenuWaits() { return MouseStatusAsked(kRightButton); }
  // Moves the clock to a moment of that day and waits until the menu has asked for the saver at
  // it. The menu's clock shows the moment first: the end of its second hand, which no other hand
  // or mark reaches, turns black where it points then, once the menu has read the moment (its pass
  // may have asked for the saver just before). Then it reads two taps of the right button: with
  // the clock standing no tick reads the mouse, so each is read as a pass begins, and the pass that
  // read the first has asked for the saver once the second is read.
  static bool MenuWaitsAt(int hour, int minute, int second) {
    platform::TestSetClock(2026, 12, 20, hour, minute, second);
    const launchr::ClockPoint end =
        launchr::ComputeClockHands(hour, minute, hour * 3600.0 + minute * 60.0 + second).second;
    constexpr int kBlackHand = 0;
    return platform::TestWaitFor(
               [end] { return platform::ReadPixel(end.x, end.y) == kBlackHand; }) &&
           MouseStatusAsked(kRightButton) && MouseStatusAsked(kRightButton);
  }
  // Once the saver is running (or after the safety limit), lets the keys go and ends the saver
  // with a key; once that key is taken, chooses the highlighted entry.
  void EndSaverThenEnter() const {
    const bool running = platform::TestWaitFor([this] { return SaverRan(); });
    platform::TestSetShiftState(0);
    if (running) {
      platform::TestPushText("x");
      platform::TestWaitFor([] { return platform::KeyboardWaiting() == 0; });
    }
    platform::TestPushKey('\r', 28);
  }
};

TEST_F(SaverWaitTest, CtrlAltShiftStartsTheSaverAtOnce) {
  platform::TestSetShiftState(0x0E);  // left Shift, Ctrl, Alt
  helper_ = std::thread([this] { EndSaverThenEnter(); });
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  EXPECT_TRUE(SaverRan());
}

TEST_F(SaverWaitTest, IdleTimeStartsTheSaverButNotWhileTheAlarmIsSet) {
  launchr::IdleSeconds = 60;
  // 59 idle seconds start nothing; after 61 the saver runs, and the test ends it with a key and
  // chooses.
  bool quiet_before = false;
  helper_ = std::thread([&] {
    quiet_before = MenuWaits() && MenuWaitsAt(10, 0, 59) && !SaverRan();
    platform::TestSetClock(2026, 12, 20, 10, 1, 1);
    EndSaverThenEnter();
  });
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  helper_.join();
  EXPECT_TRUE(quiet_before) << "no saver before the delay";
  EXPECT_TRUE(SaverRan());

  std::filesystem::remove(HostFile("tempdim.01"));
  launchr::Settings.AlarmOn = launchr::kFlagSet;
  platform::TestSetClock(2026, 12, 20, 10, 0, 0);
  bool quiet = false;
  helper_ = std::thread([&] {
    quiet = MenuWaits() && MenuWaitsAt(10, 5, 0);  // 300 idle seconds
    // Two keys: a saver started by mistake takes the first, the choice the second.
    platform::TestPushKey('\r', 28);
    platform::TestPushKey('\r', 28);
  });
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  helper_.join();
  EXPECT_TRUE(quiet);
  EXPECT_FALSE(SaverRan());
}

// Ctrl+O shows the text screen the last program left, with its cursor, until a key is pressed;
// then the menu is back as it was, and the key is not taken as a choice.
TEST_F(WaitTest, CtrlOShowsTheScreenTheLastProgramLeft) {
  const std::string left = "ls: cannot access 'X': No such file or directory";
  for (size_t i = 0; i < left.size(); ++i) {
    platform::Pc().video.text_cells[80 * 3 + i] = static_cast<uint16_t>(0x0700 | left[i]);
  }
  platform::Pc().video.cursor_row = 4;
  std::vector<uint8_t> menu(platform::VideoPlane(0),
                            platform::VideoPlane(0) + platform::kPlaneBytes);
  platform::TestPushKey(15, 24);  // Ctrl+O
  bool shown = false;
  bool same = false;
  constexpr int kBelowClock = 160 * platform::kPlaneBytesPerRow;
  std::string row;
  helper_ = std::thread([&] {
    const auto in_text = [] { return platform::GetVideoMode() == platform::VideoMode::kText; };
    shown = platform::TestWaitFor(in_text);
    row = TextRow(3);
    // Still there a moment later: the screen waits for its key. Nothing shows the waiting, so a
    // look of 50 ms catches a screen that leaves without its key.
    shown =
        shown && !platform::TestWaitFor([&] { return !in_text(); }, std::chrono::milliseconds(50));
    platform::TestPushKey('\r', 28);  // leaves the screen
    platform::TestWaitFor(
        [] { return platform::GetVideoMode() == platform::VideoMode::kGraphics; });
    // The menu below the clock and calendar (which tick on their own) is as it was.
    same =
        std::equal(menu.begin() + kBelowClock, menu.end(), platform::VideoPlane(0) + kBelowClock);
    platform::TestPushKey(0, kDown);
    platform::TestPushKey('\r', 28);
  });
  EXPECT_EQ(launchr::WaitForChoice(), 2);
  helper_.join();
  EXPECT_TRUE(shown);
  EXPECT_EQ(row.substr(0, left.size()), left);
  EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kGraphics);
  EXPECT_EQ(platform::Pc().video.cursor_row, 4);
  EXPECT_TRUE(same);
}

// A tool that changed the menu file tells the PC (lnrmenu import): the menu on the screen is read
// again while it waits, and a sub-menu that is gone gives way to the main menu.
TEST_F(WaitTest, AMenuChangedElsewhereIsShownAgain) {
  launchr::MenuRecord main = RecordWith("MAIN MENU", 3);
  launchr::EntryOf(main, 3).Kind = launchr::kEntrySubMenu;
  launchr::EntryOf(main, 3).SubMenu = 2;
  launchr::PutFixedText(launchr::EntryOf(main, 1).Description, 40, "IMPORTED PROGRAM");
  const auto shown = [] { return launchr::TrimBlanks(Description(1)) == "IMPORTED PROGRAM"; };
  // While the menu waits (it has taken F9, for which it has no use), the file changes and the PC is
  // told; Enter comes once it shows.
  const auto change_then_enter = [](auto change, auto done) {
    return std::thread([change, done] {
      platform::TestPushKey(0, platform::kScanF9);
      platform::TestWaitFor([] { return platform::KeyboardWaiting() == 0; });
      change();
      platform::Pc().machine.menu_changes.fetch_add(1);
      platform::TestWaitFor(done);
      platform::TestPushKey('\r', 28);
    });
  };
  helper_ = change_then_enter([&] { Write(1, main); }, shown);
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  helper_.join();
  EXPECT_TRUE(shown());
  EXPECT_EQ(FreshPanel(), Planes()) << "the panel shows the new record";

  // The sub-menu shown is freed, or its record holds another menu now: the main menu instead.
  for (const launchr::MenuRecord& now :
       {launchr::BlankMenuRecord(), RecordWith("GAMES", 4, 1, 3)}) {
    Write(2, RecordWith("SUB", 12, 1, 3));
    Enter(2, 5);
    helper_ = change_then_enter([&] { Write(2, now); }, [] { return launchr::CurrentMenu == 1; });
    EXPECT_EQ(launchr::WaitForChoice(), 1);
    helper_.join();
    EXPECT_EQ(launchr::CurrentMenu, 1);
    EXPECT_TRUE(shown());
  }
  // A sub-menu whose record holds the same menu stays, as read again.
  Write(2, RecordWith("SUB", 12, 1, 3));
  Enter(2, 5);
  helper_ = change_then_enter([&] { Write(2, RecordWith("SUB", 6, 1, 3)); },
                              [] { return launchr::MenuPanel.EntryCount == 7; });
  EXPECT_EQ(launchr::WaitForChoice(), 5);
  helper_.join();
  EXPECT_EQ(launchr::CurrentMenu, 2);
  EXPECT_EQ(launchr::MenuPanel.EntryCount, 7) << "six entries and PREVIOUS MENU";

  // The file replaced whole, as a tree applied from its text is put in place: the new file is read,
  // not the one this LAUNCHR opened.
  Enter(1, 1);
  launchr::PutFixedText(launchr::EntryOf(main, 1).Description, 40, "APPLIED PROGRAM");
  std::string bytes;
  ASSERT_TRUE(launchr::ReadMenuFileBytes(bytes));
  launchr::EncodeMenuRecord(main, reinterpret_cast<uint8_t*>(bytes.data()));
  helper_ = change_then_enter(
      [&] { ASSERT_TRUE(platform::DosWriteWholeFile(launchr::kMenuFileName, bytes)); },
      [] { return launchr::TrimBlanks(Description(1)) == "APPLIED PROGRAM"; });
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  helper_.join();
  EXPECT_EQ(launchr::TrimBlanks(Description(1)), "APPLIED PROGRAM");
}

// Time spent in a screen opened from the menu is not idle time: the wait counts again from the
// moment the screen returns.
TEST_F(SaverWaitTest, IdleTimeStartsAgainWhenAScreenReturns) {
  std::filesystem::copy_file(std::filesystem::path(LNR_SOURCE_TREE) / "install/data/chgtime.scr",
                             dir_ / "chgtime.scr");
  launchr::IdleSeconds = 60;
  bool quiet = false;
  helper_ = std::thread([&] {
    platform::TestPushKey(0x14, 20);  // Ctrl+T: the time screen
    platform::TestWaitFor([] { return platform::KeyboardWaiting() == 0; });
    platform::TestSetClock(2026, 12, 20, 10, 0, 50);  // 50 s in the screen, short of the delay
    platform::TestPushKey(27, 1);
    // Back on the menu at 10:00:50, then 59 s there: 109 s since Ctrl+T.
    quiet = MenuWaitsAt(10, 0, 50) && MenuWaitsAt(10, 1, 49);
    // Two keys: a saver started by mistake takes the first, the choice the second.
    platform::TestPushKey('\r', 28);
    platform::TestPushKey('\r', 28);
  });
  EXPECT_EQ(launchr::WaitForChoice(), 1);
  helper_.join();
  EXPECT_TRUE(quiet);
  EXPECT_FALSE(SaverRan());
}

}  // namespace
}  // namespace launchr_test
