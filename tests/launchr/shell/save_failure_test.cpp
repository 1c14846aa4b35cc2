// Files that cannot be saved (a full disk, a folder that cannot be written): the last whole file
// stays, the user is told once per kind of file, and LAUNCHR says at its first start why it cannot
// run. The full disk is a tmpfs of a few kilobytes and the read-only folder a read-only view of
// one (both need root; the tests skip without it).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/input/read_key.h"
#include "launchr/launchr_fixture.h"
#include "launchr/pc_waits.h"
#include "launchr/screens/calculator_tape.h"
#include "launchr/shell/launch_batch.h"
#include "launchr/shell/launch_entry.h"
#include "launchr/shell/main_menu.h"
#include "launchr/shell/menu_checks.h"
#include "launchr/shell/menu_wait.h"
#include "launchr/shell/mouse.h"
#include "launchr/shell/startup.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"
#include "small_disk.h"

namespace launchr_test {
namespace {

using Notice = std::pair<std::string, std::string>;
std::vector<Notice> g_notices;

class SaveFailureTest : public LaunchrTest {
 protected:
  void SetUp() override {
    LaunchrTest::SetUp();
    g_notices.clear();
    launchr::HotKeyTable.ShowNotice = [](std::string_view text1, std::string_view text2) {
      g_notices.emplace_back(std::string(text1), std::string(text2));
    };
  }
  void TearDown() override {
    launchr::HotKeyTable.ShowNotice = nullptr;
    disk_.Unmount();
    LaunchrTest::TearDown();
  }

