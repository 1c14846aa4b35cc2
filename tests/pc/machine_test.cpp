// The machine: the shared block filled from the options, the interpreter started in C:'s directory
// with the PC's environment, its end noticed, and switching off ending whatever still runs.
#include "pc/machine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/bios/clock.h"
#include "platform/core/pc.h"
#include "platform/core/process_identity.h"
#include "platform/testing/test_waits.h"

namespace {
namespace fs = std::filesystem;

// Takes a pc::Machine through its life: Create fills the shared block, Boot starts a shell script
// posing as the interpreter, and Poll or PowerOff brings the end. The fixture gives a test its own
// temporary folder and a drive table with C: and Z: filled in. Create has to succeed before Boot,
// and the checks read results from the block or from files the script wrote into C:'s directory.
// The remaining tests cover the runtime folder: where it is made, who may enter it, when a sweep
// removes it and that it goes with its machine.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lnr-machine-XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::create_directories(dir_ / "c");
    // The index is the drive letter counted from A, so 2 is C: and 25 is Z:. The other entries
    // stay empty, which means no such drive.
    roots_[2] = (dir_ / "c").string();
    roots_[25] = "/";
  }
  void TearDown() override {
    // Create makes platform::Pc() refer to the machine's block. The machine is a local of the test
    // body and already destroyed here, so the process-wide pointer must not go on naming it.
    platform::UsePcMemory(nullptr);
    fs::remove_all(dir_);
  }
  // A stand-in interpreter: a shell script in C:'s directory.
  std::string Program(const std::string& body) {
    const fs::path p = dir_ / "c" / "COMMAND";
    // The stream is a temporary, closed at the end of this statement. The script is therefore
    // complete on disk, with no writer left, before it is made executable and started.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    chmod(p.c_str(), 0755);
    return p.string();
  }
  // Waits until the interpreter has ended (a generous safety limit only), and lets the machine
  // notice it.
  bool WaitForEnd(pc::Machine& m) {
    // The order matters: Poll is asked only once the process has ended, and its false is what
    // counts as noticed. If the wait times out, the result is false without a Poll.
    return platform::TestWaitForExit(m.child(), std::chrono::seconds(30)) && !m.Poll();
  }
  // A file that does not exist reads as an empty string, which the wait for child.txt below relies
  // on.
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::array<std::string, 26> roots_{};
};

TEST_F(MachineTest, CreateFillsTheBlockFromTheOptions) {
  pc::PcOptions options;
  options.node = "07";
  options.no_mouse = true;
  options.printers[0] = "|lpr";
  // Entry 1 is left unset between two filled ones, to show that the targets keep their places and
  // do not move up.
  options.printers[2] = "/tmp/x.prn";
  // Thirty seconds are left before midnight, so the date and the hour checked below still hold if
  // a little time passes between Create and the reads.
  options.clock = pc::ClockStart{1999, 12, 31, 23, 59, 30};
  pc::Machine m;
  std::string error;
  ASSERT_TRUE(m.Create(options, roots_, error)) << error;
  platform::PcMemory& pc = m.memory();
  EXPECT_EQ(&platform::Pc(), &pc) << "lnrpc's own services work on the shared block";
  EXPECT_STREQ(pc.dos.drive_root[2], roots_[2].c_str());
  EXPECT_STREQ(pc.dos.drive_root[25], "/");
  EXPECT_STREQ(pc.dos.drive_root[3], "");
  EXPECT_EQ(pc.dos.current_drive.load(), 2);
  EXPECT_STREQ(pc.printers.target[0], "|lpr");
  EXPECT_STREQ(pc.printers.target[1], "");
  EXPECT_STREQ(pc.printers.target[2], "/tmp/x.prn");
  EXPECT_STREQ(pc.machine.node, "07");
  EXPECT_EQ(pc.mouse.driver_present.load(), 0);
  EXPECT_EQ(pc.machine.pc_pid.load(), static_cast<uint32_t>(getpid()));
  const platform::DosDate date = platform::ClockDate();
  EXPECT_EQ(date.year, 1999);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 31);
  EXPECT_EQ(platform::ClockTime().hour, 23);
}

