// Process services: environment, command tail, exit, and running host programs through a drive.
#include "platform/dos/process.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/core/shared_pc.h"
#include "platform/dos/child_wait.h"
#include "platform/dos/dos_fixture.h"
#include "platform/dos/error.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/spawn.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

extern char** environ;

namespace platform {
namespace {

using ::testing::HasSubstr;

// Started as the child of the attach test, this program behaves as one that knows the PC: it
// attaches to the block named in LNRPC_SHM and finds the keys left in the ring. It lives until
// the PC has looked at the keys after the attach grace: the grace runs on the host's clock from
// before this program started; then it writes two lines to its terminal, each once the one before
// is on the screen. The PC's wait shows what arrived, then looks at the keys, then sleeps again:
// the second line shows only after the look that followed the first.
[[maybe_unused]] const bool g_attach_child = [] {
  const char* role = std::getenv("LNR_DOS_TEST_CHILD");
  if (role == nullptr || std::string(role) != "attach") return false;
  Pc();
  std::this_thread::sleep_for(kAttachGrace);
  for (const std::string line : {"first", "second"}) {
    const std::string written = line + "\r\n";
    if (write(STDOUT_FILENO, written.data(), written.size()) !=
        static_cast<ssize_t>(written.size())) {
      _exit(4);
    }
    const bool shown = TestWaitFor([&] {
      std::string text;
      for (const uint16_t cell : Pc().video.text_cells) text += static_cast<char>(cell & 0xFF);
      return text.find(line) != std::string::npos;
    });
    if (!shown) _exit(5);
  }
  // The three keys the test typed are still in the ring (unread keys would come back to it from
  // the terminal only once this program has ended).
  _exit(AttachedToPc() && KeyboardWaiting() == 3 ? 42 : 3);
}();

class DosProcess : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    TestMapDrive('Z', "/");
  }

