/*
 * Checks how LAUNCHR starts, first step by step (temporary folder, command tail, menu position,
 * batch file, typed keys), then in whole runs of LaunchrMain. With an empty tail LAUNCHR writes
 * its batch file and types that file's name; with a tail such as 2 2 7 it goes to the menu and
 * entry given there. LaunchrMain blocks while it waits for a key, so a run that reaches the menu
 * needs two threads, one running LAUNCHR and one typing. The results are read from LAUNCHR's
 * globals, the files in the test folder and the text screen.
 */
#include "launchr/shell/startup.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "launchr/base/fixed_text.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/launchr_fixture.h"
#include "launchr/pc_waits.h"
#include "launchr/shell/launch_batch.h"
#include "platform/bios/console.h"
#include "platform/bios/scan_codes.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"
#include "platform/testing/test_waits.h"

namespace launchr_test {
namespace {

const std::string kStartForm = "@echo off\r\nlaunchr 1 %1 %2 %3\r\n";
const std::string kEndForm = "@echo off\r\nlaunchr   %1 %2 %3\r\n";

// A key with a scan code fails the test but is still added, so the comparison that follows shows
// the whole text.
std::string KeysAsText(const std::vector<platform::KeyStroke>& keys) {
  std::string text;
  for (const platform::KeyStroke& key : keys) {
    EXPECT_EQ(key.scan, 0) << "scan code of " << static_cast<int>(key.character);
    text += static_cast<char>(key.character);
  }
  return text;
}

// Runs LAUNCHR while F10 is typed again and again, so that the main menu leaves as soon as it
// waits for a choice; the keys left over are thrown away afterwards.
int RunLaunchrLeavingWithF10() {
  std::atomic<bool> done{false};
  // LaunchrMain runs on the test's own thread and does not return before the menu is left, so the
  // keys have to come from a second thread.
  std::thread typist(
      [&done] { TypeUntil([&done] { return done.load(); }, 0, platform::kScanF10); });
  const int code = launchr::LaunchrMain();
  // The order matters: the typist stops only once done is set, so a join before that would never
  // end, and keys thrown away before the join could be followed by one more F10.
  done.store(true);
  typist.join();
  platform::KeyboardDiscard();
  return code;
}

// Takes LNRNODE, LNRTEMP and LNRMASTER out of the hands of the machine the tests run on; a test
// that needs one sets its own value. TearDown drops the overrides in the reverse order of their
// making, before the base class cleans up.
class StartupTest : public LaunchrTest {
 protected:
  void SetUp() override {
    LaunchrTest::SetUp();
    node_ = std::make_unique<ScopedEnv>("LNRNODE", nullptr);
    temp_ = std::make_unique<ScopedEnv>("LNRTEMP", nullptr);
    master_ = std::make_unique<ScopedEnv>("LNRMASTER", nullptr);
  }
  void TearDown() override {
    tail_.reset();
    master_.reset();
    temp_.reset();
    node_.reset();
    LaunchrTest::TearDown();
  }
  void SetTail(const char* tail) {
    // The old value must go first. Assigning alone would build the new ScopedEnv and only then
    // destroy the old one, whose clean-up would come after the new tail was set.
    tail_.reset();
    tail_ = std::make_unique<ScopedEnv>(platform::kCommandTailEnv, tail);
  }
  // A menu file whose record 2 is "SUB" and record 3 free.
  void WriteThreeRecords() {
    // The menu file stays open on return: ClampMenuPosition is tested against it as it is, while
    // the restart test closes it before LAUNCHR runs. A failed ASSERT here leaves only this
    // helper, not the calling test.
    ASSERT_TRUE(launchr::OpenMenuFile());
    launchr::MenuRecord sub = launchr::BlankMenuRecord();
    launchr::PutFixedText(sub.Title, 40, "SUB");
    ASSERT_TRUE(launchr::WriteMenuRecord(2, sub));
    ASSERT_TRUE(launchr::WriteMenuRecord(3, launchr::BlankMenuRecord()));
  }

