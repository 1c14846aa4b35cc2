// DOSBox as the PC's engine for DOS machine code.
//
// The configuration (dosbox_config.h) goes into the PC's runtime folder, which lnrpc makes and
// removes, and DOSBox is started with "-conf" naming it: given a configuration file, DOSBox reads
// neither the user's own (~/.dosbox) nor a dosbox.conf where it starts, and writes none. It starts
// in that folder, so that what it may leave (its captures) goes there too. A lock on a file there
// lets one DOS program run at a time on the PC. The configuration's [autoexec] ends with "exit",
// so DOSBox needs no -exit (which only follows a program named on its command line); -noconsole
// is for Windows builds alone.
//
// DOSBox stays in the PC's process group, so switching the PC off stops it with everything else,
// and it is told to die with the interpreter (PR_SET_PDEATHSIG), so that a PC killed outright
// leaves nothing behind either.
#include "platform/dos/dosbox_run.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/dos/dosbox_config.h"
#include "platform/dos/error.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/path.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Whether an environment list names the variable with a value that is not empty.
bool HasValue(const std::vector<std::string>& env, std::string_view name) {
  return std::any_of(env.begin(), env.end(), [name](const std::string& entry) {
    return entry.size() > name.size() + 1 && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  });
}

void Set(std::vector<std::string>& env, std::string_view name, const std::string& value) {
  std::erase_if(env, [name](const std::string& entry) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  });
  env.push_back(std::string(name) + "=" + value);
}

