// The DOS shell: the text screen and the interpreter it runs, and everything put back afterwards
// (display mode, every pixel, the palette, the drive and directory) whatever the interpreter did.
#include "launchr/shell/dos_shell.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launchr/forms/field_table.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/graphics/graphics_support.h"
#include "launchr/graphics/palette.h"
#include "launchr/graphics/primitives.h"
#include "launchr/input/read_key.h"
#include "launchr/launchr_fixture.h"
#include "platform/bios/console.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/core/shared_pc.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace {

// Set, this variable turns a new copy of the test program into the interpreter, and its value
// tells that copy what to do to the saved screen. The other one names the file for its report.
constexpr const char* kChildRole = "LNR_SHELL_TEST_CHILD";
constexpr const char* kChildReport = "LNR_SHELL_TEST_REPORT";

using launchr_test::TextRow;

// Started by DosShell as the command interpreter, this program reports what it found and then
// does what a user at the prompt may do: change drive and directory, run a program that switches
// to graphics and draws and changes the palette, and spoil the saved screen.
[[maybe_unused]] const bool g_shell_child = [] {
  // This initialiser runs before main. In the test process the variable is not set and the tests
  // go on as usual; in a copy started by DosShell every path below ends in _exit, so no tests run
  // there.
  const char* role = std::getenv(kChildRole);
  if (role == nullptr) return false;
  // The copy has to work on the test's simulated PC, reached through the shared memory named in
  // the environment. If it exits here, it leaves no report, which the tests read as an empty one.
  if (!platform::AttachedToPc()) _exit(3);
  int row = 0;
  int col = 0;
  platform::ConsoleGetCursor(row, col);
  std::string dir;
  if (platform::GetCurrentDirectory(-1, dir) != 0) _exit(4);
  // The report is put together before anything is changed, so it describes what the interpreter
  // was given: display mode, top text row, cursor row, command tail, drive and directory.
  const std::string report =
      std::string(platform::GetVideoMode() == platform::VideoMode::kText ? "text" : "graphics") +
      "|" + TextRow(0) + "|row " + std::to_string(row) + "|tail [" + platform::CommandTail() +
      "]|" + static_cast<char>('A' + platform::GetCurrentDrive()) + ":" + dir;
  // The temporary stream is closed at the end of this statement. That matters, because _exit runs
  // no destructors and would lose buffered text.
  if (const char* path = std::getenv(kChildReport)) std::ofstream(path) << report;

  // Moves drive C back to its root as well as switching to D, so restoring the drive letter alone
  // would not bring C:\WORK back.
  if (platform::ChangeDirectory("C:\\") != 0 || platform::SetCurrentDrive(3) != 0 ||
      platform::ChangeDirectory("D:\\SUB") != 0) {
    _exit(5);
  }
  platform::SetVideoMode(platform::VideoMode::kGraphics);
  // Overwrites the four colour planes, and the next line sets all 16 palette registers, so nothing
  // of the old picture or colours survives by chance.
  for (int p = 0; p < 4; ++p) std::memset(platform::VideoPlane(p), 0x5A, platform::kPlaneBytes);
  for (int i = 0; i < 16; ++i) platform::SetPaletteRegister(i, 63, 0, 63);

  const std::string spoil = role;
  if (spoil == "delete" && platform::DosDelete("C:\\TEMPDIM.01") != 0) _exit(6);
  if (spoil == "cut") {
    int handle = -1;
    // Creating the file again empties it, and six bytes are far too few for a screen: the saved
    // image ends almost at once. The length is given because the data contains zero bytes.
    if (platform::DosCreate("C:\\TEMPDIM.01", handle) == 0) {
      size_t written = 0;
      if (platform::DosWrite(handle, "\x50\x00\xE0\x01\x10\x00", 6, written) != 0 ||
          platform::DosClose(handle) != 0) {
        _exit(7);
      }
    }
  }
  _exit(0);
}();

// Copies the four planes one after another, plane p starting at p * kPlaneBytes, so two screens
// can be compared byte by byte without regard to the palette.
std::vector<uint8_t> Planes() {
  std::vector<uint8_t> planes(4 * platform::kPlaneBytes);
  for (int p = 0; p < 4; ++p) {
    std::memcpy(planes.data() + p * platform::kPlaneBytes, platform::VideoPlane(p),
                platform::kPlaneBytes);
  }
  return planes;
}