TEST_F(MachineTest, BootStartsTheInterpreterInCWithThePcsEnvironment) {
  pc::PcOptions options;
  options.node = "05";
  pc::Machine m;
  std::string error;
  ASSERT_TRUE(m.Create(options, roots_, error)) << error;
  // The script leaves its directory and environment in files, since the test cannot look inside
  // the process. Its exit code is 3 so that it cannot be mistaken for an ordinary success of 0.
  const std::string program = Program(
      "pwd > where.txt\n"
      "echo \"$1|$LNRNODE|$COMSPEC|$PATH|$LNRPC_SHM\" > env.txt\n"
      "exit 3");
  ASSERT_TRUE(m.Boot(program, "C:\\;Z:\\BIN", error)) << error;
  ASSERT_TRUE(WaitForEnd(m));
  EXPECT_EQ(m.exit_code(), 3);
  EXPECT_EQ(m.memory().machine.power_off.load(), 1) << "the PC switches off with its interpreter";
  // canonical resolves symbolic links in the temporary path, so the comparison is with the real
  // directory.
  EXPECT_EQ(Read(dir_ / "c/where.txt"), fs::canonical(dir_ / "c").string() + "\n");
  const std::string env = Read(dir_ / "c/env.txt");
  // The last field, the name of the shared block, is cut off at the final bar and checked only by
  // its beginning on the next line.
  EXPECT_EQ(env.substr(0, env.rfind('|')), "/P|05|C:\\COMMAND.EXE|C:\\;Z:\\BIN");
  EXPECT_NE(env.find("|/lnrpc-"), std::string::npos) << env;
}

TEST_F(MachineTest, SwitchingOffEndsProgramsThatDoNotStop) {
  pc::PcOptions options;
  pc::Machine m;
  std::string error;
  ASSERT_TRUE(m.Create(options, roots_, error)) << error;
  // The interpreter and a program it started, both deaf to the PC switching off.
  const std::string program = Program("trap '' TERM\n/bin/sleep 300 &\necho $! > child.txt\nwait");
  ASSERT_TRUE(m.Boot(program, "C:\\", error)) << error;
  fs::path child_file = dir_ / "c/child.txt";
  // The shell creates the file before echo fills it, so its existence alone is not enough. The
  // closing newline shows that the whole process id has been written.
  ASSERT_TRUE(platform::TestWaitInFolder((dir_ / "c").string(), [&] {
    const std::string text = Read(child_file);
    return !text.empty() && text.back() == '\n';
  }));
  const pid_t child = std::stoi(Read(child_file));
  // The interpreter must still be running here, or the false after PowerOff would prove nothing.
  EXPECT_TRUE(m.Poll());
  m.PowerOff();
  EXPECT_FALSE(m.Poll());
  EXPECT_EQ(m.memory().machine.power_off.load(), 1);
  // The grandchild is gone too (it may linger a moment as a zombie of init).
  EXPECT_TRUE(platform::TestWaitForExit(child, std::chrono::seconds(30)));
}

TEST_F(MachineTest, AMissingInterpreterIsReported) {
  pc::PcOptions options;
  pc::Machine m;
  std::string error;
  ASSERT_TRUE(m.Create(options, roots_, error)) << error;
  EXPECT_FALSE(m.Boot((dir_ / "c/NOPE").string(), "C:\\", error));
  EXPECT_NE(error.find("NOPE"), std::string::npos) << error;
  EXPECT_FALSE(m.Poll());
}

}  // namespace

