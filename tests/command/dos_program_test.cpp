// DOS programs: told from host programs by their contents, and refused with one line that says
// why when the PC cannot hand them to DOSBox.
#include "command/dos_program.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "command/messages.h"
#include "command/program.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"

namespace command_test {
namespace {

class DosProgramTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The host's PATH, outside a PC, is PATH: one that leads to no dosbox.
    setenv("PATH", "C:\\NOWHERE", 1);
    unsetenv("SDL_VIDEODRIVER");
  }
  void TearDown() override {
    unsetenv("PATH");
    CommandTest::TearDown();
  }
};

// How a row's file is made: its bytes, a copy of a host ELF executable, or a #! script.
enum class Make { kBytes, kElf, kScript };

struct KindRow {
  const char* what;
  Make make;
  const char* file;
  std::string bytes;
  const char* line;
  const char* screen;  // what the line leaves on the screen
  const char* log;     // what a host program wrote
  int error_level;
};

TEST_F(DosProgramTest, HostOrDosByContentsAndOneLineForWhatCannotRun) {
  const std::string no_dosbox = command::DosProgramMessage("GAME.EXE", command::kMsgDosNoDosbox);
  const std::string plain = command::DosProgramMessage("HI.COM", command::kMsgDosNoDosbox);
  const std::string empty = command::DosProgramMessage("E.COM", command::kMsgDosEmpty);
  const KindRow rows[] = {
      {.what = "ELF",
       .make = Make::kElf,
       .file = "T.EXE",
       .bytes = "",
       .line = "t",
       .screen = "",
       .log = "",
       .error_level = 1},
      {.what = "#! script",
       .make = Make::kScript,
       .file = "S.COM",
       .bytes = "",
       .line = "s x",
       .screen = "",
       .log = "s[ x]\n",
       .error_level = 0},
      {.what = "MZ",
       .make = Make::kBytes,
       .file = "GAME.EXE",
       .bytes = "MZ\x90\x00\x03\x00",
       .line = "game",
       .screen = no_dosbox.c_str(),
       .log = "",
       .error_level = 7},
      {.what = "plain .COM bytes",
       .make = Make::kBytes,
       .file = "HI.COM",
       .bytes = "\xB4\x4C\xCD\x21",
       .line = "hi.com /a",
       .screen = plain.c_str(),
       .log = "",
       .error_level = 7},
      {.what = "empty",
       .make = Make::kBytes,
       .file = "E.COM",
       .bytes = "",
       .line = "e",
       .screen = empty.c_str(),
       .log = "",
       .error_level = 7},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.make == Make::kElf) {
      fs::copy_file("/bin/false", root_ / row.file, fs::copy_options::overwrite_existing);
    } else if (row.make == Make::kScript) {
      WriteLoggingProgram(row.file, "s", 0);
    } else {
      Write(row.file, row.bytes);
    }
    fs::remove(root_ / "LOG.TXT");
    shell_.error_level = 7;
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(row.line);
    EXPECT_EQ(Screen(), row.screen);
    EXPECT_EQ(Log(), row.log);
    EXPECT_EQ(shell_.error_level, row.error_level);
  }
}

TEST_F(DosProgramTest, TheMessageGoesToTheScreenWhateverTheOutputIs) {
  Write("HI.COM", "\xC3");
  platform::SetVideoMode(platform::VideoMode::kText);
  RunLine("hi > OUT.TXT");
  EXPECT_EQ(Screen(), command::DosProgramMessage("HI.COM", command::kMsgDosNoDosbox));
  EXPECT_EQ(Read("OUT.TXT"), "");
}

TEST_F(DosProgramTest, APcWithoutAWindowNeedsAVideoDriverForDosbox) {
  // A dosbox along the PATH, which must not be started.
  WriteProgram("BIN/dosbox", "echo started > '" + (root_ / "STARTED").string() + "'");
  setenv("PATH", (root_ / "BIN").c_str(), 1);
  Write("HI.COM", "\xC3");
  platform::SetVideoMode(platform::VideoMode::kText);
  RunLine("hi");
  EXPECT_EQ(Screen(), command::DosProgramMessage("HI.COM", command::kMsgDosNoDisplay));
  EXPECT_FALSE(HostExists("STARTED"));
}

TEST_F(DosProgramTest, ADosProgramThatRanLeavesErrorlevelZero) {
  WriteProgram("BIN/dosbox", "exit 5");
  setenv("PATH", (root_ / "BIN").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Write("HI.COM", "\xC3");
  shell_.error_level = 7;
  RunLine("hi");
  EXPECT_EQ(shell_.error_level, 0);  // DOSBox hands no exit code back
  EXPECT_TRUE(ScreenHas("HI.COM is a DOS program: it runs in DOSBox."));
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace command_test