// The planes with pixel (0, 0) black, as the picture and region routines leave it.
std::vector<uint8_t> OriginBlack(std::vector<uint8_t> planes) {
  // The top bit of a plane's first byte belongs to pixel (0, 0). Clearing it in all four planes
  // makes that pixel colour 0 and leaves the other seven pixels of the byte alone.
  for (int p = 0; p < 4; ++p) planes[p * platform::kPlaneBytes] &= 0x7F;
  return planes;
}

std::vector<uint8_t> Palette() {
  // The reference keeps the array type, so sizeof below covers the whole palette; a plain auto
  // would decay to a pointer. Taking sizeof as the element count relies on one-byte entries.
  const auto& palette = platform::Pc().video.palette;
  return std::vector<uint8_t>(&palette[0][0], &palette[0][0] + sizeof palette);
}

// Turns /bin/true into Z:\bin\true. The result is valid just while drive Z is mapped to the host's
// root, as SetUp does.
std::string HostPathAsDos(std::string host) {
  for (char& c : host) {
    if (c == '/') c = '\\';
  }
  return "Z:" + host;
}

class DosShellTest : public launchr_test::LaunchrTest {
 protected:
  void SetUp() override {
    LaunchrTest::SetUp();
    // The interpreter is a separate process, so the simulated PC must live in memory that both can
    // reach. UsePcMemory switches this process over before drives, mode and palette are set up,
    // and the environment variable lets the child attach.
    shared_ = platform::CreateSharedPcMemory(shared_name_);
    ASSERT_NE(shared_, nullptr);
    platform::UsePcMemory(shared_);
    setenv(platform::kPcMemoryEnv, shared_name_.c_str(), 1);

    std::filesystem::create_directories(dir_ / "WORK");
    std::filesystem::create_directories(dir_ / "D" / "SUB");
    platform::TestMapDrive('C', dir_.string());
    platform::TestMapDrive('D', (dir_ / "D").string());
    platform::TestMapDrive('Z', "/");
    // The starting place that ExpectAllBack looks for: drive C, directory WORK.
    ASSERT_EQ(platform::ChangeDirectory("C:\\WORK"), 0);

    launchr::ResetSharedState();
    launchr::ResetFormEngine();
    launchr::ResetInputHub();
    launchr::ResetDrawingState();
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    launchr::SetupPalette();
    platform::SetPaletteRegister(11, 1, 2, 3);  // a register the program palette leaves alone
    graphics_test::PatternScreen();

    // A host path, since the child writes its report with a standard stream and not through a DOS
    // drive.
    report_ = dir_ / "report.txt";
    setenv(kChildReport, report_.c_str(), 1);
    // The path of this very test program as DOS sees it, ready to be used as COMSPEC.
    self_ = HostPathAsDos(std::filesystem::canonical("/proc/self/exe").string());
  }
  void TearDown() override {
    // With the role still set, a later process started from this program would act as the
    // interpreter.
    unsetenv(kChildRole);
    unsetenv(kChildReport);
    unsetenv(platform::kPcMemoryEnv);
    // Must come before the shared block is destroyed, or this process would go on using memory
    // that is gone.
    platform::UsePcMemory(nullptr);
    platform::DestroySharedPcMemory(shared_, shared_name_);
    LaunchrTest::TearDown();
  }