  std::unique_ptr<ScopedEnv> node_, temp_, master_, tail_;
};

// An unusable LNRTEMP folder gives way to LAUNCHR's own folder, with a notice on the text screen;
// a usable one stays, and the check leaves no file behind.
TEST_F(StartupTest, AnUnusableTempDirFallsBackToLaunchrsFolder) {
  std::filesystem::create_directories(dir_ / "LAUNCHR");
  std::filesystem::create_directories(dir_ / "TMP");
  ASSERT_EQ(platform::ChangeDirectory("C:\\LAUNCHR"), 0);
  platform::SetVideoMode(platform::VideoMode::kText);
  // TempDir -> TempDir after the check
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\TMP\\", "C:\\TMP\\"},
      {"C:\\MISSING\\", "C:\\LAUNCHR\\"},
      {"Q:\\", "C:\\LAUNCHR\\"},
  };
  for (const auto& [given, used] : cases) {
    launchr::TempDir = given;
    // CheckTempDir returns true when it had to replace TempDir, and false when the given folder
    // stays.
    EXPECT_EQ(launchr::CheckTempDir(), given != used) << given;
    EXPECT_EQ(launchr::TempDir, used) << given;
  }
  std::string row;
  for (int col = 0; col < 80; ++col) {
    row += static_cast<char>(platform::Pc().video.text_cells[col] & 0xFF);
  }
  EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1),
            "LNRTEMP folder C:\\MISSING\\ cannot be used: temporary files go to C:\\LAUNCHR\\");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "TMP"));
}

// After the leading digit come the menu and the entry. A menu that is missing, no number or
// outside 1 to 32767 gives menu 1 and drops the entry too, so 2 0 5 becomes 1, 1. An entry is held
// to 1 to 101 instead and the menu stays: 2 3 70000 becomes 3, 101, and 2 3 -4 becomes 3, 1.
// Further numbers are ignored.
TEST_F(StartupTest, CommandTailGivesTheMenuPosition) {
  struct Case {
    const char* tail;
    int menu;
    int entry;
  };
  for (const Case& c :
       {Case{.tail = "1", .menu = 1, .entry = 1}, Case{.tail = "  1  ", .menu = 1, .entry = 1},
        Case{.tail = "2 1 5", .menu = 1, .entry = 5},
        Case{.tail = "2 14 1", .menu = 14, .entry = 1},
        Case{.tail = "2 3 7", .menu = 3, .entry = 7},
        Case{.tail = " 2 3 7 ", .menu = 3, .entry = 7},
        Case{.tail = "1 2 3", .menu = 2, .entry = 3},
        Case{.tail = "2 3 7 9", .menu = 3, .entry = 7},
        Case{.tail = "2 3 101", .menu = 3, .entry = 101},
        // Numbers no record or entry can have.
        Case{.tail = "2 3 0", .menu = 3, .entry = 1},
        Case{.tail = "2 3 102", .menu = 3, .entry = 101},
        Case{.tail = "2 3 70000", .menu = 3, .entry = 101},
        Case{.tail = "2 0 5", .menu = 1, .entry = 1},
        Case{.tail = "2 32767 2", .menu = 32767, .entry = 2},
        Case{.tail = "2 32768 2", .menu = 1, .entry = 1},
        Case{.tail = "2 70000 5", .menu = 1, .entry = 1},
        Case{.tail = "2 99999999999999999999 4", .menu = 1, .entry = 1},
        // Odd tails.
        Case{.tail = "2 3", .menu = 3, .entry = 1}, Case{.tail = "2 37", .menu = 37, .entry = 1},
        Case{.tail = "2", .menu = 1, .entry = 1}, Case{.tail = "5", .menu = 1, .entry = 1},
        Case{.tail = "2 X Y", .menu = 1, .entry = 1}, Case{.tail = "2 -3 4", .menu = 1, .entry = 1},
        Case{.tail = "2 3 -4", .menu = 3, .entry = 1}, Case{.tail = "2 3 X", .menu = 3, .entry = 1},
        Case{.tail = "23 7", .menu = 1, .entry = 1}}) {
    SCOPED_TRACE(std::string("tail [") + c.tail + "]");
    const launchr::MenuPosition position = launchr::ParseCommandTail(c.tail);
    EXPECT_EQ(position.menu, c.menu);
    EXPECT_EQ(position.entry, c.entry);
  }
}

