// Starting the interpreter: the boot shell with AUTOEXEC.BAT, one line with /C, the interactive
// shell a program starts, and the real program inside and outside a PC.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <fstream>
#include <iterator>

#include "command/messages.h"
#include "command_fixture.h"
#include "platform/core/shared_pc.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/process.h"
#include "platform/testing/test_waits.h"

// Starts the interpreter in two ways: inside the test process, where Run passes a parsed tail to
// RunCommandInterpreter, and as the built program, which RunProgram spawns with a chosen
// environment. To share keys and screen with the spawned program, a test creates a shared PC
// memory, makes it the current one and passes its name in LNRPC_SHM. It types ahead into the ring,
// waits for the program to end and reads the screen before it gives the memory up.
extern char** environ;

namespace command_test {
namespace {

class StartupTest : public CommandTest {
 protected:
  // Returns only when the interpreter has ended, so the tests that reach the prompt type an exit
  // beforehand.
  int Run(std::string_view tail) {
    return command::RunCommandInterpreter(shell_, command::ParseStartup(tail));
  }
};

TEST_F(StartupTest, BootShellRunsAutoexecThenThePrompt) {
  // Both variables are removed first, so the values checked below can only have been set by the
  // start itself.
  unsetenv("COMSPEC");
  unsetenv("PROMPT");
  Write("AUTOEXEC.BAT", "@ECHO OFF\r\nCD \\LAUNCHR\r\nLAUNCHR\r\n");
  WriteLoggingProgram("LAUNCHR/LAUNCHR", "launchr", 0);
  Type("exit\r");
  EXPECT_EQ(Run("/P"), 0);
  EXPECT_EQ(Log(), "launchr[]\n");
  EXPECT_EQ(platform::GetEnvironment("COMSPEC"), "C:\\COMMAND.EXE");
  EXPECT_EQ(platform::GetEnvironment("PROMPT"), "$P$G");
  // The directory changed in AUTOEXEC.BAT is still current at the prompt, and @ECHO OFF keeps the
  // batch lines off the screen.
  EXPECT_EQ(Screen(), "\nC:\\LAUNCHR>exit");
}

TEST_F(StartupTest, BootShellWithoutAutoexecGoesToThePrompt) {
  setenv("COMSPEC", "C:\\OTHER.EXE", 1);
  Type("exit\r");
  EXPECT_EQ(Run("/P"), 0);
  EXPECT_EQ(platform::GetEnvironment("COMSPEC"), "C:\\OTHER.EXE");  // a given one is kept
  EXPECT_EQ(Screen(), "\nC:\\>exit");
}

TEST_F(StartupTest, OneLineRunsAndEndsWithItsErrorlevel) {
  WriteProgram("CODE", "exit 4");
  Write("T.BAT", "@echo off\r\necho in batch %1\r\ncode\r\n");
  platform::TestPushText("x");  // no prompt reads it
  EXPECT_EQ(Run("/C code"), 4);
  // The batch file sets no code of its own; the 4 comes from the last program it ran.
  EXPECT_EQ(Run("/C t one"), 4);
  EXPECT_EQ(Screen(), "in batch one");
  // Gives 0 although the run before it ended with 4 on the same shell_.
  EXPECT_EQ(Run("/C exit"), 0);
  EXPECT_EQ(platform::KeyboardWaiting(), 1);
}

TEST(StartupTail, OptionsAmongOtherWordsAndStrayCharacters) {
  struct Case {
    std::string tail;
    bool permanent;
    bool run_one_line;
    std::string line;
  };
  std::ifstream fixture(
      std::string(LNR_SOURCE_TREE) + "/tests/command/fixtures/startup_lone_slash.bin",
      std::ios::binary);
  const std::string found((std::istreambuf_iterator<char>(fixture)), {});
  // A fixture that cannot be opened reads as an empty string, which would turn the last row into a
  // test of the empty tail; the size check stops that.
  ASSERT_EQ(found.size(), 5u);
  // The line after /c keeps its leading blank. An unknown option is skipped and the next one needs
  // no blank before it, so "/X/P" still gives permanent.
  const Case cases[] = {
      {.tail = "/P", .permanent = true, .run_one_line = false, .line = ""},
      {.tail = "C:\\ /p", .permanent = true, .run_one_line = false, .line = ""},
      {.tail = "/c echo hi", .permanent = false, .run_one_line = true, .line = " echo hi"},
      {.tail = "/", .permanent = false, .run_one_line = false, .line = ""},
      {.tail = "/P /", .permanent = true, .run_one_line = false, .line = ""},
      {.tail = "C:\\DOS/", .permanent = false, .run_one_line = false, .line = ""},
      {.tail = "/X/P", .permanent = true, .run_one_line = false, .line = ""},
      // a tail the fuzzer found: it once never ended
      {.tail = found, .permanent = false, .run_one_line = false, .line = ""},
  };
  for (const Case& c : cases) {
    const command::StartupOptions options = command::ParseStartup(c.tail);
    EXPECT_EQ(options.permanent, c.permanent) << c.tail;
    EXPECT_EQ(options.run_one_line, c.run_one_line) << c.tail;
    EXPECT_EQ(options.line, c.line) << c.tail;
  }
}

TEST_F(StartupTest, InteractiveShellEndsOnExit) {
  Type("echo inside\rexit\r");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Screen(), "\nC:\\>echo inside\ninside\n\nC:\\>exit");
}

// Runs the built program with the environment given, its error output into a file.
int RunProgram(const std::vector<std::string>& environment, const std::string& tail,
               const fs::path& error_file) {
  const char* bin_dir = std::getenv("LNR_BIN_DIR");
  const std::string program = std::string(bin_dir ? bin_dir : ".") + "/command";
  std::vector<std::string> arguments = {program};
  if (!tail.empty()) arguments.push_back(tail);
  std::vector<char*> argv;
  // The pointers refer into the strings of the vector, so it must be complete before this loop and
  // stay unchanged until the spawn. The same holds for env_copy.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_copy = environment;
  std::vector<char*> envp;
  for (std::string& e : env_copy) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  // A safety net only: a program that hangs is stopped after half a minute.
  int status = 0;
  if (!platform::TestWaitForExit(pid, std::chrono::seconds(30))) {
    kill(pid, SIGKILL);
    // Collects the killed child too, so that no zombie stays behind.
    waitpid(pid, &status, 0);
    return -1;
  }
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StartupTest, ProgramOutsideAPcSaysHowToStartOne) {
  EXPECT_EQ(RunProgram({"PATH=/usr/bin:/bin"}, "", root_ / "err.txt"), 1);
  EXPECT_EQ(Read("err.txt"), std::string(command::kMsgOutsidePc) + "\n");
}

TEST_F(StartupTest, ProgramOnASharedPcReadsItsRingAndWritesItsScreen) {
  std::string name;
  platform::PcMemory* pc = platform::CreateSharedPcMemory(name);
  ASSERT_NE(pc, nullptr);
  // Must come before the drive is mapped and the keys are pushed, as both have to land in the
  // memory that the spawned program opens.
  platform::UsePcMemory(pc);
  platform::TestMapDrive('C', root_.string());
  platform::TestPushText("echo hi\rexit\r");
  const int exit_code = RunProgram(
      {"LNRPC_SHM=" + name, std::string(platform::kCommandTailEnv) + "="}, "", root_ / "err.txt");
  // Copied while the shared memory is still current; its cells are gone once it is destroyed
  // below.
  const std::string screen = Screen();
  platform::UsePcMemory(nullptr);
  platform::DestroySharedPcMemory(pc, name);
  EXPECT_EQ(exit_code, 0) << Read("err.txt");
  EXPECT_EQ(screen, "\nC:\\>echo hi\nhi\n\nC:\\>exit");
}

// Keys a program stores in the ring before it ends are typed at the prompt that follows.
TEST_F(StartupTest, KeysStoredByAProgramAreTypedAtThePrompt) {
  fs::copy_file(STORE_KEYS_PROGRAM, root_ / "SK");
  std::string name;
  platform::PcMemory* pc = platform::CreateSharedPcMemory(name);
  ASSERT_NE(pc, nullptr);
  platform::UsePcMemory(pc);
  platform::TestMapDrive('C', root_.string());
  // The program gets the tail " ver exit", turns the blanks into carriage returns, drops the first
  // and adds one at the end. The ring then holds "ver", Enter, "exit", Enter, which the prompt
  // reads as two lines.
  platform::TestPushText("sk ver exit\r");
  const int exit_code = RunProgram(
      {"LNRPC_SHM=" + name, std::string(platform::kCommandTailEnv) + "="}, "", root_ / "err.txt");
  const std::string screen = Screen();
  platform::UsePcMemory(nullptr);
  platform::DestroySharedPcMemory(pc, name);
  EXPECT_EQ(exit_code, 0) << Read("err.txt");
  EXPECT_EQ(screen, "\nC:\\>sk ver exit\n\nC:\\>ver\n\n" + std::string(command::kMsgVersion) +
                        "\n\nC:\\>exit");
}

}  // namespace
}  // namespace command_test