  // C: becomes a disk of a few kilobytes holding `files`, then filled to the last byte.
  bool FullDisk(const std::vector<Notice>& files) {
    if (!disk_.MountSmallDisk(32)) return false;
    for (const auto& [name, bytes] : files) WriteHost(disk_.folder() + "/" + name, bytes);
    const std::string filler = disk_.folder() + "/FILLER";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'F');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
    UseDrive(disk_.folder());
    return true;
  }
  // C: becomes a read-only view of a folder holding `files`.
  bool ReadOnlyFolder(const std::vector<Notice>& files) {
    const std::string source = (dir_ / "RO").string();
    std::filesystem::create_directories(source);
    for (const auto& [name, bytes] : files) WriteHost(source + "/" + name, bytes);
    if (!disk_.MountReadOnlyView(source)) return false;
    UseDrive(disk_.folder());
    return true;
  }
  std::string Host(const std::string& name) const {
    std::ifstream in(disk_.folder() + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The names in the folder, hidden ones included: no temporary file may be left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk_.folder())) {
      const std::string name = entry.path().filename().string();
      if (name != "FILLER") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  lnr_test::TestMount disk_;

 private:
  static void WriteHost(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static void UseDrive(const std::string& folder) {
    platform::TestMapDrive('C', folder);
    ASSERT_EQ(platform::ChangeDirectory("C:\\"), platform::kDosOk);
  }
};

TEST_F(SaveFailureTest, MessagesNameTheFileAndTheCause) {
  using launchr::SavedFile;
  struct Case {
    SavedFile kind;
    int error;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {.kind = SavedFile::kTape,
       .error = platform::kDosDiskFull,
       .line1 = " Disk full - tape not saved ",
       .line2 = " Make room on the disk "},
      {.kind = SavedFile::kMacro,
       .error = platform::kDosAccessDenied,
       .line1 = " Read-only - macro not saved ",
       .line2 = " The folder cannot be written "},
      {.kind = SavedFile::kHelpCopy,
       .error = platform::kDosWriteFault,
       .line1 = " Write error - help text not saved ",
       .line2 = " Check the disk "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launchr::SaveFailureLine1(c.kind, c.error), c.line1);
    EXPECT_EQ(launchr::SaveFailureLine2(c.error), c.line2);
  }
  // Each kind is told once in a run; a save that worked tells nothing.
  launchr::ReportSaveFailure(SavedFile::kTape, platform::kDosOk);
  launchr::ReportSaveFailure(SavedFile::kTape, platform::kDosDiskFull);
  launchr::ReportSaveFailure(SavedFile::kTape, platform::kDosDiskFull);
  launchr::ReportSaveFailure(SavedFile::kMacro, platform::kDosAccessDenied);
  EXPECT_EQ(g_notices, (std::vector<Notice>{
                           {" Disk full - tape not saved ", " Make room on the disk "},
                           {" Read-only - macro not saved ", " The folder cannot be written "},
                       }));
  launchr::ResetSharedState();  // a new run
  launchr::ReportSaveFailure(SavedFile::kTape, platform::kDosDiskFull);
  EXPECT_EQ(g_notices.size(), 3u);
}

TEST_F(SaveFailureTest, AFullDiskKeepsTheTapeAndSaysSoOnce) {
  launchr::TapeRecord old_tape;
  launchr::ClearTape(old_tape);
  for (int i = 0; i < 50; ++i) launchr::AddTapeLine(old_tape, launchr::TapeNumberLine(i, '+'));
  std::string old_bytes;
  for (const std::string& line : old_tape) old_bytes += line + "\r\n";
  ASSERT_EQ(old_bytes.size(), 950u);
  if (!FullDisk({{"PAPERTAP.CLC", old_bytes}})) GTEST_SKIP() << "needs root to mount a disk";

  launchr::TapeRecord new_tape = old_tape;
  launchr::AddTapeLine(new_tape, launchr::TapeNumberLine(777, 'T'));
  EXPECT_FALSE(launchr::WriteTapeFile(new_tape));
  EXPECT_FALSE(launchr::WriteTapeFile(new_tape));
  EXPECT_EQ(Host("PAPERTAP.CLC"), old_bytes);
  launchr::TapeRecord read_back;
  launchr::ReadTapeFile(read_back);
  EXPECT_EQ(read_back, old_tape);
  EXPECT_EQ(g_notices,
            (std::vector<Notice>{{" Disk full - tape not saved ", " Make room on the disk "}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"PAPERTAP.CLC"}));
}

TEST_F(SaveFailureTest, AReadOnlyFolderKeepsTheMacroTheHelpCopyAndTellsEachOnce) {
  if (!ReadOnlyFolder({{"MACRO_A.KEY", "old keys"}, {"TMPHELP.01", "old help\r\n"}})) {
    GTEST_SKIP() << "needs root to mount a read-only view";
  }
  // Recording a macro for A and stopping it with Alt+/, twice.
  for (int round = 0; round < 2; ++round) {
    launchr::MacroState = -1;
    launchr::MacroBuffer = "Anew keys";
    platform::TestPushKey(0, launchr::kScanAltSlash);
    EXPECT_EQ(launchr::ReadKey(), "");
    EXPECT_EQ(launchr::MacroState, 0);
  }
  EXPECT_EQ(Host("MACRO_A.KEY"), "old keys");
  // The help copy F1 shows.
  EXPECT_EQ(launchr::WriteTempHelp(1, 1), -1);
  EXPECT_EQ(launchr::WriteTempHelp(1, 1), -1);
  EXPECT_EQ(Host("TMPHELP.01"), "old help\r\n");
  EXPECT_EQ(g_notices, (std::vector<Notice>{
                           {" Read-only - macro not saved ", " The folder cannot be written "},
                           {" Read-only - help text not saved ", " The folder cannot be written "},
                       }));
}

TEST_F(SaveFailureTest, ALaunchOnAFullDiskKeepsTheBatchFileWholeAndSaysWhy) {
  const std::string start_form = "@echo off\r\nlaunchr 1 %1 %2 %3\r\n";
  if (!FullDisk({{"MAIN01.BAT", start_form}, {"ED.EXE", "x"}})) {
    GTEST_SKIP() << "needs root to mount a disk";
  }
  launchr::Settings = launchr::DefaultSettingsRecord();
  launchr::MouseAvailable = false;
  launchr::CurrentMenuRecord = launchr::BlankMenuRecord();
  launchr::MenuEntry& entry = launchr::EntryOf(launchr::CurrentMenuRecord, 2);
  entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, 40, "EDITOR");
  entry.Drive = 'C';
  launchr::PutFixedText(entry.Command, 50, "ED.EXE A VERY LONG TAIL THAT NEEDS ROOM");
  entry.Kind = launchr::kEntryProgram;
  EXPECT_FALSE(launchr::LaunchEntry(2));
  EXPECT_EQ(Host("MAIN01.BAT"), start_form);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0], (Notice{" Unable to write the launch file ", " Make room on the disk "}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"ED.EXE", "MAIN01.BAT"}));
}