// Being a possible number is not enough: the record must exist and be in use. Record 3 is in the
// file but free and record 4 is past its end; both lead to menu 1 with entry 1, not the entry
// asked for. The entry is kept as given when the menu is good, as with entry 50 of menu 1.
TEST_F(StartupTest, MenuThatIsNotInTheFileBecomesTheMainMenu) {
  WriteThreeRecords();
  struct Case {
    int menu;
    int entry;
    int want_menu;
    int want_entry;
  };
  for (const Case& c : {Case{.menu = 1, .entry = 50, .want_menu = 1, .want_entry = 50},
                        Case{.menu = 2, .entry = 5, .want_menu = 2, .want_entry = 5},
                        Case{.menu = 3, .entry = 4, .want_menu = 1, .want_entry = 1},
                        Case{.menu = 4, .entry = 2, .want_menu = 1, .want_entry = 1},
                        Case{.menu = 900, .entry = 9, .want_menu = 1, .want_entry = 1}}) {
    SCOPED_TRACE(c.menu);
    const launchr::MenuPosition position = launchr::ClampMenuPosition({c.menu, c.entry});
    EXPECT_EQ(position.menu, c.want_menu);
    EXPECT_EQ(position.entry, c.want_entry);
  }
}

TEST_F(StartupTest, BatchFormsHaveExactBytes) {
  ASSERT_TRUE(launchr::WriteStartForm());
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kStartForm);
  ASSERT_TRUE(launchr::WriteEndForm());
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kEndForm);
  ASSERT_TRUE(launchr::WriteLaunchBatch({"C:", "CD C:\\UTIL\\EDIT", "call ED.EXE NOTES.TXT"}));
  const std::string launch = ReadBytes("MAIN01.BAT");
  EXPECT_EQ(launch, kEndForm + "C:\r\nCD C:\\UTIL\\EDIT\r\ncall ED.EXE NOTES.TXT\r\n");
  // Line 2 is 18 characters in every form, so line 3 starts at byte 31.
  EXPECT_EQ(kStartForm.size(), 31u);
  // After LAUNCHR ends the interpreter reads on at this offset. With the start or end form it
  // finds the end of the file there, and with a launch batch the first given line.
  EXPECT_EQ(kEndForm.size(), 31u);
  EXPECT_EQ(launch.substr(31, 2), "C:");
  // A line break inside a given line cannot start a line of its own.
  ASSERT_TRUE(launchr::WriteLaunchBatch({"call A.EXE\r\nDEL *.*", "x\x1Ay"}));
  // The carriage return and the line feed each become a blank, hence the two blanks before DEL.
  // The DOS end-of-file character 1A becomes one as well, as it could otherwise cut the batch file
  // short.
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kEndForm + "call A.EXE  DEL *.*\r\nx y\r\n");
  // A shorter form replaces a longer one whole.
  ASSERT_TRUE(launchr::WriteStartForm());
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kStartForm);
}

TEST_F(StartupTest, BatchNameCarriesTheNodeNumber) {
  // Set directly here; the test of another workstation goes through LNRNODE instead.
  launchr::NodeNumber = "07";
  EXPECT_EQ(launchr::LaunchBatchName(), "MAIN07.BAT");
  ASSERT_TRUE(launchr::WriteEndForm());
  EXPECT_EQ(ReadBytes("MAIN07.BAT"), kEndForm);
  EXPECT_FALSE(Exists("MAIN01.BAT"));
}

TEST_F(StartupTest, TypingStopsAtAFullBuffer) {
  ASSERT_TRUE(launchr::TypeIntoKeyboard("MAIN01.BAT\r"));
  EXPECT_EQ(KeysAsText(TakeKeys()), "MAIN01.BAT\r");

  platform::TestPushText("0123456789");  // 10 of the 15 places taken
  // Five places are left for eleven characters, so MAIN0 goes in and the call reports failure.
  // What was already typed is not taken back.
  EXPECT_FALSE(launchr::TypeIntoKeyboard("MAIN01.BAT\r"));
  EXPECT_EQ(KeysAsText(TakeKeys()), "0123456789MAIN0");
}

