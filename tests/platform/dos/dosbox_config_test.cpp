// DOSBox's configuration: the PC's drives at their letters, the current directory, the program
// and its tail, and the window.
#include "platform/dos/dosbox_config.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Builds DosboxSetup values, passes them to DosboxConfig and checks the configuration text it
// writes. The first test starts each case from BasicSetup, lets the case alter it, and compares
// the whole list of startup lines that Autoexec cuts out of the text, so order and omissions count
// as well. The other tests cover program names that DOS cannot express, and the window and sound
// settings, for which fragments of the text are enough. Host paths go in; drive letters and
// upper-case DOS paths are expected back.
DosboxSetup BasicSetup() {
  DosboxSetup setup;
  setup.drive_roots[2] = "/srv/c";
  setup.drive_roots[3] = "/home/ann";
  setup.drive_roots[25] = "/";
  setup.current_drive = 2;
  setup.current_dir = "/srv/c";
  setup.program_drive = 2;
  setup.program = "/srv/c/HELLO.COM";
  return setup;
}

// The [autoexec] section's lines.
std::vector<std::string> Autoexec(const std::string& config) {
  std::vector<std::string> lines;
  const size_t start = config.find("[autoexec]\n");
  if (start == std::string::npos) return lines;
  // 11 is the length of the header with its newline. From here everything up to the end of the
  // text is taken, so a section written after [autoexec] would show up as extra lines.
  size_t at = start + 11;
  while (at < config.size()) {
    const size_t end = config.find('\n', at);
    // For a last line without a newline, end is npos and the huge count is cut to what remains. A
    // final newline adds no empty line, because the loop then stops at the text's size.
    lines.push_back(config.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The change is a plain function pointer, so the lambdas in the table cannot capture anything.
struct ConfigCase {
  const char* what;
  void (*change)(DosboxSetup&);
  std::vector<std::string> autoexec;
};

TEST(DosboxConfig, DrivesCurrentDirectoryAndProgram) {
  const ConfigCase cases[] = {
      {.what = "the PC's drives at their letters, the host's root left out",
       .change = [](DosboxSetup&) {},
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"", "C:", "cd \\",
                    "C:\\HELLO.COM", "exit"}},
      {.what = "current directory on another drive, lower-case host names",
       .change =
           [](DosboxSetup& s) {
             s.current_drive = 3;
             // Below D:'s root /home/ann this leaves games/data, which must come out as
             // \GAMES\DATA.
             s.current_dir = "/home/ann/games/data";
             s.program_drive = 3;
             s.program = "/home/ann/games/run.exe";
           },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"",
                    "D:", "cd \\GAMES\\DATA", "D:\\GAMES\\RUN.EXE", "exit"}},
      {.what = "the tail as given, a % kept literally, control characters dropped",
       .change = [](DosboxSetup& s) { s.tail = " /x 100% a\r\nexit\x1A"; },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"", "C:", "cd \\",
                    "C:\\HELLO.COM /x 100%% aexit", "exit"}},
      {.what = "a tail without its leading blank gets one",
       .change = [](DosboxSetup& s) { s.tail = "abc"; },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"", "C:", "cd \\",
                    "C:\\HELLO.COM abc", "exit"}},
      {.what = "a folder that is no 8.3 name is mounted by itself at Y:",
       .change =
           [](DosboxSetup& s) {
             // The folder lies below C:'s root, yet its name has blanks and more than eight
             // characters. As the root of Y: it never has to be named in DOS, so both the
             // directory change and the program path start at Y:\.
             s.current_dir = "/srv/c/Long Folder Name";
             s.program = "/srv/c/Long Folder Name/GO.COM";
           },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"",
                    "mount Y \"/srv/c/Long Folder Name\"", "Y:", "cd \\", "Y:\\GO.COM", "exit"}},
      {.what = "a program on the host's root (Z:) is reached through its own folder",
       .change =
           [](DosboxSetup& s) {
             s.current_drive = 25;
             s.current_dir = "/opt/dos";
             s.program_drive = 25;
             s.program = "/opt/dos/GAME.EXE";
           },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"",
                    "mount Y \"/opt/dos\"", "Y:", "cd \\", "Y:\\GAME.EXE", "exit"}},
      {.what = "C: inside D: is reached on the drive it was found on",
       .change =
           [](DosboxSetup& s) {
             // The program could also be reached as D:\PC\HELLO.COM; the drive numbers, still 2
             // from BasicSetup, call for C:.
             s.drive_roots[2] = "/home/ann/pc";
             s.current_dir = "/home/ann/pc";
             s.program = "/home/ann/pc/HELLO.COM";
           },
       .autoexec = {"@echo off", "mount C \"/home/ann/pc\"", "mount D \"/home/ann\"", "C:", "cd \\",
                    "C:\\HELLO.COM", "exit"}},
      {.what = "a drive whose folder no line can name stays out; % in a folder is doubled",
       .change =
           [](DosboxSetup& s) {
             // A double quote would end the quoted folder in the mount line early, and the line
             // break in F:'s folder would split the line in two. Of the three changed drives only
             // E: is therefore expected.
             s.drive_roots[3] = "/home/a\"b";
             s.drive_roots[4] = "/data/100%";
             s.drive_roots[5] = "/bad\nline";
           },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount E \"/data/100%%\"", "C:", "cd \\",
                    "C:\\HELLO.COM", "exit"}},
      {.what = "an unreachable current directory leaves DOSBox in the program's",
       .change =
           [](DosboxSetup& s) {
             s.current_dir = "";
             s.program = "/srv/c/BIN/HELLO.COM";
           },
       .autoexec = {"@echo off", "mount C \"/srv/c\"", "mount D \"/home/ann\"", "C:", "cd \\BIN",
                    "C:\\BIN\\HELLO.COM", "exit"}},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one case's changes out of the next.
    DosboxSetup setup = BasicSetup();
    c.change(setup);
    std::string config;
    ASSERT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kOk);
    EXPECT_EQ(Autoexec(config), c.autoexec);
  }
}

