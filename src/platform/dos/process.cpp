// Process services: environment, command tail, exit, and running a child program.
//
// A child runs directly (never through a host shell) in the host directory of the current DOS
// directory, with the tail split at blanks as its arguments (DOS paths in them made host paths,
// host_arguments.h) and the raw tail in LNRPC_TAIL. It
// runs on the PC's console terminal (TerminalConsole), a pseudo-terminal of 80 x 25 that is its
// controlling terminal: what it writes is shown in the text cells, and the keys typed while it
// runs reach it as the terminal's keys (Ctrl+C as the interrupt character, which the terminal
// turns into SIGINT for its foreground programs). A program that knows the PC attaches to the
// block and reads the key ring itself; the PC's own programs, known by their files, are started
// without a terminal (setting one up and taking it down again costs each launch half a
// millisecond).
//
// Exit codes: a child that exits hands back its code; one killed by a signal hands back 128 plus
// the signal number, as host shells report it (a DOS exit code is one byte, and so is this).
#include "platform/dos/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/bios/console.h"
#include "platform/core/ascii.h"
#include "platform/core/pc.h"
#include "platform/dos/child_wait.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/host_arguments.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"
#include "platform/dos/spawn.h"
#include "platform/terminal/console.h"

extern char** environ;

namespace platform {

namespace {

std::vector<std::string> g_arguments;

// A host program's environment with the raw tail: inside a PC the host's variables and PATH with
// the DOS variables over them, and the DOS view riding along for a program that knows the PC,
// which puts it back (SetProgramArguments).
// A child whose standard output is a file is told so (kStandardOutputFileEnv), and only that child.
std::vector<std::string> ChildEnvironment(std::string_view tail, bool output_to_file) {
  std::vector<std::string> env = HostProgramEnvironment();
  const std::string output_mark = std::string(kStandardOutputFileEnv) + "=";
  // The pseudo-terminal's own type and colours replace the host's: light grey on black, which
  // tells programs (vim, less) to choose colours for a dark screen.
  std::erase_if(env, [&](const std::string& entry) {
    return entry.rfind("TERM=", 0) == 0 || entry.rfind("COLORFGBG=", 0) == 0 ||
           entry.rfind(output_mark, 0) == 0;
  });
  if (output_to_file) env.push_back(output_mark + "1");
  env.push_back(std::string(kCommandTailEnv) + "=" + std::string(tail));
  env.push_back(std::string("TERM=") + kTerminalType);
  env.push_back(std::string("COLORFGBG=") + kTerminalColours);
  return env;
}

// Host paths made absolute: the child changes directory before the program is started.
std::string Absolute(const std::string& host_path) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(host_path, error);
  return error ? host_path : path.string();
}

// The host directory of the current DOS directory; "" (stay where this program is) when neither
// it nor the drive's root is there.
std::string ChildDirectory() {
  ResolvedPath current;
  if (ResolveDosPath(".", current) == kDosOk && current.exists && current.is_directory) {
    return Absolute(current.host_path);
  }
  std::error_code error;
  const std::string root = DriveRoot(GetCurrentDrive());
  return !root.empty() && std::filesystem::is_directory(root, error) ? Absolute(root) : "";
}

// The host program that runs for `host_path`: this PC's own build when the file is one of the
// drive's copies of the PC's programs (the same file, whatever name reached it; `own` tells),
// else the file.
std::string ProgramToRun(const std::string& host_path, bool& own) {
  own = false;
  struct stat wanted {};
  if (stat(host_path.c_str(), &wanted) != 0) return host_path;
  for (const OwnProgram& program : Pc().machine.own_programs) {
    const size_t copy_length = strnlen(program.drive_file, sizeof(program.drive_file));
    const size_t installed_length = strnlen(program.installed, sizeof(program.installed));
    if (copy_length == 0 || copy_length == sizeof(program.drive_file) || installed_length == 0 ||
        installed_length == sizeof(program.installed)) {
      continue;
    }
    struct stat copy {};
    if (stat(std::string(program.drive_file, copy_length).c_str(), &copy) != 0 ||
        copy.st_dev != wanted.st_dev || copy.st_ino != wanted.st_ino) {
      continue;
    }
    const std::string installed(program.installed, installed_length);
    if (access(installed.c_str(), X_OK) == 0) {
      own = true;
      return installed;
    }
  }
  return host_path;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return (128 + WTERMSIG(status)) & 0xFF;
  return 255;
}

}  // namespace

std::string GetEnvironment(std::string_view name) {
  if (name.empty()) return "";
  const std::string upper = AsciiUpper(name);
  const char* folded = nullptr;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals != name.size()) continue;
    const std::string_view key = text.substr(0, equals);
    if (key == name) return std::string(text.substr(equals + 1));
    if (folded == nullptr && AsciiUpper(key) == upper) folded = *entry + equals + 1;
  }
  return folded != nullptr ? std::string(folded) : std::string();
}