// Leaving for good, when the disk cannot take a whole new batch file: after LAUNCHR the
// interpreter goes on at byte 31, so the file must end there, or the last launched program would
// run again and LAUNCHR start again. The launch form is cut to the end form it starts with; a file
// that already ends there, or no file, stays as it is; one that cannot be cut, or is not
// LAUNCHR's, keeps LAUNCHR on the main menu with the reason told.
TEST_F(SaveFailureTest, LeavingOnADiskThatCannotTakeTheEndFormStillEndsTheBatchFile) {
  const std::string start_form = "@echo off\r\nlaunchr 1 %1 %2 %3\r\n";
  const std::string end_form = "@echo off\r\nlaunchr   %1 %2 %3\r\n";
  const std::string launch_form =
      end_form + "C:\r\nCD C:\\\r\ncall ED.EXE\r\nC:\r\nCD C:\\\r\nMAIN01.BAT 2 1 2\r\n";
  const std::string not_ours = "@echo off\r\nrem someone else's file\r\ncall ED.EXE\r\n";
  const Notice full{" Unable to write the launch file ", " Make room on the disk "};
  const Notice read_only{" Unable to write the launch file ", " The folder cannot be written "};
  using launchr::ChoiceOutcome;
  struct Case {
    const char* what;
    bool read_only;
    std::optional<std::string> on_disk;  // no batch file when empty
    ChoiceOutcome outcome;
    std::string after;
    std::vector<Notice> told;
  };
  const Case cases[] = {
      {.what = "full disk, launch form",
       .read_only = false,
       .on_disk = launch_form,
       .outcome = ChoiceOutcome::kLeave,
       .after = end_form,
       .told = {}},
      {.what = "full disk, start form",
       .read_only = false,
       .on_disk = start_form,
       .outcome = ChoiceOutcome::kLeave,
       .after = start_form,
       .told = {}},
      {.what = "full disk, end form",
       .read_only = false,
       .on_disk = end_form,
       .outcome = ChoiceOutcome::kLeave,
       .after = end_form,
       .told = {}},
      {.what = "full disk, not ours",
       .read_only = false,
       .on_disk = not_ours,
       .outcome = ChoiceOutcome::kStay,
       .after = not_ours,
       .told = {full}},
      {.what = "read-only, launch form",
       .read_only = true,
       .on_disk = launch_form,
       .outcome = ChoiceOutcome::kStay,
       .after = launch_form,
       .told = {read_only}},
      {.what = "read-only, start form",
       .read_only = true,
       .on_disk = start_form,
       .outcome = ChoiceOutcome::kLeave,
       .after = start_form,
       .told = {}},
      {.what = "read-only, no batch file",
       .read_only = true,
       .on_disk = std::nullopt,
       .outcome = ChoiceOutcome::kLeave,
       .after = "",
       .told = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_notices.clear();
    std::vector<Notice> files;
    if (c.on_disk) files.emplace_back("MAIN01.BAT", *c.on_disk);
    std::filesystem::remove_all(dir_ / "RO");  // the read-only view's folder of an earlier case
    if (c.read_only ? !ReadOnlyFolder(files) : !FullDisk(files)) {
      GTEST_SKIP() << "needs root to mount a disk";
    }
    EXPECT_EQ(launchr::ActOnChoice(launchr::kLeaveChoice), c.outcome);
    EXPECT_EQ(Host("MAIN01.BAT"), c.after);
    EXPECT_EQ(g_notices, c.told);
    EXPECT_EQ(Names(),
              c.on_disk ? std::vector<std::string>{"MAIN01.BAT"} : std::vector<std::string>{});
    disk_.Unmount();
  }
}

// Whole records of the three files written by record: the settings, a menu record, a help line.
std::string SettingsBytes() {
  const launchr::SettingsBytes bytes =
      launchr::EncodeSettingsRecord(launchr::DefaultSettingsRecord());
  return std::string(bytes.begin(), bytes.end());
}
std::string MenuRecordBytes(const char* title) {
  launchr::MenuRecord record = launchr::BlankMenuRecord();
  launchr::PutFixedText(record.Title, launchr::kMenuTitleWidth, title);
  std::string bytes(launchr::kMenuRecordBytes, '\0');
  launchr::EncodeMenuRecord(record, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}
std::string HelpLineBytes(int m, int e, const char* text) {
  launchr::HelpLine line;
  line.HelpMenu = static_cast<int16_t>(m);
  line.HelpEntry = static_cast<int16_t>(e);
  launchr::PutFixedText(line.HelpText, launchr::kHelpTextWidth, text);
  const launchr::HelpLineBytes bytes = launchr::EncodeHelpLine(line);
  return std::string(bytes.begin(), bytes.end());
}

// Settings, menu and help file are written in place, record by record: a write that fails leaves
// the file as it was and is told once per kind of file, as for the files written whole.
TEST_F(SaveFailureTest, RecordWritesInAReadOnlyFolderAreToldOncePerKind) {
  const std::string settings = SettingsBytes();
  const std::string menu = MenuRecordBytes("MAIN MENU");
  const std::string help = HelpLineBytes(1, 1, "OLD LINE");
  if (!ReadOnlyFolder({{"LAUNCHR.CF0", settings}, {"LAUNCHR.CF1", menu}, {"LAUNCHR.CF2", help}})) {
    GTEST_SKIP() << "needs root to mount a read-only view";
  }
  ASSERT_TRUE(launchr::OpenMenuFile()) << "opened for reading";
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(launchr::SaveSettings());
    EXPECT_FALSE(launchr::WriteMenuRecord(1));
    EXPECT_FALSE(launchr::WriteMenuEntry(1, 3, launchr::BlankMenuEntry()));
    EXPECT_FALSE(launchr::WriteHelpLines(1, 1, {"NEW LINE"}));
    EXPECT_FALSE(launchr::RenumberHelpLines(1, {0, 2}, {}));
  }
  launchr::CloseMenuFile();
  EXPECT_EQ(Host("LAUNCHR.CF0"), settings);
  EXPECT_TRUE(Host("LAUNCHR.CF1") == menu) << Host("LAUNCHR.CF1").size() << " bytes";
  EXPECT_EQ(Host("LAUNCHR.CF2"), help);
  EXPECT_EQ(g_notices, (std::vector<Notice>{
                           {" Read-only - settings not saved ", " The folder cannot be written "},
                           {" Read-only - menu not saved ", " The folder cannot be written "},
                           {" Read-only - entry help not saved ", " The folder cannot be written "},
                       }));
}

// On a full disk a record that would make its file longer is not written in part: the file keeps
// its old length, whole records only, and the user is told once per kind of file.
TEST_F(SaveFailureTest, ARecordThatDoesNotFitOnAFullDiskLeavesNoPartOfItself) {
  // Each file ends inside a page of the disk with room for part of a record after it.
  const std::string menu = MenuRecordBytes("MAIN MENU");
  std::string help;
  for (int i = 0; i < 49; ++i) help += HelpLineBytes(1, 1, "OLD LINE");
  if (!FullDisk({{"LAUNCHR.CF0", ""}, {"LAUNCHR.CF1", menu}, {"LAUNCHR.CF2", help}})) {
    GTEST_SKIP() << "needs root to mount a disk";
  }
  ASSERT_TRUE(launchr::OpenMenuFile());
  launchr::MenuRecord sub = launchr::BlankMenuRecord();
  launchr::PutFixedText(sub.Title, launchr::kMenuTitleWidth, "SUB MENU");
  EXPECT_FALSE(launchr::WriteMenuRecord(2, sub));
  EXPECT_FALSE(launchr::MenuRecordInFile(2));
  // Lines of another entry need new records at the end of the help file.
  const std::vector<std::string> lines(3, "A LINE OF HELP THAT NEEDS A RECORD OF ITS OWN");
  EXPECT_FALSE(launchr::WriteHelpLines(1, 2, lines));
  EXPECT_FALSE(launchr::SaveSettings());
  launchr::CloseMenuFile();
  EXPECT_TRUE(Host("LAUNCHR.CF1") == menu) << Host("LAUNCHR.CF1").size() << " bytes";
  EXPECT_TRUE(Host("LAUNCHR.CF2") == help) << Host("LAUNCHR.CF2").size() << " bytes";
  EXPECT_EQ(Host("LAUNCHR.CF0"), "");
  EXPECT_EQ(g_notices, (std::vector<Notice>{
                           {" Disk full - menu not saved ", " Make room on the disk "},
                           {" Disk full - entry help not saved ", " Make room on the disk "},
                           {" Disk full - settings not saved ", " Make room on the disk "},
                       }));
}

// A network drive takes each write and reports only when the file is committed or closed that it
// could not store it: the record writes are committed (the menu file's under a record lock as the
// lock goes) and such a failure is told as any other.
TEST_F(SaveFailureTest, WritesADriveStoresLateAreCheckedWhenCommitted) {
  WriteBytes("LAUNCHR.CF1", MenuRecordBytes("MAIN MENU"));
  ASSERT_TRUE(launchr::OpenMenuFile());
  platform::TestFailLateWrites(platform::kDosDiskFull);

  EXPECT_FALSE(launchr::WriteMenuRecord(1)) << "committed at once";
  ASSERT_TRUE(launchr::LockMenuRecords());
  EXPECT_TRUE(launchr::WriteMenuRecord(2, launchr::BlankMenuRecord())) << "committed at the unlock";
  EXPECT_EQ(g_notices.size(), 1u);
  launchr::UnlockMenuRecords();
  EXPECT_FALSE(launchr::SaveSettings());
  EXPECT_FALSE(launchr::WriteHelpLines(1, 1, {"A LINE"}));
  EXPECT_EQ(g_notices, (std::vector<Notice>{
                           {" Disk full - menu not saved ", " Make room on the disk "},
                           {" Disk full - settings not saved ", " Make room on the disk "},
                           {" Disk full - entry help not saved ", " Make room on the disk "},
                       }));
  // The lock's commit is told too, in a run that has not told the menu yet.
  launchr::ForgetSaveFailures();
  g_notices.clear();
  ASSERT_TRUE(launchr::LockMenuRecords());
  EXPECT_TRUE(launchr::WriteMenuRecord(3, launchr::BlankMenuRecord()));
  EXPECT_TRUE(g_notices.empty());
  launchr::UnlockMenuRecords();
  EXPECT_EQ(g_notices,
            (std::vector<Notice>{{" Disk full - menu not saved ", " Make room on the disk "}}));

  // Once the drive stores writes again, nothing is told.
  platform::TestFailLateWrites(platform::kDosOk);
  launchr::ForgetSaveFailures();
  g_notices.clear();
  EXPECT_TRUE(launchr::WriteMenuRecord(1));
  EXPECT_TRUE(launchr::SaveSettings());
  EXPECT_TRUE(launchr::WriteHelpLines(1, 1, {"A LINE"}));
  EXPECT_TRUE(g_notices.empty());
}

TEST_F(SaveFailureTest, AFirstStartThatCannotWriteSaysWhyAndHowToMendIt) {
  EXPECT_EQ(launchr::CannotStartText(platform::kDosDiskFull, "C:\\LAUNCHR", "MAIN01.BAT"),
            "LAUNCHR cannot start: the disk is full, so MAIN01.BAT cannot be written in "
            "C:\\LAUNCHR.\r\nMake room on the disk, then type LAUNCHR.\r\n");
  EXPECT_EQ(launchr::CannotStartText(platform::kDosAccessDenied, "C:\\LAUNCHR", "MAIN02.BAT"),
            "LAUNCHR cannot start: the folder C:\\LAUNCHR cannot be written (MAIN02.BAT).\r\n"
            "Make the folder writable, or start LAUNCHR in one that is, then type LAUNCHR.\r\n");
  if (!ReadOnlyFolder({})) GTEST_SKIP() << "needs root to mount a read-only view";
  ScopedEnv tail(platform::kCommandTailEnv, "");
  EXPECT_EQ(launchr::LaunchrMain(), 1);
  EXPECT_NE(TextScreen().find("the folder C:\\ cannot be written (MAIN01.BAT)"), std::string::npos)
      << TextScreen();
  EXPECT_TRUE(TakeKeys().empty());  // no older batch file is started instead
}

}  // namespace
}  // namespace launchr_test