  static std::string Row(int row) {
    std::string text;
    for (int col = 0; col < kTextColumns; ++col) {
      text += static_cast<char>(Pc().video.text_cells[row * kTextColumns + col] & 0xFF);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  static std::string Screen() {
    std::string text;
    for (int row = 0; row < kTextRows; ++row) text += Row(row) + "\n";
    return text;
  }

  static int Run(const std::string& program, const std::string& tail) {
    int exit_code = -1;
    EXPECT_EQ(RunProgram(program, tail, exit_code), kDosOk) << program;
    return exit_code;
  }
};

TEST_F(DosProcess, HostProgramsHandBackTheirExitCodes) {
  // program, tail -> exit code
  const std::vector<std::tuple<std::string, std::string, int>> cases = {
      {"Z:\\BIN\\TRUE.EXE", "", 0},
      {"Z:\\BIN\\FALSE.EXE", "", 1},
      {"z:\\usr\\bin\\false.exe", "ignored arguments", 1},
      {"Z:\\USR\\BIN\\LS.EXE", "/no-such-dir-here", 2},
  };
  EXPECT_EQ(LastExitCode(), 0);  // before any program
  for (const auto& [program, tail, code] : cases) {
    EXPECT_EQ(Run(program, tail), code) << program;
    EXPECT_EQ(LastExitCode(), code) << "the PC remembers the last one: " << program;
  }
  EXPECT_THAT(Screen(), HasSubstr("no-such-dir-here"));  // standard error reaches the console
}

TEST_F(DosProcess, OutputAppearsOnTheConsoleInCodePage437) {
  EXPECT_EQ(Run("Z:\\BIN\\ECHO.EXE", "  hello   world  "), 0);  // split at blanks
  EXPECT_EQ(Row(0), "hello world");
  // printf's own escapes: a line end, then U+2500 (box drawing), which is byte 0xC4 on the PC.
  EXPECT_EQ(Run("Z:\\BIN\\PRINTF.EXE", "A\\n\\342\\224\\200B\\n"), 0);
  EXPECT_EQ(Row(1), "A");
  EXPECT_EQ(Row(2),
            "\xC4"
            "B");  // the line end also returned to column 0
  // An argument reaches the host program in UTF-8 and comes back as the PC's byte.
  EXPECT_EQ(Run("Z:\\BIN\\ECHO.EXE", "caf\x82"), 0);
  EXPECT_EQ(Row(3), "caf\x82");
  int row = -1, col = -1;
  ConsoleGetCursor(row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 0);
}

TEST_F(DosProcess, TailEnvironmentAndWorkingDirectoryOfTheChild) {
  setenv("LNR_TEST_MARK", "present", 1);
  EXPECT_EQ(Run("Z:\\BIN\\PRINTENV.EXE", " LNRPC_TAIL  LNR_TEST_MARK "), 0);
  EXPECT_EQ(Row(0), " LNRPC_TAIL  LNR_TEST_MARK");  // the raw tail, blanks included
  EXPECT_EQ(Row(1), "present");
  Dir("SUB");
  ASSERT_EQ(ChangeDirectory("C:\\SUB"), kDosOk);
  EXPECT_EQ(Run("Z:\\BIN\\PWD.EXE", ""), 0);
  EXPECT_EQ(Row(2), std::filesystem::canonical(root_ + "/SUB").string());
}

TEST_F(DosProcess, HostProgramsGetTheHostsPathAndThePcsComesBack) {
  const std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", "C:\\;Z:\\USR\\BIN", 1);
  setenv(kHostPathEnv, "/usr/local/bin:/usr/bin", 1);
  EXPECT_EQ(Run("Z:\\BIN\\PRINTENV.EXE", "PATH LNRPC_DOS_PATH"), 0);
  EXPECT_EQ(Row(0), "/usr/local/bin:/usr/bin");
  EXPECT_EQ(Row(1), "C:\\;Z:\\USR\\BIN");
  // A program that knows the PC, started that way, has the PC's PATH back as it starts.
  setenv("PATH", "/usr/local/bin:/usr/bin", 1);
  setenv(kDosPathEnv, "C:\\;Z:\\USR\\BIN", 1);
  char program[] = "command";
  char* argv[] = {program, nullptr};
  SetProgramArguments(1, argv);
  EXPECT_EQ(GetEnvironment("PATH"), "C:\\;Z:\\USR\\BIN");
  EXPECT_EQ(std::getenv(kDosPathEnv), nullptr);
  // Outside a PC nothing changes.
  unsetenv(kHostPathEnv);
  EXPECT_EQ(Run("Z:\\BIN\\PRINTENV.EXE", "PATH"), 0);
  EXPECT_EQ(Row(2), "C:\\;Z:\\USR\\BIN");
  setenv("PATH", saved.c_str(), 1);
}

TEST_F(DosProcess, ADoubleQuotedArgumentReachesAHostProgramAsOne) {
  // tail -> the arguments
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"\"hello world\" x", {"hello world", "x"}},
      {"  a\"b c\"d  \"\"  e", {"ab cd", "", "e"}},
      {"\"open to the end", {"open to the end"}},
      {"plain  words\t", {"plain", "words"}},
  };
  for (const auto& [tail, arguments] : cases) {
    EXPECT_EQ(SplitQuotedArguments(tail), arguments) << tail;
  }
  EXPECT_EQ(Run("Z:\\BIN\\PRINTF.EXE", "[%s]\\n \"hello world\" x"), 0);
  EXPECT_EQ(Row(0), "[hello world]");
  EXPECT_EQ(Row(1), "[x]");
}

// The console's own type and colours replace the host terminal's: programs choose colours for a
// dark screen.
TEST_F(DosProcess, HostProgramsLearnTheConsolesTypeAndColours) {
  const std::string saved = std::getenv("COLORFGBG") != nullptr ? std::getenv("COLORFGBG") : "";
  setenv("COLORFGBG", "0;15", 1);  // the host terminal's dark on white
  EXPECT_EQ(Run("Z:\\BIN\\PRINTENV.EXE", "TERM COLORFGBG"), 0);
  EXPECT_EQ(Row(0), "xterm-256color");
  EXPECT_EQ(Row(1), "7;0");
  if (saved.empty()) {
    unsetenv("COLORFGBG");
  } else {
    setenv("COLORFGBG", saved.c_str(), 1);
  }
}

// A DOS path in the tail reaches a host program as the host path it names; the raw tail stays in
// LNRPC_TAIL for a program that knows the PC.
TEST_F(DosProcess, ADosPathReachesAHostProgramAsItsHostPath) {
  Put("NOTES.TXT");
  EXPECT_EQ(Run("Z:\\BIN\\PRINTF.EXE", "[%s]\\n c:\\notes.txt plain"), 0);
  EXPECT_EQ(Row(0), "[" + root_ + "/NOTES.TXT]");
  EXPECT_EQ(Row(1), "[plain]");
  EXPECT_EQ(Run("Z:\\BIN\\SH.EXE", "-c \"printenv LNRPC_TAIL; echo $0\" C:\\NOTES.TXT"), 0);
  EXPECT_EQ(Row(2), "-c \"printenv LNRPC_TAIL; echo $0\" C:\\NOTES.TXT");
  EXPECT_EQ(Row(3), root_ + "/NOTES.TXT");
}