std::string CommandTail() {
  if (const char* tail = std::getenv(kCommandTailEnv)) return tail;
  std::string joined;
  for (const std::string& argument : g_arguments) {
    if (!joined.empty()) joined += ' ';
    joined += argument;
  }
  return joined;
}

void SetProgramArguments(int argc, char** argv) {
  // Started by RunProgram inside a PC: the DOS environment comes back from where it rode along.
  RestoreDosEnvironment();
  g_arguments.clear();
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (argv[i] != nullptr) g_arguments.emplace_back(argv[i]);
  }
}

int LastExitCode() {
  return Pc().dos.last_exit_code.load(std::memory_order_acquire);
}

void DosExit(int exit_code) {
  DosCloseAll();
  std::fflush(nullptr);
  std::exit(exit_code & 0xFF);
}

namespace {

// A file a child takes as its standard input or output, kept above descriptors 0 to 2: its
// terminal takes those first, which would replace the file before its turn. A copy made for that
// goes when the child has started.
struct StandardSource {
  int fd{-1};
  bool copied{false};
  explicit StandardSource(int given) : fd(given) {
    if (given >= 0 && given <= 2) {
      fd = fcntl(given, F_DUPFD_CLOEXEC, 3);
      copied = true;
    }
  }
  ~StandardSource() {
    if (copied && fd >= 0) close(fd);
  }
  StandardSource(const StandardSource&) = delete;
  StandardSource& operator=(const StandardSource&) = delete;
};

// Runs one of the PC's own programs, which draw through the block and read the key ring: with
// this program's standard files (but for the line's redirections) and the terminal's signals at
// their defaults, in this program's process group, so that the PC switching off ends it too.
int RunOwnProgram(SpawnRequest& request, int& exit_code) {
  request.default_terminal_signals = true;
  pid_t pid = -1;
  const int spawn_error = SpawnDirect(request, pid);
  if (spawn_error != 0) {
    return spawn_error == ENOENT || spawn_error == ENOTDIR ? kDosFileNotFound : kDosAccessDenied;
  }
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WUNTRACED);
    if (done == pid && WIFSTOPPED(status)) {
      kill(pid, SIGCONT);  // no shell above it could ever resume it
      continue;
    }
    if (done == pid || (done < 0 && errno != EINTR)) break;
  }
  ForgetLineLookups();  // the program may have changed the directories
  exit_code = ExitCodeOf(status);
  return kDosOk;
}

}  // namespace

int RunProgram(std::string_view dos_path, std::string_view tail, int& exit_code, int input_handle,
               int output_handle) {
  exit_code = 0;
  ResolvedPath program;
  const int error = ResolveDosPath(dos_path, program);
  if (error != kDosOk) return error;
  if (!program.exists || program.is_directory) return kDosFileNotFound;
  // The environment and the argument list end at a NUL; so does the tail.
  tail = tail.substr(0, tail.find('\0'));

  SpawnRequest request;
  bool own = false;
  request.program = Absolute(ProgramToRun(program.host_path, own));
  request.argv.push_back(request.program);
  // Host programs take their arguments in UTF-8 with DOS paths made host paths; LNRPC_TAIL keeps
  // the PC's own bytes.
  for (std::string& argument : HostArguments(dos_path, tail, GetEnvironment(kNoConversionEnv))) {
    request.argv.push_back(std::move(argument));
  }
  const StandardSource input(DosHostDescriptor(input_handle));
  const StandardSource output(DosHostDescriptor(output_handle));
  const std::vector<std::string> environment = ChildEnvironment(tail, output.fd >= 0);
  request.environment = &environment;
  request.working_directory = ChildDirectory();
  request.stdin_fd = input.fd;
  request.stdout_fd = output.fd;
  // The PC's own programs draw through the block and read the key ring: no terminal of their own.
  if (own) return RunOwnProgram(request, exit_code);

  TerminalConsole console;
  if (!console.Open()) return kDosTooManyOpenFiles;
  request.controlling_terminal = console.DevicePath();
  const uint32_t attaches = Pc().machine.attach_count.load(std::memory_order_acquire);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawn_error = SpawnDirect(request, pid);
  if (spawn_error != 0) {
    console.Close();
    return spawn_error == ENOENT || spawn_error == ENOTDIR ? kDosFileNotFound : kDosAccessDenied;
  }

  const int status = ChildWait(pid, console, attaches, started).Wait();
  // What the child wrote just before it ended is shown; a grandchild that keeps the terminal open
  // does not hold the caller up.
  console.Close();
  ForgetLineLookups();  // the program may have changed the directories
  exit_code = ExitCodeOf(status);
  Pc().dos.last_exit_code.store(static_cast<uint8_t>(exit_code), std::memory_order_release);
  return kDosOk;
}

}  // namespace platform