namespace launchr_test {
namespace {

TEST(TextScreenNotice, SaysBothLinesOfTheBoxAndAsksForAKey) {
  EXPECT_EQ(launchr::TextScreenNoticeText(" Read-only - settings not saved ",
                                          " The folder cannot be written "),
            "LAUNCHR: Read-only - settings not saved. The folder cannot be written.\r\n"
            "Press any key to continue\r\n");
}

// While LAUNCHR starts the screen is in text mode: a settings record and a first menu record that
// cannot be written are told there, each waiting for a key, and not told again in the run.
TEST_F(SaveFailureTest, AtStartUpARecordNotWrittenIsToldOnTheTextScreen) {
  if (!ReadOnlyFolder({{"LAUNCHR.CF0", ""}, {"LAUNCHR.CF1", ""}})) {
    GTEST_SKIP() << "needs root to mount a read-only view";
  }
  ScopedEnv tail(platform::kCommandTailEnv, "1");
  std::atomic<bool> settings_told{false}, menu_told{false}, done{false};
  const auto shown = [](const char* text) {
    return platform::TestWaitFor([text] { return TextScreen().find(text) != std::string::npos; });
  };
  std::thread typist([&] {
    settings_told = shown("LAUNCHR: Read-only - settings not saved. The folder cannot be written.");
    platform::TestPushKey(' ', 57);
    menu_told = shown("LAUNCHR: Read-only - menu not saved. The folder cannot be written.");
    // Then F10 until the main menu has left.
    TypeUntil([&done] { return done.load(); }, 0, launchr::kScanF10);
  });
  EXPECT_EQ(launchr::LaunchrMain(), 0);
  done = true;
  typist.join();
  platform::KeyboardDiscard();
  EXPECT_TRUE(settings_told);
  EXPECT_TRUE(menu_told);
  EXPECT_EQ(Host("LAUNCHR.CF0"), "");
  launchr::HotKeyTable.ShowNotice = [](std::string_view text1, std::string_view text2) {
    g_notices.emplace_back(std::string(text1), std::string(text2));
  };
  EXPECT_FALSE(launchr::SaveSettings());
  EXPECT_TRUE(g_notices.empty()) << "the settings were told once in this run already";
}

}  // namespace
}  // namespace launchr_test
