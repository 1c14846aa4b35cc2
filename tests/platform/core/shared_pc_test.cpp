// The PC's memory block shared between processes: creating it, attaching a child program through
// LNRPC_SHM, and falling back to a private block when the handle is bad.
//
// The child is this test program run again (fork and exec, so that it attaches afresh on its first
// use of the PC) with a filter that selects SharedPcChild.Run.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/core/process_identity.h"
#include "platform/core/shared_pc.h"
#include "platform/testing/test_pc.h"

namespace platform {
namespace {

constexpr const char* kChildModeEnv = "LNR_SHARED_PC_CHILD";

struct ChildResult {
  int exit_code{-1};
  std::string errors;  // what the child wrote to stderr
};

// Runs SharedPcChild.Run in a new process with LNRPC_SHM = `handle`, in the given mode.
ChildResult RunChild(const std::string& handle, const char* mode) {
  int pipe_fds[2] = {-1, -1};
  if (pipe(pipe_fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    const int out = open("/dev/null", O_WRONLY);
    if (out >= 0) dup2(out, STDOUT_FILENO);
    setenv(kPcMemoryEnv, handle.c_str(), 1);
    setenv(kChildModeEnv, mode, 1);
    execl("/proc/self/exe", "shared_pc_child", "--gtest_filter=SharedPcChild.Run", nullptr);
    _exit(127);
  }
  close(pipe_fds[1]);
  ChildResult result;
  char buffer[512];
  ssize_t got = 0;
  while ((got = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) result.errors.append(buffer, got);
  close(pipe_fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  }
  return result;
}

// The child's side. Mode "attach": it must find the shared block and leaves a key and a text cell
// in it. Mode "fallback": it must be on a private block, which it can still use.
TEST(SharedPcChild, Run) {
  const char* mode = std::getenv(kChildModeEnv);
  if (mode == nullptr) GTEST_SKIP() << "runs only as the child of the shared block tests";
  const std::string which = mode;
  KeyStroke key;
  key.character = 'k';
  key.scan = 37;
  if (which == "attach") {
    ASSERT_TRUE(AttachedToPc());
    EXPECT_EQ(Pc().machine.pc_pid.load(), static_cast<uint32_t>(getppid()));
    ASSERT_TRUE(KeyboardStore(key));
    Pc().video.text_cells[0] = 0x1F41;
  } else {
    EXPECT_FALSE(AttachedToPc());
    EXPECT_EQ(Pc().magic, kPcMemoryMagic);
    EXPECT_EQ(Pc().size_bytes, sizeof(PcMemory));
    ASSERT_TRUE(KeyboardStore(key));
    EXPECT_EQ(KeyboardWaiting(), 1);
  }
}

// Reaps `pid`, however often the wait is interrupted.
void Reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The id of a process that has ended and been reaped.
uint32_t EndedProcessId() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  Reap(pid);
  return static_cast<uint32_t>(pid);
}

// Makes a block in a process that then ends without removing it, as a killed PC leaves its block.
std::string BlockOfAnEndedPc() {
  int pipe_fds[2] = {-1, -1};
  if (pipe(pipe_fds) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    std::string name;
    CreateSharedPcMemory(name);
    (void)!write(pipe_fds[1], name.data(), name.size());
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string name;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) name.append(buffer, got);
  close(pipe_fds[0]);
  Reap(pid);
  return name;
}

bool BlockExists(const std::string& name) {
  const int fd = shm_open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A block of `bytes` bytes of the given value under `name`.
void MakeRawBlock(const std::string& name, size_t bytes, uint8_t value) {
  const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string contents(bytes, static_cast<char>(value));
  ASSERT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(bytes));
  close(fd);
}

class SharedPcTest : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPc(); }
  void TearDown() override {
    UsePcMemory(nullptr);
    if (block_ != nullptr) DestroySharedPcMemory(block_, name_);
  }
  PcMemory* block_ = nullptr;
  std::string name_;
};

TEST_F(SharedPcTest, CreatedBlockIsABootedPcOwnedByItsCreator) {
  block_ = CreateSharedPcMemory(name_);
  ASSERT_NE(block_, nullptr);
  EXPECT_EQ(name_.front(), '/');
  EXPECT_EQ(block_->magic, kPcMemoryMagic);
  EXPECT_EQ(block_->version, kPcMemoryVersion);
  EXPECT_EQ(block_->size_bytes, sizeof(PcMemory));
  EXPECT_EQ(block_->machine.pc_pid.load(), static_cast<uint32_t>(getpid()));
  EXPECT_EQ(block_->video.text_cells[0], 0x0720);
  EXPECT_EQ(block_->keyboard.shift_state.load(), kShiftNumLock);

  std::string other_name;
  PcMemory* other = CreateSharedPcMemory(other_name);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other_name, name_);
  DestroySharedPcMemory(other, other_name);
  // Destroying removes the name.
  EXPECT_LT(shm_open(other_name.c_str(), O_RDWR, 0), 0);