TEST(DosboxConfig, AProgramWhoseOwnNameIsNoDosNameCannotBeNamed) {
  DosboxSetup setup = BasicSetup();
  setup.program = "/srv/c/my game.com";
  std::string config = "old";
  EXPECT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kNoDosName);
  // LONGERNAME has ten characters where DOS allows eight.
  setup.program = "/opt/dos/LONGERNAME.COM";  // its folder could be mounted, its name not
  EXPECT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kNoDosName);
  setup.program = "/opt/long folder/game.com";  // a long folder is mounted by itself
  EXPECT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kOk);
  EXPECT_THAT(config, HasSubstr("mount Y \"/opt/long folder\"\n"));
}

// One setup goes through three stages, each building on the one before. The first relies on the
// window's default, which BasicSetup leaves untouched.
TEST(DosboxConfig, TheWindowAndTheSound) {
  DosboxSetup setup = BasicSetup();
  std::string config;
  // Headless: no size to keep, and quiet.
  setup.sound = false;
  ASSERT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kOk);
  EXPECT_THAT(config, HasSubstr("[sdl]\nfullscreen=false\n"));
  EXPECT_THAT(config, HasSubstr("output=surface\n"));
  EXPECT_THAT(config, Not(HasSubstr("windowresolution")));
  EXPECT_THAT(config, HasSubstr("[mixer]\nnosound=true\n"));
  // A window: DOSBox's takes its size.
  setup.sound = true;
  setup.window = DosboxWindow{
      .shown = true, .full_screen = false, .x = 40, .y = 30, .width = 1280, .height = 960};
  ASSERT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kOk);
  EXPECT_THAT(config, HasSubstr("fullscreen=false\n"));
  // Matching both lines as one string also fixes their order, and shows the output switching from
  // surface to opengl once there is a window.
  EXPECT_THAT(config, HasSubstr("windowresolution=1280x960\noutput=opengl\n"));
  EXPECT_THAT(config, HasSubstr("[mixer]\nnosound=false\n"));
  // Full screen as the PC is.
  setup.window.full_screen = true;
  ASSERT_EQ(DosboxConfig(setup, config), DosboxConfigResult::kOk);
  EXPECT_THAT(config, HasSubstr("fullscreen=true\nfullresolution=desktop\n"));
}

}  // namespace
}  // namespace platform