  // A missing file reads as an empty string, so an interpreter that did not run shows up as an
  // empty report.
  std::string Report() const {
    std::ifstream in(report_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Expects the display, the pixels, the palette and the place to be as before the shell.
  void ExpectAllBack(const std::vector<uint8_t>& planes, const std::vector<uint8_t>& palette,
                     const std::string& what) {
    EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kGraphics) << what;
    // Compared inside EXPECT_TRUE so that a difference prints one short line and not the bytes of
    // four planes.
    EXPECT_TRUE(Planes() == planes) << what << ": the screen differs";
    EXPECT_EQ(Palette(), palette) << what;
    // Drives count from 0 for A, so 2 is C. The directory is asked for on that drive by number,
    // whichever drive is current.
    EXPECT_EQ(platform::GetCurrentDrive(), 2) << what;
    std::string dir;
    EXPECT_EQ(platform::GetCurrentDirectory(2, dir), 0) << what;
    EXPECT_EQ(dir, "WORK") << what;
  }

  platform::PcMemory* shared_{nullptr};
  std::string shared_name_;
  std::filesystem::path report_;
  std::string self_;
};

// The picture must return even when the saved file is gone or cut short, so the shell cannot
// depend on that file alone.
TEST_F(DosShellTest, InterpreterRunsOnTheTextScreenAndEverythingComesBack) {
  struct Case {
    const char* name;
    const char* role;  // what the interpreter does to the saved screen
  };
  const Case cases[] = {
      {"saved screen left alone", "keep"},
      {"saved screen deleted", "delete"},
      {"saved screen cut short", "cut"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(platform::ChangeDirectory("C:\\WORK"), 0);
    ASSERT_EQ(platform::SetCurrentDrive(2), 0);
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    launchr::SetupPalette();
    graphics_test::PatternScreen();
    // Otherwise a child that failed to start could pass on the report of the row before.
    std::filesystem::remove(report_);
    // The expected screen has pixel (0, 0) black, because saving and restoring leave it so.
    const std::vector<uint8_t> planes = OriginBlack(Planes());
    const std::vector<uint8_t> palette = Palette();
    setenv(kChildRole, c.role, 1);
    launchr_test::ScopedEnv comspec("COMSPEC", self_.c_str());

    launchr::DosShell("");

    // The banner is on row 0 with the cursor just below it, the command tail is empty, and the
    // interpreter starts in the directory the program was in.
    EXPECT_EQ(Report(), "text|Tarnwell Dos Shell - Type 'Exit' to return|row 1|tail []|C:WORK")
        << c.name;
    ExpectAllBack(planes, palette, c.name);
    // The shell leaves its screen file behind afterwards, and does not write it again if the
    // interpreter deleted it.
    EXPECT_EQ(Exists("TEMPDIM.01"), std::string(c.role) != "delete") << c.name;
  }
}

// The pattern is not redrawn between rows: each starts from the screen the previous shell
// restored, so errors would add up.
TEST_F(DosShellTest, AnInterpreterThatEndsAtOnceOrIsMissingStillBringsTheScreenBack) {
  struct Case {
    const char* name;
    const char* comspec;
  };
  const Case cases[] = {
      {"host program through a drive", "Z:\\BIN\\TRUE.EXE"},
      {"no such program", "C:\\NOSUCH.EXE"},
      {"no such drive", "Q:\\COMMAND.EXE"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> planes = OriginBlack(Planes());
    const std::vector<uint8_t> palette = Palette();
    launchr_test::ScopedEnv comspec("COMSPEC", c.comspec);
    launchr::DosShell("");
    ExpectAllBack(planes, palette, c.name);
    // The screen is saved before the interpreter is started, so the file is there even if the
    // program or its drive does not exist. It opens with 80 and 480 as two 16-bit numbers.
    const std::string file = ReadBytes("TEMPDIM.01");
    ASSERT_GE(file.size(), 4u) << c.name;
    EXPECT_EQ(file.substr(0, 4), Int16(80) + Int16(480)) << c.name;
  }
}

TEST_F(DosShellTest, TheCommandInterpreterRunsUntilExitAndItsChangesAreUndone) {
  const char* bin_dir = std::getenv("LNR_BIN_DIR");
  // Without LNR_BIN_DIR, the interpreter is looked for in the bin directory beside the one holding
  // the test program.
  const std::filesystem::path command =
      bin_dir != nullptr
          ? std::filesystem::path(bin_dir) / "command"
          : std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" /
                "command";
  ASSERT_TRUE(std::filesystem::exists(command)) << command;
  const std::vector<uint8_t> planes = OriginBlack(Planes());
  const std::vector<uint8_t> palette = Palette();
  launchr_test::ScopedEnv comspec("COMSPEC", HostPathAsDos(command.string()).c_str());
  // Another drive and directory, then EXIT: the whole of the key ring.
  platform::TestPushText("D:\rcd SUB\rexit\r");
  // The three commands take 3 + 7 + 5 = 15 keys. Checking the count first proves that none was
  // dropped for lack of room; after the shell, 0 means the interpreter read them all.
  ASSERT_EQ(platform::KeyboardWaiting(), 15);

  launchr::DosShell("");

  EXPECT_EQ(platform::KeyboardWaiting(), 0);
  std::string d_dir;
  EXPECT_EQ(platform::GetCurrentDirectory(3, d_dir), 0);
  EXPECT_EQ(d_dir, "SUB");  // the interpreter did change it; the shell undid the drive change
  ExpectAllBack(planes, palette, "command interpreter");
}

// An empty or blank COMSPEC counts as unset, and any other value is used as it stands.
TEST_F(DosShellTest, InterpreterComesFromComspecOrTheDefault) {
  struct Case {
    const char* value;  // nullptr: unset
    const char* path;
  };
  const Case cases[] = {
      {nullptr, "C:\\COMMAND.EXE"},
      {"", "C:\\COMMAND.EXE"},
      {"   ", "C:\\COMMAND.EXE"},
      {"D:\\DOS\\COMMAND.EXE", "D:\\DOS\\COMMAND.EXE"},
  };
  for (const Case& c : cases) {
    launchr_test::ScopedEnv comspec("COMSPEC", c.value);
    EXPECT_EQ(launchr::CommandInterpreterPath(), c.path) << (c.value ? c.value : "(unset)");
  }
}

// The node number becomes the file's extension, so stations sharing a temporary directory do not
// overwrite each other's screen.
TEST_F(DosShellTest, WorkstationAndTemporaryDirectoryNameTheScreenImage) {
  launchr::NodeNumber = "03";
  launchr::TempDir = "C:\\";
  launchr_test::ScopedEnv comspec("COMSPEC", "Z:\\BIN\\TRUE.EXE");
  launchr::DosShell("");
  EXPECT_TRUE(Exists("TEMPDIM.03"));
  EXPECT_FALSE(Exists("TEMPDIM.01"));
}

TEST_F(DosShellTest, PasswordDecidesAndThePairIsPutBack) {
  // A password prompt of one 8-character field.
  const std::string password_screen = launchr::CrLfLines({
      launchr::HeaderOf(10, 30, 13, 50, 0, 6, 7, 8, 0, "Password"),
      "",
      "",
      "",
      launchr::FieldLineOf(launchr::InputField(11, 36, 8, 8)),
      "",
  });
  // Placed in C:\WORK, the current directory. Binary mode keeps the line ends that CrLfLines has
  // already written.
  std::ofstream(dir_ / "WORK" / "PASSWORD.SCR", std::ios::binary) << password_screen;

  struct Case {
    const char* name;
    const char* typed;
    bool runs;
  };
  const Case cases[] = {
      {.name = "right password", .typed = "SECRET\r", .runs = true},
      {.name = "wrong password", .typed = "WRONG\r", .runs = false},
      {.name = "cancelled", .typed = "\x1b", .runs = false},
  };
  for (const Case& c : cases) {
    // Both files are evidence that the shell ran, so leftovers from the previous row would make a
    // refusal look like a run.
    std::filesystem::remove(report_);
    std::filesystem::remove(dir_ / "TEMPDIM.01");
    // The pair stands for passwords already in use elsewhere. The shell must accept SECRET for its
    // own prompt and then restore these two, padded to 8 characters: ONE and five blanks.
    launchr::SetAcceptedPasswords("ONE", "TWO");
    graphics_test::PatternScreen();
    const std::vector<uint8_t> planes = OriginBlack(Planes());
    const std::vector<uint8_t> palette = Palette();
    setenv(kChildRole, "keep", 1);
    launchr_test::ScopedEnv comspec("COMSPEC", self_.c_str());
    // The keys are queued before the call because DosShell does not return until the prompt has
    // been answered.
    platform::TestPushText(c.typed);

    launchr::DosShell("SECRET");

    EXPECT_EQ(!Report().empty(), c.runs) << c.name;
    // A refused password leaves no screen file, so the check comes before the screen is saved.
    EXPECT_EQ(Exists("TEMPDIM.01"), c.runs) << c.name;
    // Both sides go through OriginBlack, so the comparison holds whether or not pixel (0, 0) was
    // blackened in that row.
    EXPECT_EQ(OriginBlack(Planes()), planes) << c.name;
    EXPECT_EQ(Palette(), palette) << c.name;
    EXPECT_EQ(launchr::AcceptedPasswords[0], "ONE     ") << c.name;
    EXPECT_EQ(launchr::AcceptedPasswords[1], "TWO     ") << c.name;
  }
}

// Eight blanks are what an empty password field holds, and they count as no password. No keys are
// queued and no prompt screen exists here, yet the interpreter runs and PasswordState stays 0.
TEST_F(DosShellTest, BlankPasswordAsksNothing) {
  setenv(kChildRole, "keep", 1);
  launchr_test::ScopedEnv comspec("COMSPEC", self_.c_str());
  launchr::DosShell("        ");
  EXPECT_THAT(Report(), ::testing::StartsWith("text|"));
  EXPECT_EQ(launchr::PasswordState, 0);
}

}  // namespace