TEST_F(StartupTest, FirstStartWritesStartFormAndTypesItsName) {
  SetTail("");
  // These eleven characters must be thrown away before LAUNCHR types its own eleven: together they
  // would not fit in the 15 places, and the interpreter would read them as part of the command.
  platform::TestPushText("TYPED AHEAD");
  EXPECT_EQ(launchr::LaunchrMain(), 0);
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kStartForm);
  EXPECT_EQ(KeysAsText(TakeKeys()), "MAIN01.BAT\r");
  // No data file is touched and nothing is drawn.
  EXPECT_FALSE(Exists("launchr.cf0"));
  EXPECT_FALSE(Exists("launchr.CF1"));
  EXPECT_FALSE(Exists("launchr.CF2"));
  EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kText);
}

TEST_F(StartupTest, FirstStartOnAnotherWorkstation) {
  // A tail of blanks counts as no tail, so this is a first start too.
  SetTail("   ");
  ScopedEnv node("LNRNODE", "07");
  EXPECT_EQ(launchr::LaunchrMain(), 0);
  EXPECT_EQ(ReadBytes("MAIN07.BAT"), kStartForm);
  EXPECT_FALSE(Exists("MAIN01.BAT"));
  EXPECT_EQ(KeysAsText(TakeKeys()), "MAIN07.BAT\r");
}

TEST_F(StartupTest, StartWithTailOneCreatesTheDataFilesAndLeaves) {
  SetTail("1");
  platform::TestPushText("IGNORED");
  EXPECT_EQ(RunLaunchrLeavingWithF10(), 0);
  EXPECT_EQ(ReadBytes("launchr.cf0").size(), 104u);
  const launchr::SettingsBytes defaults =
      launchr::EncodeSettingsRecord(launchr::DefaultSettingsRecord());
  EXPECT_EQ(ReadBytes("launchr.cf0"), std::string(defaults.begin(), defaults.end()));
  const std::string menu = ReadBytes("launchr.CF1");
  ASSERT_EQ(menu.size(), 18527u);
  // The title is 9 characters filled with 31 blanks to 40, and two 16-bit numbers bring the head
  // of the record to 44 bytes.
  EXPECT_EQ(menu.substr(0, 44), "MAIN MENU" + Blanks(31) + Int16(0) + Int16(0));
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kEndForm);
  EXPECT_TRUE(TakeKeys().empty());
  EXPECT_FALSE(launchr::MenuFileIsOpen());
  EXPECT_EQ(launchr::CurrentMenu, 1);
  EXPECT_EQ(launchr::CurrentEntry, 1);
  EXPECT_EQ(launchr::IdleSeconds, 0);  // SaverMinutes blank: never
  EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kText);
}

TEST_F(StartupTest, DataFilesThatCannotBeOpenedDoNotStopTheRun) {
  // A folder with the file's name makes opening fail even for root, whom file permissions would
  // not stop.
  std::filesystem::create_directory(dir_ / "LAUNCHR.CF0");
  std::filesystem::create_directory(dir_ / "LAUNCHR.CF1");
  SetTail("2 5 5");
  EXPECT_EQ(RunLaunchrLeavingWithF10(), 0);
  EXPECT_EQ(launchr::CurrentMenu, 1);
  EXPECT_EQ(launchr::CurrentEntry, 1);
  EXPECT_EQ(launchr::IdleSeconds, 0);  // the default record's saver delay
  EXPECT_EQ(ReadBytes("MAIN01.BAT"), kEndForm);
}

