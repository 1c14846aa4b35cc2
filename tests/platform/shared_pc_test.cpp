// The PC's memory block shared between processes: creating it, attaching a child program through
// LNRPC_SHM, and falling back to a private block when the handle is bad.
//
// The child is this test program run again (fork and exec, so that it attaches afresh on its first
// use of the PC) with a filter that selects SharedPcChild.Run.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/pc.h"
#include "platform/shared_pc.h"
#include "platform/test_pc.h"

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

}  // namespace
}  // namespace platform
