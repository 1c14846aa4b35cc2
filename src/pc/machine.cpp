#include "pc/machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pc/pc_wake.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/core/ascii.h"
#include "platform/core/pc.h"
#include "platform/core/process_identity.h"
#include "platform/core/shared_pc.h"
#include "platform/dos/default_drives.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/process.h"

namespace pc {
namespace fs = std::filesystem;
namespace {

std::string Absolute(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::absolute(dir, ec);
  if (ec) return dir;
  fs::path canonical = fs::weakly_canonical(p, ec);
  if (!ec) p = canonical;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Cuts the text to size - 1 bytes and terminates it; `size` must be at least 1, or size - 1 wraps
// round.
void CopyBounded(char* out, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Waits for the child's end, sleeping on its process descriptor (or, where the kernel has none,
// looking every 2 ms); false when it is still running after `timeout_ms`.
bool WaitForExit(pid_t pid, int child_fd, int& status, int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Looking before the time check gives one last look when the time is up. ECHILD means there is
    // no child left to reap; `status` then keeps the caller's value.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    // Rounded up, so that 0.4 ms left polls for 1 ms instead of counting as time over.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return false;
    pollfd ended{child_fd, POLLIN, 0};
    if (child_fd < 0) {
      poll(nullptr, 0, std::min<int>(2, static_cast<int>(left)));
    } else {
      poll(&ended, 1, static_cast<int>(left));
    }
  }
}

}  // namespace

namespace {

constexpr const char kRuntimePrefix[] = "lnrpc-";
// The file in a runtime folder that names the PC it belongs to: its process id, start (clock
// ticks since boot) and process-id namespace, as decimal numbers on one line.
constexpr const char kRuntimeOwnerFile[] = "owner";

// Whether a folder in the runtime base is one a PC made: "lnrpc-" and the six characters mkdtemp
// put there, a real folder (no link) of this user's.
bool IsRuntimeFolder(const fs::path& folder) {
  const std::string name = folder.filename().string();
  const size_t prefix = sizeof kRuntimePrefix - 1;
  if (name.size() != prefix + 6 || name.compare(0, prefix, kRuntimePrefix) != 0) return false;
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// True when the folder's owner file names a PC of this process-id namespace that has ended. A
// folder without one (a PC that is making it this moment) is never taken for abandoned.
bool RuntimeOwnerGone(const fs::path& folder) {
  std::ifstream in(folder / kRuntimeOwnerFile);
  uint64_t pid = 0;
  uint64_t start = 0;
  uint64_t space = 0;
  if (!(in >> pid >> start >> space) || pid == 0 || pid > 0x7FFFFFFFu || start == 0) return false;
  return space == platform::ProcessIdNamespace() &&
         !platform::ProcessRunning(static_cast<uint32_t>(pid), start);
}

}  // namespace

std::string RuntimeBase(const std::string& xdg_runtime, const std::string& tmp) {
  std::error_code ec;
  if (!xdg_runtime.empty() && xdg_runtime[0] == '/' && fs::is_directory(xdg_runtime, ec)) {
    return xdg_runtime;
  }
  if (!tmp.empty() && tmp[0] == '/' && fs::is_directory(tmp, ec)) return tmp;
  return "/tmp";
}

int RemoveAbandonedRuntimeFolders(const std::string& base) {
  int removed = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
    if (!IsRuntimeFolder(entry.path()) || !RuntimeOwnerGone(entry.path())) continue;
    std::error_code gone;
    if (fs::remove_all(entry.path(), gone) > 0 && !gone) ++removed;
  }
  return removed;
}

std::string MakeRuntimeFolder(const std::string& base) {
  std::string pattern = base + "/" + kRuntimePrefix + "XXXXXX";
  if (pattern.size() >= static_cast<size_t>(platform::kHostPathBytes)) return "";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  std::ofstream(fs::path(pattern) / kRuntimeOwnerFile)
      << getpid() << ' ' << platform::ProcessStartTicks(getpid()) << ' '
      << platform::ProcessIdNamespace() << '\n';
  return pattern;
}

bool ResolveDrives(const PcOptions& options, const std::string& home, const std::string& xdg_data,
                   std::array<std::string, 26>& roots, std::string& error) {
  roots = platform::DefaultDriveRoots(home, xdg_data);
  for (int d = 0; d < 26; ++d) {
    if (!options.drives[d].empty()) roots[d] = options.drives[d];
  }
  if (roots[2].empty()) {
    error = platform::kNoDriveCError;
    return false;
  }
  for (int d = 0; d < 26; ++d) {
    if (roots[d].empty()) continue;
    roots[d] = Absolute(roots[d]);
    std::error_code ec;
    if (d != 2 && !fs::is_directory(roots[d], ec)) {
      if (options.drives[d].empty()) {
        roots[d].clear();  // a default that does not exist here: no such drive
        continue;
      }
      error =
          std::string("drive ") + static_cast<char>('A' + d) + ": " + roots[d] + " is no directory";
      return false;
    }
    if (roots[d].size() >= static_cast<size_t>(platform::kHostPathBytes)) {
      error = std::string("drive ") + static_cast<char>('A' + d) + ": path too long";
      return false;
    }
  }
  return true;
}

std::string PcPathFromHost(const std::string& host_path, const std::array<std::string, 26>& roots) {
  std::string out = "C:\\";
  size_t start = 0;
  while (start <= host_path.size()) {
    size_t end = host_path.find(':', start);
    if (end == std::string::npos) end = host_path.size();
    std::string dir = host_path.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;
    dir = fs::path(dir).lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The drive with the longest directory that holds it.
    int best = -1;
    size_t best_length = 0;
    for (int d = 0; d < 26; ++d) {
      const std::string& root = roots[d];
      if (root.empty()) continue;
      const bool holds = root == "/" || dir == root ||
                         (dir.size() > root.size() && dir.compare(0, root.size(), root) == 0 &&
                          dir[root.size()] == '/');
      if (holds && (best < 0 || root.size() > best_length)) {
        best = d;
        best_length = root.size();
      }
    }
    if (best < 0) continue;
    std::string rest = roots[best] == "/" ? dir.substr(1) : dir.substr(roots[best].size());
    while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    for (char& c : rest) {
      if (c == '/') c = '\\';
    }
    const std::string entry =
        std::string(1, static_cast<char>('A' + best)) + ":\\" + platform::AsciiUpper(rest);
    if (entry == "C:\\") continue;
    out += ";" + entry;
  }
  return out;
}

// A file target is made absolute because Boot starts the programs in C:'s directory, not in this
// process's. An empty target or one starting with | passes through unchanged.
std::string PrinterTarget(const std::string& target) {
  if (target.empty() || target[0] == '|') return target;
  return Absolute(target);
}

std::vector<std::string> BootEnvironment(char** host_environment, const std::string& shm_name,
                                         const std::string& node, const std::string& pc_path) {
  std::vector<std::string> env;
  std::vector<std::string> dos;
  bool host_path = false;
  for (char** e = host_environment; e != nullptr && *e != nullptr; ++e) {
    const std::string entry = *e;
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    const std::string name = platform::AsciiUpper(entry.substr(0, equals));
    if (name.rfind("LNRPC_", 0) == 0) continue;  // a PC's plumbing, from a PC this one runs in
    env.push_back(std::string(platform::kHostVariablePrefix) + entry);
    host_path = host_path || entry.compare(0, equals, "PATH") == 0;
    // LAUNCHR's own settings (LNRTEMP) reach the PC; LNRNODE is the --node given.
    if (name.rfind("LNR", 0) == 0 && name != "LNRNODE") dos.push_back(name + entry.substr(equals));
  }
  // The host's search path marks a program as running inside a PC, even when it is empty.
  if (!host_path) env.push_back(std::string(platform::kHostPathEnv) + "=");
  env.push_back(std::string(platform::kPcMemoryEnv) + "=" + shm_name);
  env.push_back("COMSPEC=C:\\COMMAND.EXE");
  env.push_back("PATH=" + pc_path);
  env.push_back(std::string("TEMP=") + kPcTempDir);
  env.push_back("LNRNODE=" + node);
  for (std::string& entry : dos) env.push_back(std::move(entry));
  return env;
}

Machine::~Machine() {
  PowerOff();
  if (memory_ != nullptr) platform::DestroySharedPcMemory(memory_, shm_name_);
  memory_ = nullptr;
  std::error_code ec;
  if (!runtime_dir_.empty()) fs::remove_all(runtime_dir_, ec);
}

void Machine::JoinEndWatcher() {
  // Called once the interpreter has ended (its descriptor is readable then) and before the
  // descriptor is closed.
  if (end_watcher_.joinable()) end_watcher_.join();
}

// The join must precede the close: the watcher polls this descriptor, and the system could give
// its number to another file.
void Machine::ForgetChild() {
  JoinEndWatcher();
  if (child_fd_ >= 0) close(child_fd_);
  child_fd_ = -1;
  child_ = -1;
}

bool Machine::Create(const PcOptions& options, const std::array<std::string, 26>& roots,
                     std::string& error) {
  platform::RemoveAbandonedPcMemory();
  memory_ = platform::CreateSharedPcMemory(shm_name_);
  if (memory_ == nullptr) {
    error = "cannot create the PC's shared memory";
    return false;
  }
  platform::PcMemory& pc = *memory_;
  platform::UsePcMemory(memory_);
  for (int d = 0; d < 26; ++d) {
    CopyBounded(pc.dos.drive_root[d], sizeof pc.dos.drive_root[d], roots[d]);
    pc.dos.current_dir[d][0] = '\0';
  }
  pc.dos.current_drive.store(2);
  for (int p = 0; p < 3; ++p) {
    const std::string target = PrinterTarget(options.printers[p]);
    if (target.size() >= static_cast<size_t>(platform::kHostPathBytes)) {
      error = "--lpt" + std::to_string(p + 1) + ": target too long";
      return false;
    }
    CopyBounded(pc.printers.target[p], sizeof pc.printers.target[p], target);
  }
  node_ = options.node;
  CopyBounded(pc.machine.node, sizeof pc.machine.node, node_);
  const char* xdg_runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* tmp = std::getenv("TMPDIR");
  const std::string base =
      RuntimeBase(xdg_runtime != nullptr ? xdg_runtime : "", tmp != nullptr ? tmp : "");
  // Those of PCs that were killed go first, as their shared blocks do.
  RemoveAbandonedRuntimeFolders(base);
  runtime_dir_ = MakeRuntimeFolder(base);
  CopyBounded(pc.machine.runtime_dir, sizeof pc.machine.runtime_dir, runtime_dir_);
  pc.mouse.driver_present.store(options.no_mouse ? 0 : 1);
  if (options.clock) {
    const ClockStart& c = *options.clock;
    platform::ClockStartAt(c.year, c.month, c.day, c.hour, c.minute, c.second);
  }
  return true;
}

bool Machine::Boot(const std::string& program, const std::string& pc_path, std::string& error) {
  const std::vector<std::string> env = BootEnvironment(environ, shm_name_, node_, pc_path);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::string arg0 = program;
  std::string arg1 = "/P";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The programs read their keys from the PC, never from the host terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, memory_->dos.drive_root[2]);
  // The interpreter inherits its standard output and error and nothing else of the PC's (its
  // window, the VNC sockets, the libraries' pipes).
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so that switching off ends every program the PC runs.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int rc = posix_spawn(&child_, program.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    child_ = -1;
    error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  running_ = true;
  child_fd_ = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
  if (child_fd_ >= 0) {
    end_watcher_ = std::thread([fd = child_fd_] {
      pollfd ended{fd, POLLIN, 0};
      while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
      }
      WakePcLoop();
    });
  }
  return true;
}

bool Machine::Poll() {
  if (!running_) return false;
  int status = 0;
  // WNOHANG gives 0 at once while the child runs. An error counts as the end too, but leaves
  // exit_code_ alone.
  const pid_t r = waitpid(child_, &status, WNOHANG);
  if (r == 0) return true;
  running_ = false;
  if (r == child_) {
    // An end by signal becomes 128 plus its number: SIGKILL, 9, gives 137.
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (memory_ != nullptr) memory_->machine.power_off.store(1);
  EndProcessGroup();
  return false;
}

void Machine::EndProcessGroup() {
  // The group keeps its number while a member is left, even after the interpreter is reaped.
  // Without this check, child_ at -1 would send the signal to process 1, and 0 to this process's
  // own group.
  if (child_ > 0) {
    kill(-child_, SIGKILL);  // anything the interpreter left behind
  }
}

// May be called again: ForgetChild leaves child_ at -1, so a second call finds nothing to signal
// or close.
void Machine::PowerOff() {
  if (memory_ != nullptr) {
    memory_->machine.power_off.store(1);
    // A program napping on the keyboard looks again now and sees the PC switching off.
    platform::KeyboardWakeWaiters(memory_->keyboard);
  }
  if (!running_) {
    EndProcessGroup();
    ForgetChild();
    return;
  }
  running_ = false;
  int status = 0;
  // Every program is asked to stop at once; those that have not ended after the grace are ended.
  kill(-child_, SIGTERM);
  // Waits for the interpreter alone; once it has ended, EndProcessGroup below kills the rest of
  // the group without further grace.
  if (!WaitForExit(child_, child_fd_, status, kStopGraceMs)) {
    kill(-child_, SIGKILL);
    WaitForExit(child_, child_fd_, status, 5000);
  }
  EndProcessGroup();
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ForgetChild();
}

}  // namespace pc