TEST_F(StartupTest, RestartAfterLaunchShowsTheMenuOfTheTail) {
  WriteThreeRecords();
  // Menus 1 and 2 have the entries the tails name, so the main menu keeps them highlighted.
  for (int n : {1, 2}) {
    launchr::MenuRecord record;
    ASSERT_TRUE(launchr::ReadMenuRecord(n, record));
    // Nine entries cover the highest one a tail below asks for, entry 7.
    for (int i = 1; i <= 9; ++i) {
      launchr::PutFixedText(launchr::EntryOf(record, i).Description, 40, "ENTRY");
    }
    ASSERT_TRUE(launchr::WriteMenuRecord(n, record));
  }
  launchr::CloseMenuFile();
  launchr::SettingsRecord settings = launchr::DefaultSettingsRecord();
  // The field is two characters wide with no ending zero, so the bytes are copied as they are.
  // Five minutes give the 300 idle seconds expected below.
  std::memcpy(settings.SaverMinutes, "5 ", 2);
  const launchr::SettingsBytes bytes = launchr::EncodeSettingsRecord(settings);
  WriteBytes("LAUNCHR.CF0", std::string(bytes.begin(), bytes.end()));
  // Kept to show that a run on existing data files changes nothing in them.
  const std::string menu_before = ReadBytes("launchr.CF1");

  struct Case {
    const char* tail;
    int menu;
    int entry;
  };
  for (const Case& c :
       {Case{.tail = "2 2 7", .menu = 2, .entry = 7}, Case{.tail = "2 3 7", .menu = 1, .entry = 1},
        Case{.tail = "2 14 1", .menu = 1, .entry = 1},
        Case{.tail = "2 1 5", .menu = 1, .entry = 5}}) {
    SCOPED_TRACE(c.tail);
    SetTail(c.tail);
    // The runs share one process and its globals. The first case ends at menu 2, entry 7, so the
    // second cannot pass on values left over from it.
    EXPECT_EQ(RunLaunchrLeavingWithF10(), 0);
    EXPECT_EQ(launchr::CurrentMenu, c.menu);
    EXPECT_EQ(launchr::CurrentEntry, c.entry);
    EXPECT_EQ(launchr::IdleSeconds, 300);
    EXPECT_EQ(ReadBytes("MAIN01.BAT"), kEndForm);
    EXPECT_EQ(ReadBytes("launchr.CF1"), menu_before);
    EXPECT_EQ(ReadBytes("launchr.cf0"), std::string(bytes.begin(), bytes.end()));
  }
}

// Back from a program that failed, its last words stay readable with a line giving its exit
// code, until a key is pressed (that key is used up); a program that ended well leaves no line.
TEST_F(StartupTest, AFailedProgramsScreenStaysWithItsExitCodeUntilAKey) {
  for (const int exit_code : {2, 0}) {
    SCOPED_TRACE(exit_code);
    platform::SetVideoMode(platform::VideoMode::kText);
    // The last line is left without a line end on purpose: the notice has to start on a row of its
    // own, row 2, and not behind the ls: of row 1.
    platform::ConsoleWrite("ls: cannot access 'X': No such file or directory\r\nls: ");
    // No program is run; storing its exit code is enough for LAUNCHR to find one that has ended.
    platform::Pc().dos.last_exit_code.store(static_cast<uint8_t>(exit_code));
    SetTail("2 1 1");
    std::atomic<bool> done{false};
    int code = -1;
    // Here LAUNCHR has the second thread, so that the test can look at the screen between keys.
    // The plain int code may be read only after the join.
    std::thread run([&] {
      code = launchr::LaunchrMain();
      done.store(true);
    });
    if (exit_code != 0) {
      // The result of the wait is not needed: if the notice never comes, the comparison below
      // fails and shows what the row holds.
      platform::TestWaitFor([] { return !TextRow(2).empty(); });
      EXPECT_EQ(TextRow(2), "The program ended with code 2. Press any key to return to the menu.");
      // Nothing shows that the screen waits for its key: a look of 50 ms catches one that leaves
      // without it.
      EXPECT_FALSE(platform::TestWaitFor(
          [] { return platform::GetVideoMode() != platform::VideoMode::kText; },
          std::chrono::milliseconds(50)))
          << "it waits for a key";
      platform::TestPushKey(27, 1);  // Esc goes back to the menu as any key does
    }
    // The main menu's graphics leave the text cells as they were.
    EXPECT_TRUE(platform::TestWaitFor(
        [] { return platform::GetVideoMode() == platform::VideoMode::kGraphics; }));
    EXPECT_EQ(TextRow(0), "ls: cannot access 'X': No such file or directory");
    EXPECT_EQ(TextRow(1), "ls:");
    EXPECT_EQ(TextRow(2), exit_code == 0 ? ""
                                         : "The program ended with code 2. Press any key to "
                                           "return to the menu.");
    // Typing starts only after the graphics are up. An earlier F10 could be taken as the key the
    // notice waits for.
    TypeUntil([&done] { return done.load(); }, 0, platform::kScanF10);  // F10 leaves it
    run.join();
    // F10 keys left over would otherwise be waiting when the next round starts.
    platform::KeyboardDiscard();
    EXPECT_EQ(code, 0);
  }
}

}  // namespace
}  // namespace launchr_test