  UsePcMemory(block_);
  EXPECT_TRUE(AttachedToPc());
  EXPECT_EQ(&Pc(), block_);
  UsePcMemory(nullptr);
  EXPECT_FALSE(AttachedToPc());
  EXPECT_NE(&Pc(), block_);
}

TEST_F(SharedPcTest, ChildAttachesAndItsKeyReachesTheParent) {
  block_ = CreateSharedPcMemory(name_);
  ASSERT_NE(block_, nullptr);
  // The handle works with or without its leading slash.
  for (const std::string& handle : {name_, name_.substr(1)}) {
    SCOPED_TRACE(handle);
    const uint32_t attaches = block_->machine.attach_count.load();
    const ChildResult child = RunChild(handle, "attach");
    EXPECT_EQ(child.exit_code, 0) << child.errors;
    EXPECT_EQ(child.errors, "");
    EXPECT_EQ(block_->machine.attach_count.load(), attaches + 1);

    UsePcMemory(block_);
    KeyStroke key;
    ASSERT_TRUE(KeyboardRead(key));
    EXPECT_EQ(key.character, 'k');
    EXPECT_EQ(key.scan, 37);
    EXPECT_FALSE(KeyboardRead(key));
    EXPECT_EQ(block_->video.text_cells[0], 0x1F41);
    block_->video.text_cells[0] = 0x0720;
    UsePcMemory(nullptr);
  }
}

TEST_F(SharedPcTest, BadHandleFallsBackToAPrivatePcWithAMessage) {
  block_ = CreateSharedPcMemory(name_);
  ASSERT_NE(block_, nullptr);
  std::string small_name = name_ + "-small";
  const int fd = shm_open(small_name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 4096), 0);
  close(fd);

  struct Case {
    std::string name;
    std::string handle;
    void (*spoil)(PcMemory&);
  };
  const std::vector<Case> cases = {
      {"missing block", name_ + "-none", nullptr},
      {"block too small", small_name, nullptr},
      {"not a name", "/a/b", nullptr},
      {"wrong magic", name_, [](PcMemory& pc) { pc.magic = 0x12345678; }},
      {"wrong version", name_, [](PcMemory& pc) { pc.version = kPcMemoryVersion + 1; }},
      {"wrong size", name_, [](PcMemory& pc) { pc.size_bytes = sizeof(PcMemory) - 8; }},
      // A good header whose PC is gone: none recorded, one that has ended, or a later process
      // that was given the PC's id.
      {"no PC recorded", name_, [](PcMemory& pc) { pc.machine.pc_pid.store(0); }},
      {"its PC has ended", name_,
       [](PcMemory& pc) {
         pc.machine.pc_pid.store(EndedProcessId());
         pc.machine.pc_start_ticks.store(ProcessStartTicks(getpid()));
       }},
      {"its id taken over", name_,
       [](PcMemory& pc) {
         pc.machine.pc_pid.store(static_cast<uint32_t>(getpid()));
         pc.machine.pc_start_ticks.store(ProcessStartTicks(getpid()) + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitialisePcMemory(*block_);
    if (c.spoil != nullptr) c.spoil(*block_);
    const ChildResult child = RunChild(c.handle, "fallback");
    EXPECT_EQ(child.exit_code, 0) << child.errors;
    EXPECT_NE(child.errors.find("cannot use the PC memory block"), std::string::npos)
        << child.errors;
    EXPECT_NE(child.errors.find(kPcMemoryEnv), std::string::npos);
    // The rejected block is left untouched.
    EXPECT_EQ(block_->machine.attach_count.load(), 0u);
    EXPECT_EQ(block_->keyboard.tail, 0);
  }
  shm_unlink(small_name.c_str());
}

TEST_F(SharedPcTest, BlockRecordsItsPcsStart) {
  block_ = CreateSharedPcMemory(name_);
  ASSERT_NE(block_, nullptr);
  EXPECT_NE(block_->machine.pc_start_ticks.load(), 0u);
  EXPECT_EQ(block_->machine.pc_start_ticks.load(), ProcessStartTicks(getpid()));
  EXPECT_TRUE(ProcessRunning(block_->machine.pc_pid.load(), block_->machine.pc_start_ticks.load()));
  EXPECT_FALSE(ProcessRunning(EndedProcessId(), block_->machine.pc_start_ticks.load()));
  EXPECT_EQ(ProcessStartTicks(static_cast<pid_t>(EndedProcessId())), 0u);
}

TEST_F(SharedPcTest, OnlyBlocksOfEndedPcsAreRemoved) {
  block_ = CreateSharedPcMemory(name_);  // this process's own PC: running
  ASSERT_NE(block_, nullptr);
  const std::string ended = BlockOfAnEndedPc();
  ASSERT_FALSE(ended.empty());
  // (A program refusing such a block is the "its PC has ended" case above: any lnrpc starting
  // meanwhile may already have removed this one.)
  const std::string dead_pid = std::to_string(EndedProcessId());
  const std::string mine = std::to_string(getpid());  // names no other run of this test uses
  struct Case {
    std::string name;
    size_t bytes;
    bool removed;
  };
  const Case raw[] = {
      // older or garbled, owner ended
      {.name = "/lnrpc-" + dead_pid + "-0-0", .bytes = 4096, .removed = true},
      // zeros: never filled in
      {.name = "/lnrpc-" + dead_pid + "-1-0", .bytes = sizeof(PcMemory), .removed = true},
      // its id is in use: kept
      {.name = "/lnrpc-1-" + mine + "-0", .bytes = sizeof(PcMemory), .removed = false},
      {.name = "/lnrpc-x-" + mine + "-0", .bytes = 16, .removed = false},  // no owner in the name
  };
  for (const Case& c : raw) MakeRawBlock(c.name, c.bytes, 0);

  // Another PC starting meanwhile may remove some first; what is left afterwards is the same.
  RemoveAbandonedPcMemory();
  EXPECT_FALSE(BlockExists(ended));
  EXPECT_TRUE(BlockExists(name_));
  EXPECT_EQ(block_->magic, kPcMemoryMagic);
  for (const Case& c : raw) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BlockExists(c.name), !c.removed);
    shm_unlink(c.name.c_str());
  }
}