TEST(MachineRuntimeFolder, MadeForTheUserAloneInTheFirstUsableBase) {
  char pattern[] = "/tmp/lnr-runtime-XXXXXX";
  const fs::path base = mkdtemp(pattern);
  fs::create_directories(base / "xdg");
  fs::create_directories(base / "tmp");
  struct Case {
    const char* what;
    std::string xdg;
    std::string tmp;
    fs::path parent;
  };
  const Case cases[] = {
      {.what = "XDG_RUNTIME_DIR",
       .xdg = (base / "xdg").string(),
       .tmp = (base / "tmp").string(),
       .parent = base / "xdg"},
      {.what = "a missing XDG_RUNTIME_DIR gives way to TMPDIR",
       .xdg = (base / "gone").string(),
       .tmp = (base / "tmp").string(),
       .parent = base / "tmp"},
      {.what = "a relative one too",
       .xdg = "xdg",
       .tmp = (base / "tmp").string(),
       .parent = base / "tmp"},
      {.what = "neither: /tmp", .xdg = "", .tmp = "", .parent = "/tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two candidate folders are passed as strings, so the cases need no change to the
    // process's environment.
    const std::string made = pc::MakeRuntimeFolder(pc::RuntimeBase(c.xdg, c.tmp));
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(fs::path(made).parent_path(), c.parent);
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    EXPECT_EQ(fs::path(made).filename().string().rfind("lnrpc-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // It names its PC, this process, so no other PC takes it for abandoned.
    std::ifstream owner(fs::path(made) / "owner");
    uint64_t pid = 0;
    uint64_t start = 0;
    // Process ids are used again, so the file pairs the id with the start time, and both must
    // match this process.
    owner >> pid >> start;
    EXPECT_EQ(pid, static_cast<uint64_t>(getpid()));
    EXPECT_EQ(start, platform::ProcessStartTicks(getpid()));
    // The shared /tmp may hold folders other runs' PCs abandoned, which the clean-up rightly
    // takes; in the test's own bases nothing but the new folder is there to look at.
    const int removed = pc::RemoveAbandonedRuntimeFolders(c.parent.string());
    if (c.parent != "/tmp") {
      EXPECT_EQ(removed, 0);
    }
    EXPECT_TRUE(fs::exists(made));
    fs::remove_all(made);
  }
  fs::remove_all(base);
}

// A process that has ended: its id and the start it had.
std::pair<uint32_t, uint64_t> EndedProcess() {
  const pid_t child = fork();
  if (child == 0) {
    // The child stays alive until it is killed, so its start time can be read. Should pause
    // return, _exit leaves without running the exit handlers copied from the test program.
    pause();
    _exit(0);
  }
  // The start has to be read before the child is reaped, because the system forgets it afterwards.
  // waitpid then makes sure that not even a zombie keeps the id in use.
  const uint64_t start = platform::ProcessStartTicks(child);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return {static_cast<uint32_t>(child), start};
}

TEST(MachineRuntimeFolder, OnlyTheFoldersOfEndedPcsAreRemoved) {
  char pattern[] = "/tmp/lnr-runtime-XXXXXX";
  const fs::path base = mkdtemp(pattern);
  const auto [ended_pid, ended_start] = EndedProcess();
  ASSERT_NE(ended_start, 0u);
  const std::string space = std::to_string(platform::ProcessIdNamespace());
  // An owner line holds process id, start and process id namespace, for example "4242 98765 "
  // followed by the namespace number.
  const std::string ended =
      std::to_string(ended_pid) + " " + std::to_string(ended_start) + " " + space + "\n";
  const std::string running = std::to_string(getpid()) + " " +
                              std::to_string(platform::ProcessStartTicks(getpid())) + " " + space +
                              "\n";
  struct Case {
    const char* name;
    const char* owner;  // nullptr: no owner file
    std::string text;
    bool removed;
  };
  // Only the first folder meets every condition: the lnrpc- prefix, six characters after it, and a
  // readable owner that has ended in this namespace. Each other row breaks one of them.
  const Case cases[] = {
      {.name = "lnrpc-Ab12Cd", .owner = "owner", .text = ended, .removed = true},
      {.name = "lnrpc-Ef34Gh", .owner = "owner", .text = running, .removed = false},
      {.name = "lnrpc-Ij56Kl", .owner = nullptr, .text = "", .removed = false},  // being made
      {.name = "lnrpc-Mn78Op", .owner = "owner", .text = "garbled", .removed = false},
      {.name = "lnrpc-Qr90St",
       .owner = "owner",
       .text = std::to_string(ended_pid) + " " + std::to_string(ended_start) + " 1\n",
       .removed = false},  // another namespace's PC: nothing to tell here
      {.name = "lnrpc-longer-name", .owner = "owner", .text = ended, .removed = false},
      {.name = "mine-Uv12Wx", .owner = "owner", .text = ended, .removed = false},
  };
  for (const Case& c : cases) {
    fs::create_directories(base / c.name);
    // A file inside makes the folder non-empty, so removing it has to take its contents too.
    std::ofstream(base / c.name / "dosbox.conf") << "[autoexec]\n";
    if (c.owner != nullptr) std::ofstream(base / c.name / c.owner) << c.text;
  }
  // A link named as a runtime folder, to a folder of an ended PC's: neither goes.
  fs::create_directories(base / "target");
  std::ofstream(base / "target" / "owner") << ended;
  fs::create_directory_symlink(base / "target", base / "lnrpc-Yz34Ab");
  // The one is the first case. The link counts here as well, as the loop below looks only at the
  // folders in the table.
  EXPECT_EQ(pc::RemoveAbandonedRuntimeFolders(base.string()), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(base / c.name), !c.removed);
  }
  EXPECT_TRUE(fs::exists(base / "target" / "owner"));
  fs::remove_all(base);
}

TEST_F(MachineTest, TheRuntimeFolderGoesWithTheMachine) {
  const fs::path runtime = dir_ / "run";
  fs::create_directories(runtime);
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate the text getenv returned. After that, old
  // only tells whether the variable was set at all.
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::string folder;
  {
    // The inner block destroys the machine before the last check. The folder's name is copied out
    // first, since the block it is read from belongs to the machine.
    pc::Machine m;
    std::string error;
    ASSERT_TRUE(m.Create(pc::PcOptions{}, roots_, error)) << error;
    folder = m.memory().machine.runtime_dir;
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(fs::path(folder).parent_path(), runtime);
    std::ofstream(fs::path(folder) / "dosbox.conf") << "[autoexec]\n";
  }
  if (old != nullptr) {
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  EXPECT_FALSE(fs::exists(folder));
}