// The PC's runtime folder, or one of this run's own (a private block has none), which goes when
// the run ends.
class RunFolder {
 public:
  RunFolder() {
    const PcMemory& pc = Pc();
    const std::string given(pc.machine.runtime_dir,
                            strnlen(pc.machine.runtime_dir, sizeof pc.machine.runtime_dir));
    std::error_code error;
    if (!given.empty() && given.size() < sizeof pc.machine.runtime_dir &&
        fs::is_directory(given, error)) {
      path_ = given;
      return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/lnrpc-dosbox-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      own_ = true;
    }
  }
  ~RunFolder() {
    std::error_code error;
    if (own_) fs::remove_all(path_, error);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool own_{false};
};

// Held while DOSBox runs: the PC's one DOS program.
class DosboxLock {
 public:
  explicit DosboxLock(const std::string& folder) {
    fd_ = open((folder + "/dosbox.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~DosboxLock() {
    if (fd_ >= 0) close(fd_);  // lets the lock go
  }
  DosboxLock(const DosboxLock&) = delete;
  DosboxLock& operator=(const DosboxLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_{-1};
  bool held_{false};
};

std::string FileName(std::string_view dos_path) {
  const size_t split = dos_path.find_last_of("\\:");
  return std::string(split == std::string_view::npos ? dos_path : dos_path.substr(split + 1));
}

// The text screen the PC shows while DOSBox has the program.
void ShowRunningScreen(const std::string& name, bool window) {
  if (GetVideoMode() != VideoMode::kText) SetVideoMode(VideoMode::kText);
  ConsoleSetAttribute(0x07);
  ConsoleClear();
  ConsoleSetCursor(10, 2);
  ConsoleWrite(name + " is a DOS program: it runs in DOSBox.");
  ConsoleSetCursor(12, 2);
  ConsoleWrite(window ? "The PC carries on when DOSBox's window closes."
                      : "The PC carries on when DOSBox ends.");
  ConsoleSetCursor(14, 0);
  // Nothing is typed here meanwhile: no cursor blinks under the text.
  Pc().video.cursor_visible = 0;
  MarkVideoChanged();
}

// Starts DOSBox and hands back its process id, or -1 when it could not be started. The child dies
// with this thread (PR_SET_PDEATHSIG) and keeps the PC's process group; an exec failure comes back
// through a pipe that closes on a successful exec.
pid_t StartDosbox(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env, const std::string& folder,
                  const std::string& log_path) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to the exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the interpreter is already gone
    // The interpreter's own files (a DOS handle, a redirected file) stay out of DOSBox.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log_fd < 0) log_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int code = 0;
    if (null_fd < 0 || dup2(null_fd, 0) < 0 || chdir(folder.c_str()) != 0) code = errno;
    if (code == 0 && log_fd >= 0 && (dup2(log_fd, 1) < 0 || dup2(log_fd, 2) < 0)) code = errno;
    if (code == 0) {
      execve(program.c_str(), argv.data(), envp.data());
      code = errno;
    }
    ssize_t put = write(report[1], &code, sizeof code);
    (void)put;
    _exit(127);
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  int code = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof code)) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

}  // namespace

DosboxRun RunInDosbox(std::string_view dos_path, std::string_view tail) {
  ResolvedPath program;
  if (ResolveDosPath(dos_path, program) != kDosOk || !program.exists || program.is_directory) {
    return DosboxRun::kNotStarted;
  }
  const std::string dosbox = FindHostProgram(kDosboxProgram);
  if (dosbox.empty()) return DosboxRun::kNoDosbox;

  PcMemory& pc = Pc();
  DosboxSetup setup;
  setup.window.shown = pc.display.has_window.load(std::memory_order_acquire) != 0;
  setup.window.full_screen = pc.display.full_screen.load(std::memory_order_acquire) != 0;
  setup.window.x = pc.display.x.load(std::memory_order_relaxed);
  setup.window.y = pc.display.y.load(std::memory_order_relaxed);
  setup.window.width = pc.display.width.load(std::memory_order_relaxed);
  setup.window.height = pc.display.height.load(std::memory_order_relaxed);
  std::vector<std::string> env = HostProgramEnvironment();
  // A PC without a window (headless, or seen only remotely) has no screen for DOSBox's window,
  // unless its video driver is named for it (a test's "dummy", a display of its own).
  if (!setup.window.shown && !HasValue(env, "SDL_VIDEODRIVER")) return DosboxRun::kNoDisplay;

  RunFolder folder;
  if (folder.path().empty()) return DosboxRun::kNotStarted;
  const DosboxLock lock(folder.path());
  if (!lock.held()) return DosboxRun::kBusy;

  for (int drive = 0; drive < kDriveCount; ++drive) setup.drive_roots[drive] = DriveRoot(drive);
  setup.current_drive = GetCurrentDrive();
  ResolvedPath current;
  if (ResolveDosPath(".", current) == kDosOk && current.exists && current.is_directory) {
    setup.current_dir = current.host_path;
  }
  setup.program_drive = program.drive;
  setup.program = program.host_path;
  setup.tail = std::string(tail.substr(0, tail.find('\0')));
  // A PC without a window records its tones rather than playing them; DOSBox keeps quiet there.
  setup.sound = setup.window.shown;
  std::string config;
  if (DosboxConfig(setup, config) != DosboxConfigResult::kOk) return DosboxRun::kNoDosName;

  const std::string config_path = folder.path() + "/dosbox.conf";
  {
    std::ofstream out(config_path, std::ios::binary | std::ios::trunc);
    out << config;
    if (!out.flush()) return DosboxRun::kNotStarted;
  }
  if (setup.window.shown && !setup.window.full_screen) {
    // SDL 1.2, which DOSBox draws with, places its window here.
    Set(env, "SDL_VIDEO_WINDOW_POS",
        std::to_string(setup.window.x) + "," + std::to_string(setup.window.y));
    std::erase_if(env, [](const std::string& e) { return e.rfind("SDL_VIDEO_CENTERED=", 0) == 0; });
  }
  if (!setup.sound && !HasValue(env, "SDL_AUDIODRIVER")) Set(env, "SDL_AUDIODRIVER", "dummy");

  ShowRunningScreen(FileName(program.dos_path), setup.window.shown);
  const pid_t pid = StartDosbox(dosbox, {dosbox, "-conf", config_path}, env, folder.path(),
                                folder.path() + "/dosbox.log");
  DosboxRun result = DosboxRun::kNotStarted;
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result = DosboxRun::kRan;
  }
  if (result == DosboxRun::kRan) {
    ForgetLineLookups();  // the program may have changed the directories
    // DOSBox passes no exit code on: the program counts as one that ended well.
    pc.dos.last_exit_code.store(0, std::memory_order_release);
  }
  // Keys typed at the PC while DOSBox had the program were meant for nobody here.
  KeyboardDiscard();
  pc.video.cursor_visible = 1;
  MarkVideoChanged();
  std::error_code ignored;
  fs::remove(config_path, ignored);
  return result;
}

}  // namespace platform