// A tool that changed the menu file of a C: drive tells the running PCs on that drive (whatever
// path reaches it) and no other, and hears which workstations they are.
TEST_F(SharedPcTest, RunningPcsOnTheDriveAreToldTheirMenusChanged) {
  block_ = CreateSharedPcMemory(name_);
  ASSERT_NE(block_, nullptr);
  std::string dir = (std::filesystem::temp_directory_path() / "lnr-menus-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::filesystem::create_directory(dir + "/c");
  std::filesystem::create_directory(dir + "/other");
  std::strncpy(block_->dos.drive_root[2], (dir + "/c").c_str(), kHostPathBytes - 1);
  std::memcpy(block_->machine.node, "07", 3);
  EXPECT_TRUE(TellPcsMenusChanged(dir + "/other").empty());
  EXPECT_EQ(block_->machine.menu_changes.load(), 0u);
  EXPECT_THAT(TellPcsMenusChanged(dir + "/./c/"), ::testing::ElementsAre("07"));
  EXPECT_EQ(block_->machine.menu_changes.load(), 1u);
  EXPECT_TRUE(TellPcsMenusChanged(dir + "/missing").empty());
  // A block whose PC has ended is not told, though it names the drive. (A PC starting meanwhile
  // may have removed it already: then there is nothing to tell.)
  const std::string ended = BlockOfAnEndedPc();
  const int fd = shm_open(ended.c_str(), O_RDWR, 0);
  void* address = fd < 0
                      ? MAP_FAILED
                      : mmap(nullptr, sizeof(PcMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (fd >= 0) close(fd);
  if (address != MAP_FAILED) {
    auto* gone = static_cast<PcMemory*>(address);
    std::strncpy(gone->dos.drive_root[2], (dir + "/c").c_str(), kHostPathBytes - 1);
    EXPECT_THAT(TellPcsMenusChanged(dir + "/c"), ::testing::ElementsAre("07"));
    EXPECT_EQ(gone->machine.menu_changes.load(), 0u);
    munmap(address, sizeof(PcMemory));
  }
  shm_unlink(ended.c_str());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