// A host program gets the host's variables with the DOS ones over them; a program that knows the
// PC, started that way, sees the DOS environment alone again.
TEST_F(DosProcess, HostProgramsGetTheHostsVariablesAndTheDosOnesOverThem) {
  std::vector<std::string> saved;
  for (char** entry = environ; *entry != nullptr; ++entry) saved.emplace_back(*entry);
  clearenv();
  setenv("PATH", "C:\\;Z:\\USR\\BIN", 1);
  setenv("LNRBOTH", "from dos", 1);
  setenv("LNRDOSONLY", "d", 1);
  setenv(kHostPathEnv, "/usr/bin:/bin", 1);
  setenv("LNRPC_HOST_LNRBOTH", "from host", 1);
  setenv("LNRPC_HOST_HOSTONLY", "h", 1);
  EXPECT_EQ(Run("Z:\\BIN\\PRINTENV.EXE", "HOSTONLY LNRDOSONLY LNRBOTH PATH"), 0);
  EXPECT_EQ(Row(0), "h");
  EXPECT_EQ(Row(1), "d");
  EXPECT_EQ(Row(2), "from dos");
  EXPECT_EQ(Row(3), "/usr/bin:/bin");

  const std::vector<std::string> child = HostProgramEnvironment();
  clearenv();
  for (const std::string& entry : child) putenv(const_cast<char*>(entry.c_str()));
  RestoreDosEnvironment();
  EXPECT_EQ(GetEnvironment("HOSTONLY"), "");
  EXPECT_EQ(GetEnvironment("LNRDOSONLY"), "d");
  EXPECT_EQ(GetEnvironment("LNRBOTH"), "from dos");
  EXPECT_EQ(GetEnvironment("PATH"), "C:\\;Z:\\USR\\BIN");
  EXPECT_EQ(GetEnvironment("LNRPC_HOST_HOSTONLY"), "h");  // still there for the next host program
  clearenv();
  for (const std::string& entry : saved) {
    const size_t equals = entry.find('=');
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
}

TEST_F(DosProcess, ADriveMappedToARelativeFolderRunsItsProgramsThere) {
  std::filesystem::copy_file("/usr/bin/pwd", root_ + "/PWD");
  Dir("SUB");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(top_);
  TestMapDrive('Y', "drive");
  ASSERT_EQ(SetCurrentDrive(24), kDosOk);
  ASSERT_EQ(ChangeDirectory("SUB"), kDosOk);
  int exit_code = -1;
  const int error = RunProgram("Y:\\PWD.EXE", "", exit_code);
  std::filesystem::current_path(before);
  EXPECT_EQ(error, kDosOk);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(Row(0), std::filesystem::canonical(root_ + "/SUB").string());
}

TEST_F(DosProcess, TheDrivesCopyOfAPcProgramRunsThePcsOwnBuild) {
  // The drive holds a copy of the PC's program; the PC's build prints something else. Each notes
  // in a log that it ran, and prints a line on its standard output: a host program's reaches the
  // screen through its terminal, the PC's own build has none (it draws through the block).
  const std::string log = root_ + "/RAN.LOG";
  auto script = [&](const std::string& text) {
    return "#!/bin/sh\necho " + text + " \"$@\" >>" + log + "\necho " + text + " on screen\n";
  };
  Put("COMMAND", script("drive copy"), 0755);
  Dir("LAUNCHR");
  Put("LAUNCHR/LAUNCHR", script("drive launchr"), 0755);
  Put("OWN", script("own build"), 0755);
  Put("OTHER", script("other"), 0755);
  auto ran = [&] {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return lines;
  };
  OwnProgram& own = Pc().machine.own_programs[0];
  std::snprintf(own.drive_file, sizeof own.drive_file, "%s/COMMAND", root_.c_str());
  std::snprintf(own.installed, sizeof own.installed, "%s/OWN", root_.c_str());
  EXPECT_EQ(Run("C:\\COMMAND.EXE", "/C X"), 0);
  EXPECT_EQ(Run("c:\\command", ""), 0);  // any DOS name of the same file
  EXPECT_EQ(ran(), (std::vector<std::string>{"own build /C X", "own build"}));
  EXPECT_EQ(Screen(), std::string(kTextRows, '\n')) << "no terminal of its own";
  EXPECT_EQ(Run("C:\\OTHER.EXE", ""), 0);
  EXPECT_EQ(Row(0), "other on screen");
  EXPECT_EQ(Run("C:\\LAUNCHR\\LAUNCHR.EXE", ""), 0);  // no entry for it: the drive's file
  EXPECT_EQ(Row(1), "drive launchr on screen");
  // An entry that leads nowhere, or is not terminated inside the block, is passed by.
  std::snprintf(own.installed, sizeof own.installed, "%s/GONE", root_.c_str());
  EXPECT_EQ(Run("C:\\COMMAND.EXE", ""), 0);
  EXPECT_EQ(Row(2), "drive copy on screen");
  std::memset(own.installed, 'x', sizeof own.installed);
  EXPECT_EQ(Run("C:\\COMMAND.EXE", ""), 0);
  EXPECT_EQ(Row(3), "drive copy on screen");
  EXPECT_EQ(ran(), (std::vector<std::string>{"own build /C X", "own build", "other",
                                             "drive launchr", "drive copy", "drive copy"}));
}

TEST_F(DosProcess, ProgramsThatCannotRun) {
  Put("NOTEXEC.EXE", "text", 0644);
  Dir("FOLDER");
  // program -> error of RunProgram
  const std::vector<std::pair<std::string, int>> cases = {
      {"C:\\MISSING.EXE", kDosFileNotFound}, {"C:\\FOLDER", kDosFileNotFound},
      {"C:\\NOTEXEC.EXE", kDosAccessDenied}, {"C:\\NODIR\\X.EXE", kDosPathNotFound},
      {"Q:\\X.EXE", kDosInvalidDrive},
  };
  for (const auto& [program, error] : cases) {
    int exit_code = -1;
    EXPECT_EQ(RunProgram(program, "", exit_code), error) << program;
  }
}

TEST_F(DosProcess, HostProgramsRunOnATerminalOf80By25) {
  EXPECT_EQ(Run("Z:\\BIN\\STTY.EXE", "size"), 0);
  EXPECT_EQ(Row(0), "25 80");
  EXPECT_EQ(Run("Z:\\USR\\BIN\\PRINTENV.EXE", "TERM"), 0);
  EXPECT_EQ(Row(1), "xterm-256color");
  // A colour the program sets shows as the cell's attribute.
  EXPECT_EQ(Run("Z:\\USR\\BIN\\PRINTF.EXE", "\\033[1;33;44mY\\033[0m"), 0);
  EXPECT_EQ(Pc().video.text_cells[2 * kTextColumns], 0x1E00 | 'Y');
}

TEST_F(DosProcess, ACursesProgramsColoursBecomeTextAttributes) {
  // dialog's own colours: the screen bold cyan on blue, the box black on light grey, the title
  // bold blue on light grey. Enter closes the box; the picture stays, as on any terminal.
  setenv("DIALOGRC", "/dev/null", 1);
  TestPushKey(13, 0x1C);
  EXPECT_EQ(Run("Z:\\USR\\BIN\\DIALOG.EXE", "--title Greeting --msgbox Hello 7 40"), 0);
  unsetenv("DIALOGRC");
  const auto cell = [](int row, int col) {
    return Pc().video.text_cells[row * kTextColumns + col];
  };
  int box_row = -1;
  for (int row = 0; row < kTextRows && box_row < 0; ++row) {
    if (Row(row).find("Hello") != std::string::npos) box_row = row;
  }
  ASSERT_GE(box_row, 1) << Screen();
  const int hello_col = static_cast<int>(Row(box_row).find("Hello"));
  EXPECT_EQ(cell(box_row, hello_col), 0x7000 | 'H');
  const int title_col = static_cast<int>(Row(box_row - 1).find("Greeting"));
  ASSERT_GT(title_col, 0) << Screen();
  EXPECT_EQ(cell(box_row - 1, title_col), 0x7900 | 'G');
  EXPECT_EQ(cell(kTextRows - 1, 0) >> 12, 1) << "the screen's background is blue";
}

TEST_F(DosProcess, TypedKeysReachStandardInputThroughTheTerminalsLineEditing) {
  const std::string out = top_ + "/typed.out";
  TestPushText("abx");
  TestPushKey(8, 0x0E);  // Backspace takes back the x
  TestPushText("c\r");
  TestPushKey(4, 0x20);  // Ctrl+D ends the input
  EXPECT_EQ(Run("Z:\\USR\\BIN\\TEE.EXE", out), 0);
  EXPECT_EQ(Slurp(out), "abc\n");
  EXPECT_EQ(Row(0), "abc");  // echoed by the terminal as typed
  EXPECT_EQ(Row(1), "abc");  // and written back by the program
  EXPECT_EQ(KeyboardWaiting(), 0);
}

// Keys typed while the PC's wait for the program sleeps wake it and reach the program; a program
// that never got its line would be ended by the timeout with 124. The first key shows on the
// screen once the PC hands keys to the terminal: from then on it sleeps watching the ring, and
// the rest are typed.
TEST_F(DosProcess, KeysTypedWhileTheProgramWaitsReachIt) {
  bool handed_on = false;
  std::thread typist([&] {
    TestPushText("l");
    handed_on = TestWaitFor([] { return Row(0) == "l"; });
    TestPushText("ate\r");
  });
  const int exit_code = Run("Z:\\USR\\BIN\\TIMEOUT.EXE", "5 /usr/bin/head -n 1");
  typist.join();
  EXPECT_TRUE(handed_on);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(Row(0), "late");  // echoed as typed
  EXPECT_EQ(Row(1), "late");  // and written back by the program
}

// A program that writes far faster than the screen is drawn: what it writes is held back at a
// bound while the screen catches up, never lost or reordered, and the screen ends on its last
// lines with the cursor below them.
TEST_F(DosProcess, AFloodOfOutputEndsOnItsLastLines) {
  EXPECT_EQ(Run("Z:\\USR\\BIN\\SEQ.EXE", "1 400000"), 0);
  for (int row = 0; row < kTextRows - 1; ++row) {
    EXPECT_EQ(Row(row), std::to_string(400000 - (kTextRows - 2) + row));
  }
  EXPECT_EQ(Row(kTextRows - 1), "");
  EXPECT_EQ(Pc().video.cursor_row, kTextRows - 1);
  EXPECT_EQ(Pc().video.cursor_col, 0);
  // One line of two million characters and three, wrapped: where it ends counts every byte.
  EXPECT_EQ(Run("Z:\\BIN\\SH.EXE", "-c \"head -c 2000003 /dev/zero | tr '\\0' x\""), 0);
  EXPECT_EQ(Row(kTextRows - 2), std::string(kTextColumns, 'x'));
  EXPECT_EQ(Row(kTextRows - 1), "xxx");
  EXPECT_EQ(Pc().video.cursor_col, 3);
}

TEST_F(DosProcess, CtrlCInterruptsAHostProgram) {
  TestPushKey(3, 0x2E);
  // Killed by SIGINT: 128 + 2, as a host shell reports it.
  EXPECT_EQ(Run("Z:\\BIN\\SLEEP.EXE", "20"), 130);
  EXPECT_THAT(Row(0), HasSubstr("^C"));
}

// A program that floods the terminal without end still gets its keys: Ctrl+C stops it.
TEST_F(DosProcess, CtrlCStopsAProgramFloodingTheTerminal) {
  bool flooding = false;
  std::thread typist([&] {
    // In the middle of the flood: the screen has filled and scrolls.
    flooding = TestWaitFor([] { return Row(kTextRows - 2) == "flood"; });
    TestPushKey(3, 0x2E);
  });
  EXPECT_EQ(Run("Z:\\USR\\BIN\\YES.EXE", "flood"), 128 + SIGINT);
  typist.join();
  EXPECT_TRUE(flooding);
  EXPECT_EQ(Row(0), "flood");
}

TEST_F(DosProcess, KeysTypedAfterCtrlCWaitInTheRingForWhatRunsNext) {
  TestPushKey(3, 0x2E);
  TestPushText("ver\r");
  EXPECT_EQ(Run("Z:\\BIN\\SLEEP.EXE", "20"), 128 + SIGINT);
  std::string typed;
  KeyStroke key;
  while (KeyboardReadNow(key)) typed += static_cast<char>(key.character);
  EXPECT_EQ(typed, "ver\r");
}

// A program that never reads its input while keys are typed far beyond what its terminal holds:
// the PC takes keys only while the program could take what was sent before, and never waits on
// the full terminal, so the program still ends on its own and its exit code arrives. The keys it
// never read come back to the ring for what runs next (the oldest 15, as the ring keeps them),
// without the terminal's key sequences, and nothing of a sequence comes back as a key.
TEST_F(DosProcess, AProgramThatNeverReadsItsKeysNeverHoldsThePcUp) {
  struct Case {
    const char* what;
    std::vector<KeyStroke> pattern;  // typed over and over
    size_t pattern_bytes;            // what the terminal sends the program for one round of it
    size_t flood_bytes;              // at most this much is typed
    bool held_back;                  // the PC stops taking keys before all of it is typed
    std::string given_back;          // the characters of the first keys in the ring afterwards
  };
  const std::vector<Case> cases = {
      // Whole lines fill the terminal's input queue, and then the PC holds the rest back; F12's
      // sequence does not come back.
      {.what = "lines",
       .pattern = {{'0', 0}, {'1', 0}, {0, 0x86} /* F12 */, {13, 0x1C}},
       .pattern_bytes = 8,
       .flood_bytes = 256 * 1024,
       .held_back = true,
       .given_back = "01\r01\r01\r01\r01\r"},
      // A line never ended: the terminal's line editing drops what no longer fits in it.
      {.what = "one long line of Up keys",
       .pattern = {{0, 0x48}},
       .pattern_bytes = 3,
       .flood_bytes = 64 * 1024,
       .held_back = false,
       .given_back = ""},
  };
  // Typing goes on while the ring takes the keys; once kLeastBytes are typed (half again what a
  // terminal's input queue holds), a key that the ring has refused for a second means the PC holds
  // the rest back, and typing ends.
  constexpr size_t kLeastBytes = 6 * 1024;
  // A pipe the program waits on; the typist writes a line to it when the typing is over.
  const std::string done = root_ + "/DONE";
  for (const Case& c : cases) {
    std::filesystem::remove(done);
    ASSERT_EQ(mkfifo(done.c_str(), 0600), 0);
    size_t typed_bytes = 0;
    std::thread typist([&] {
      size_t keys = 0;
      auto refused_since = std::chrono::steady_clock::now();
      bool refused = false;
      while (keys * c.pattern_bytes < c.flood_bytes * c.pattern.size()) {
        const KeyStroke key = c.pattern[keys % c.pattern.size()];
        if (TestPushKey(key.character, key.scan)) {
          ++keys;
          refused = false;
          continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!refused) refused_since = now;
        refused = true;
        // A full minute without room before kLeastBytes is only a guard against a PC that stopped.
        const bool enough = keys * c.pattern_bytes >= kLeastBytes * c.pattern.size();
        if (now - refused_since > std::chrono::seconds(enough ? 1 : 60)) break;
        // Nothing tells when the PC takes a key from the ring: the typist looks again soon.
        usleep(100);
      }
      typed_bytes = keys * c.pattern_bytes / c.pattern.size();
      std::ofstream(done) << "typed\n";
    });
    // The program ends on its own once the typing is over, never having read a key.
    EXPECT_EQ(Run("Z:\\BIN\\SH.EXE", "-c \"read typed <DONE; exit 7\""), 7) << c.what;
    // A reader of the pipe's own, so that the typist's line never waits for a program gone early.
    const int release = open(done.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    typist.join();
    if (release >= 0) close(release);
    EXPECT_GE(typed_bytes, kLeastBytes) << c.what;
    if (c.held_back) {
      EXPECT_LT(typed_bytes, c.flood_bytes) << c.what;
    }
    std::vector<KeyStroke> ring;
    KeyStroke key;
    while (KeyboardReadNow(key)) ring.push_back(key);
    ASSERT_GE(ring.size(), c.given_back.size()) << c.what;
    for (size_t i = 0; i < ring.size(); ++i) {
      if (i < c.given_back.size()) {
        EXPECT_EQ(ring[i].character, static_cast<uint8_t>(c.given_back[i])) << c.what << " " << i;
        continue;
      }
      // Behind them only keys still waiting in the ring as typed.
      const bool typed = std::any_of(c.pattern.begin(), c.pattern.end(), [&](KeyStroke k) {
        return k.character == ring[i].character && k.scan == ring[i].scan;
      });
      EXPECT_TRUE(typed) << c.what << ": key " << i << " is " << int{ring[i].character} << "/"
                         << int{ring[i].scan};
    }
  }
}

TEST_F(DosProcess, AProgramLeftRunningInTheBackgroundHoldsNothingUp) {
  // The script ends at once; what it left behind, deaf to the hangup, keeps the terminal open and
  // writes to it once the test says "go" through a pipe, and then notes in LATE how that went.
  const std::string script = root_ + "/bg";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\ntrap '' HUP\n(read go <GO; echo late; echo $? >LATE) &\necho started\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ASSERT_EQ(mkfifo((root_ + "/GO").c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("C:\\BG.EXE", ""), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
  EXPECT_EQ(Row(0), "started");
  // Opened for reading and writing, the pipe takes the line at once and keeps it for the reader.
  const int go = open((root_ + "/GO").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(go, 0);
  ASSERT_EQ(write(go, "go\n", 3), 3);
  const bool wrote = TestWaitInFolder(root_, [&] { return Slurp(root_ + "/LATE").size() > 1; });
  close(go);
  ASSERT_TRUE(wrote) << "what was left behind never wrote its late line";
  EXPECT_NE(Slurp(root_ + "/LATE"), "0\n") << "the late line found no terminal to write to";
  // The terminal went with the program: the late line never reaches the screen.
  EXPECT_THAT(Screen(), ::testing::Not(HasSubstr("late")));
}

// Says "go" through the pipe GO (made in the drive's root) once `ready` holds, from a thread of
// its own while the program runs; the pipe, open at both ends here, keeps the line for the program.
class GoSignal {
 public:
  GoSignal(const std::string& root, std::function<bool()> ready) {
    const std::string path = root + "/GO";
    if (mkfifo(path.c_str(), 0600) == 0) fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    thread_ = std::thread([this, ready = std::move(ready)] {
      ready_ = TestWaitFor(ready);
      said_ = write(fd_, "go\n", 3) == 3;
    });
  }
  ~GoSignal() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  // Whether `ready` held in time and the line went out; call once the program has ended.
  bool Said() {
    if (thread_.joinable()) thread_.join();
    return ready_ && said_;
  }

 private:
  int fd_{-1};
  bool ready_{false};
  bool said_{false};
  std::thread thread_;
};

TEST_F(DosProcess, CtrlCIsTheTerminalsInterruptNeverAKillFromOutside) {
  // A program that ignores the interrupt goes on to its own end, however often Ctrl+C comes: it
  // ends on "go", said once the PC has handed every Ctrl+C to the terminal, which echoed one.
  TestPushKey(3, 0x2E);
  TestPushKey(3, 0x2E);
  TestPushKey(3, 0x2E);
  GoSignal go(root_,
              [] { return KeyboardWaiting() == 0 && Screen().find("^C") != std::string::npos; });
  EXPECT_EQ(Run("Z:\\BIN\\ENV.EXE", "--ignore-signal=INT /bin/sh -c \"read go <GO\""), 0);
  EXPECT_TRUE(go.Said()) << Screen();
  EXPECT_EQ(KeyboardWaiting(), 0);
}

TEST_F(DosProcess, AProgramStoppedByCtrlZGoesOnSinceNothingElseCouldResumeIt) {
  // The program is stopped on Ctrl+Z as a full-screen program stops itself once it has put the
  // terminal right (the terminal's own stop is discarded: no shell of its session could resume
  // it). The PC learns of a stop when it looks at the program, which output makes it do: a helper
  // stops the program and writes until the program, resumed, notes it in RESUMED (bash's wait
  // gives way to a trapped signal). The program ends on "go", said once it has been resumed.
  TestPushKey(26, 0x2C);
  const std::string resumed = root_ + "/RESUMED";
  GoSignal go(root_, [&] { return std::filesystem::exists(resumed); });
  EXPECT_EQ(Run("Z:\\BIN\\BASH.EXE",
                "-c \"trap '(kill -STOP $$; until [ -e RESUMED ]; do echo stopped; done) &' TSTP; "
                "trap '>RESUMED' CONT; read go <GO & r=$!; while wait $r; [ $? -gt 128 ]; do :; "
                "done\""),
            0);
  EXPECT_TRUE(go.Said()) << Screen();
}

// A program that stops itself with SIGSTOP (which, unlike the terminal's stop, is never discarded)
// while the PC's wait sleeps, with nothing else to wake it: the stop itself wakes the wait, which
// resumes the program. It stops on "go", said once the wait, past the attach grace, has handed a
// typed key to the terminal (which echoed it) and fallen asleep. Should the program stay stopped,
// the test resumes it itself after a bound, so that the PC is not left stuck, and fails.
TEST_F(DosProcess, AProgramThatStopsItselfIsResumedAtOnce) {
  TestPushText("x");
  const pid_t waiting = gettid();  // this thread runs the PC's wait
  int program_fd = -1;             // the program's process descriptor, to rescue it by
  GoSignal go(root_, [&] {
    if (program_fd < 0) {
      const pid_t pid = std::atoi(Slurp(root_ + "/PID").c_str());
      if (pid > 0) program_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    }
    return program_fd >= 0 && Row(0) == "x" && TestWaitUntilAsleep(waiting);
  });
  bool rescued = false;
  std::thread rescuer([&] {
    go.Said();
    if (TestWaitFor([] { return Screen().find("resumed") != std::string::npos; })) return;
    rescued =
        program_fd >= 0 && syscall(SYS_pidfd_send_signal, program_fd, SIGCONT, nullptr, 0) == 0;
  });
  EXPECT_EQ(Run("Z:\\BIN\\SH.EXE",
                "-c \"echo $$ >PID; read go <GO; kill -STOP $$; echo resumed; exit 7\""),
            7);
  rescuer.join();
  EXPECT_TRUE(go.Said()) << Screen();
  EXPECT_FALSE(rescued) << "the stopped program was left stopped";
  EXPECT_THAT(Screen(), HasSubstr("resumed"));
  if (program_fd >= 0) close(program_fd);
}

TEST_F(DosProcess, AProgramThatKnowsThePcReadsTheKeysItself) {
  std::string name;
  PcMemory* shared = CreateSharedPcMemory(name);
  ASSERT_NE(shared, nullptr);
  UsePcMemory(shared);
  setenv(kPcMemoryEnv, name.c_str(), 1);
  setenv("LNR_DOS_TEST_CHILD", "attach", 1);
  TestMapDrive('Z', "/");
  TestPushText("ab\r");
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  for (char& c : self) {
    if (c == '/') c = '\\';
  }
  int exit_code = -1;
  EXPECT_EQ(RunProgram("Z:" + self, "", exit_code), kDosOk);
  EXPECT_EQ(exit_code, 42);
  EXPECT_EQ(KeyboardWaiting(), 3);
  EXPECT_EQ(shared->machine.attach_count.load(), 1u);
  unsetenv("LNR_DOS_TEST_CHILD");
  unsetenv(kPcMemoryEnv);
  UsePcMemory(nullptr);
  DestroySharedPcMemory(shared, name);
}

TEST_F(DosProcess, EnvironmentNamesCompareWithoutRegardToCase) {
  setenv("LnrMixedCase", "mixed", 1);
  setenv("LNREXACT", "upper", 1);
  setenv("lnrexact", "lower", 1);
  EXPECT_EQ(GetEnvironment("LNRMIXEDCASE"), "mixed");
  EXPECT_EQ(GetEnvironment("lnrmixedcase"), "mixed");
  EXPECT_EQ(GetEnvironment("lnrexact"), "lower");  // an exact match comes first
  EXPECT_EQ(GetEnvironment("LNREXACT"), "upper");
  EXPECT_EQ(GetEnvironment("LNRMIXED"), "");  // a prefix is no match
  EXPECT_EQ(GetEnvironment("LNR_NOT_SET_ANYWHERE"), "");
  EXPECT_EQ(GetEnvironment(""), "");
}

TEST_F(DosProcess, CommandTailComesFromTheEnvironmentElseTheArguments) {
  char program[] = "launchr";
  char first[] = "2";
  char second[] = "7  15";
  char* argv[] = {program, first, second, nullptr};
  SetProgramArguments(3, argv);
  unsetenv(kCommandTailEnv);
  EXPECT_EQ(CommandTail(), "2 7  15");
  setenv(kCommandTailEnv, " 2 7 15 ", 1);
  EXPECT_EQ(CommandTail(), " 2 7 15 ");
  setenv(kCommandTailEnv, "", 1);
  EXPECT_EQ(CommandTail(), "");  // an empty tail is a tail
  unsetenv(kCommandTailEnv);
  SetProgramArguments(0, nullptr);
  EXPECT_EQ(CommandTail(), "");
}

TEST_F(DosProcess, DosExitClosesEveryHandleAndEndsWithTheCode) {
  const std::string out = top_ + "/exit.out";
  std::strncpy(Pc().printers.target[0], ("|/usr/bin/tee -a " + out).c_str(), kHostPathBytes - 1);
  EXPECT_EXIT(
      {
        int handle = -1;
        if (DosOpen("LPT1", OpenMode::kWrite, handle) != kDosOk) std::_Exit(99);
        if (DosWriteLine(handle, "printed before exit") != kDosOk) std::_Exit(98);
        DosExit(256 + 7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(Slurp(out), "printed before exit\r\n");
}

}  // namespace
}  // namespace platform
