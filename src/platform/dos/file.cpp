// DOS file services over host files: a table of open handles per program, the printer ports, the
// console and the NUL device.
#include "platform/dos/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/find.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"
#include "platform/dos/spawn.h"

namespace platform {

namespace {

// DOS hands out handles from 5 up: 0 to 4 are the standard devices of every program.
constexpr int kFirstHandle = 5;
constexpr int kHandleSlots = 64;

enum class Kind { kFile, kDevice, kConsole };

struct OpenFile {
  bool used{false};
  int fd{-1};
  Kind kind{Kind::kFile};
  OpenMode mode{OpenMode::kRead};
  pid_t pipe_pid{-1};     // the host command a printer pipe feeds, -1 for none
  std::string typed;      // the console: a typed line not read yet
  bool typed_end{false};  // the console: Ctrl+Z ended the input
  bool written{false};    // a file written since it was opened or last committed
};

std::array<OpenFile, kHandleSlots> g_files{};

// A printer command has this long to finish its job after its input ends; one that takes longer
// goes on by itself and is reaped later, so that printing never stops the program for good.
constexpr int kPrinterFinishMs = 10000;
std::vector<pid_t> g_unfinished_printers;

void ReapPrinters() {
  std::erase_if(g_unfinished_printers,
                [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// False when the command ended with an exit code other than 0 or by a signal: the printing
// failed. A command still busy when the time is up is taken to be printing.
bool FinishPrinterCommand(pid_t pid) {
  ReapPrinters();
  for (int waited_ms = 0; waited_ms < kPrinterFinishMs; waited_ms += 5) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return true;
    usleep(5000);
  }
  g_unfinished_printers.push_back(pid);
  return true;
}

OpenFile* Lookup(int handle) {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kHandleSlots || !g_files[slot].used) return nullptr;
  return &g_files[slot];
}

int ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return kDosDiskFull;
    default:
      return kDosAccessDenied;
  }
}

int WriteFault(int error) {
  return error == ENOSPC || error == EDQUOT ? kDosDiskFull : kDosWriteFault;
}

// What a test makes commits and closes of written files report, as a network drive that stores
// writes late and cannot store them (kDosOk: the host's own answer).
int g_late_write_error = kDosOk;

int AddHandle(int fd, Kind kind, OpenMode mode, pid_t pipe_pid, int& handle) {
  for (int slot = 0; slot < kHandleSlots; ++slot) {
    if (g_files[slot].used) continue;
    g_files[slot] = OpenFile{true, fd, kind, mode, pipe_pid, {}, false, false};
    handle = kFirstHandle + slot;
    return kDosOk;
  }
  close(fd);
  if (pipe_pid > 0) FinishPrinterCommand(pipe_pid);
  return kDosTooManyOpenFiles;
}

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kWrite:
      return O_WRONLY;
    case OpenMode::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

// The devices DOS knows in any directory and with any extension: LPT1 to LPT3 (PRN is LPT1), NUL
// and CON. Returns the printer port 0..2, kNulDevice, kConsoleDevice, or -1 for an ordinary name.
constexpr int kNulDevice = 3;
constexpr int kConsoleDevice = 4;

int DeviceOf(std::string_view path) {
  std::string_view name = path;
  while (!name.empty() && name.back() == ':') name.remove_suffix(1);  // "LPT1:"
  const size_t cut = name.find_last_of("\\/:");
  if (cut != std::string_view::npos) name = name.substr(cut + 1);
  name = name.substr(0, name.find('.'));
  const std::string upper = DosUpper(name);
  if (upper == "PRN" || upper == "LPT1") return 0;
  if (upper == "LPT2") return 1;
  if (upper == "LPT3") return 2;
  if (upper == "NUL") return kNulDevice;
  if (upper == "CON") return kConsoleDevice;
  return -1;
}

// A printer port leads to a host file (opened for appending) or "|command", a host command
// started directly that gets what is printed on its standard input.
int OpenDevice(int device, OpenMode mode, int& handle) {
  if (device == kConsoleDevice) return AddHandle(-1, Kind::kConsole, mode, -1, handle);
  if (device == kNulDevice) {
    const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fd < 0) return kDosAccessDenied;
    return AddHandle(fd, Kind::kDevice, mode, -1, handle);
  }
  const PrinterState& printers = Pc().printers;
  const std::string target(printers.target[device],
                           strnlen(printers.target[device], kHostPathBytes));
  if (target.empty()) return kDosAccessDenied;
  if (target[0] != '|') {
    const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return kDosAccessDenied;
    return AddHandle(fd, Kind::kDevice, OpenMode::kWrite, -1, handle);
  }
  // The command is looked up along the host's PATH and runs with the host's environment, as a
  // host program the PC runs does.
  SpawnRequest request;
  request.argv = SplitQuotedArguments(std::string_view(target).substr(1));
  if (request.argv.empty()) return kDosAccessDenied;
  request.program = FindHostProgram(request.argv[0]);
  if (request.program.empty()) return kDosAccessDenied;
  const std::vector<std::string> environment = HostProgramEnvironment();
  request.environment = &environment;
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return kDosTooManyOpenFiles;
  // What the command says goes nowhere; the program owns the console.
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  request.stdin_fd = fds[0];
  request.stdout_fd = null_fd;
  pid_t pid = -1;
  const int error = SpawnDirect(request, pid);
  close(fds[0]);
  if (null_fd >= 0) close(null_fd);
  if (error != 0) {
    close(fds[1]);
    return kDosAccessDenied;
  }
  return AddHandle(fds[1], Kind::kDevice, OpenMode::kWrite, pid, handle);
}

bool g_console_break = false;

// One line typed at the console as DOS reads it from CON: the keys echoed, Backspace and Esc
// editing, Enter ending the line (CR LF), Ctrl+Z ending the input. False once the input has ended
// (with what was typed before the Ctrl+Z in `line`), or when the PC switches off. Ctrl+C or
// Ctrl+Break ends it too, throwing the line being typed away and leaving a break pending.
bool ReadConsoleLine(std::string& line) {
  std::string typed;
  KeyStroke key;
  for (;;) {
    if (!KeyboardRead(key)) {
      if (Pc().machine.power_off.load() != 0) return false;
      continue;
    }
    const uint8_t c = key.character;
    if (IsBreakKey(key)) {
      ConsoleWrite("^C\r\n");
      g_console_break = true;
      return false;
    }
    if (c == 13) {
      ConsoleWrite("\r\n");
      line += typed + "\r\n";
      return true;
    }
    if (c == 26) {
      ConsoleWrite("^Z\r\n");  // the line ends here, as at the Enter DOS waits for after ^Z
      line += typed;
      return false;
    }
    if (c == 8 || c == 27) {
      const size_t erase = c == 8 ? std::min<size_t>(1, typed.size()) : typed.size();
      for (size_t i = 0; i < erase; ++i) ConsoleWrite("\b \b");
      typed.resize(typed.size() - erase);
      continue;
    }
    if (c == 0 || c == 0xE0 || (c < 32 && c != 9)) continue;
    typed += static_cast<char>(c);
    ConsoleWrite(std::string_view(reinterpret_cast<const char*>(&c), 1));
  }
}

// Resolves a path that must name an existing file (not a directory).
int ResolveFile(std::string_view path, ResolvedPath& resolved) {
  const int error = ResolveDosPath(path, resolved);
  if (error != kDosOk) return error;
  if (!resolved.exists) return kDosFileNotFound;
  if (resolved.is_directory) return kDosAccessDenied;
  return kDosOk;
}

bool HiddenName(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  return slash != std::string::npos && slash + 1 < host_path.size() && host_path[slash + 1] == '.';
}

bool IsReadOnly(const ResolvedPath& resolved) {
  if (resolved.read_only_known) return resolved.read_only;
  DosEntry entry;
  return DosStatHost(resolved.host_path, false, entry) && (entry.attributes & kAttrReadOnly) != 0;
}

// Whether a directory is the current directory of its drive or holds it: DOS refuses to remove
// or rename such a directory, which would leave the drive's current directory nowhere.
bool HoldsCurrentDirectory(const ResolvedPath& resolved) {
  if (!resolved.is_directory || resolved.dos_path.size() <= 3) return false;
  std::string current;
  if (GetCurrentDirectory(resolved.drive, current) != kDosOk) return false;
  const std::string dir = resolved.dos_path.substr(3);
  return current == dir || current.rfind(dir + "\\", 0) == 0;
}

// Creates a file that is not there yet. O_EXCL and O_NOFOLLOW keep a symlink the DOS view hides
// (one leading out of the drive) from being written through.
int CreateNew(const ResolvedPath& resolved, int& handle) {
  const int fd =
      open(resolved.host_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? kDosAccessDenied : ErrorFromErrno(errno);
  return AddHandle(fd, Kind::kFile, OpenMode::kReadWrite, -1, handle);
}

int OpenExisting(const ResolvedPath& resolved, OpenMode mode, int extra_flags, int& handle) {
  if (mode != OpenMode::kRead && IsReadOnly(resolved)) return kDosAccessDenied;
  const int fd = open(resolved.host_path.c_str(), OpenFlags(mode) | extra_flags | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  return AddHandle(fd, Kind::kFile, mode, -1, handle);
}

// Opens the file for reading and writing, creating it when it is not there (`extra_flags`
// O_TRUNC empties one that is). Another program (of another PC) may create it between the look
// and the create: then the file it made is opened.
int OpenForWriting(std::string_view path, int extra_flags, int& handle) {
  ResolvedPath resolved;
  int error = ResolveDosPath(path, resolved);
  if (error != kDosOk) return error;
  if (!resolved.exists) {
    error = CreateNew(resolved, handle);
    if (error != kDosAccessDenied) return error;
    const int again = ResolveDosPath(path, resolved);
    if (again != kDosOk || !resolved.exists) return error;
  }
  if (resolved.is_directory) return kDosAccessDenied;
  return OpenExisting(resolved, OpenMode::kReadWrite, extra_flags, handle);
}

}  // namespace

int DosHostDescriptor(int handle) {
  const OpenFile* file = Lookup(handle);
  return file == nullptr || file->kind == Kind::kConsole ? -1 : file->fd;
}

bool DosIsDevice(std::string_view path) {
  return DeviceOf(path) >= 0;
}

bool ConsoleBreakPending() {
  return g_console_break;
}

void ClearConsoleBreak() {
  g_console_break = false;
}

int DosCreate(std::string_view path, int& handle) {
  handle = -1;
  const int device = DeviceOf(path);
  if (device >= 0) return OpenDevice(device, OpenMode::kWrite, handle);
  return OpenForWriting(path, O_TRUNC, handle);
}

int DosOpen(std::string_view path, OpenMode mode, int& handle) {
  handle = -1;
  const int device = DeviceOf(path);
  if (device >= 0) return OpenDevice(device, mode, handle);
  ResolvedPath resolved;
  const int error = ResolveFile(path, resolved);
  if (error != kDosOk) return error;
  return OpenExisting(resolved, mode, 0, handle);
}

int DosOpenOrCreate(std::string_view path, int& handle) {
  handle = -1;
  const int device = DeviceOf(path);
  if (device >= 0) return OpenDevice(device, OpenMode::kReadWrite, handle);
  return OpenForWriting(path, 0, handle);
}

int DosRead(int handle, void* buffer, size_t count, size_t& actual) {
  actual = 0;
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->mode == OpenMode::kWrite) return kDosAccessDenied;
  char* bytes = static_cast<char*>(buffer);
  if (file->kind == Kind::kConsole) {
    if (file->typed.empty() && !file->typed_end && count > 0) {
      file->typed_end = !ReadConsoleLine(file->typed);
    }
    actual = std::min(count, file->typed.size());
    std::memcpy(bytes, file->typed.data(), actual);
    file->typed.erase(0, actual);
    return kDosOk;
  }
  while (actual < count) {
    const ssize_t got = read(file->fd, bytes + actual, count - actual);
    if (got < 0) {
      if (errno == EINTR) continue;
      return kDosReadFault;
    }
    if (got == 0) break;
    actual += static_cast<size_t>(got);
  }
  return kDosOk;
}

int DosWrite(int handle, const void* data, size_t count, size_t& actual) {
  actual = 0;
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->mode == OpenMode::kRead) return kDosAccessDenied;
  if (count == 0) return kDosOk;
  if (file->kind == Kind::kConsole) {
    ConsoleWrite(std::string_view(static_cast<const char*>(data), count));
    actual = count;
    return kDosOk;
  }
  if (file->pipe_pid > 0) {
    // The pipe blocks, so everything goes unless the command has gone.
    return WriteNoSigpipe(file->fd, data, count, actual) ? kDosOk : kDosWriteFault;
  }
  const char* bytes = static_cast<const char*>(data);
  file->written = true;
  while (actual < count) {
    const ssize_t put = write(file->fd, bytes + actual, count - actual);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno == ENOSPC || errno == EDQUOT ? kDosDiskFull : kDosWriteFault;
    }
    if (put == 0) return kDosWriteFault;
    actual += static_cast<size_t>(put);
  }
  return kDosOk;
}

int DosSeek(int handle, int64_t offset, SeekOrigin origin, int64_t& position) {
  position = 0;
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != Kind::kFile) return kDosOk;  // a device has no position
  const int whence = origin == SeekOrigin::kStart     ? SEEK_SET
                     : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                      : SEEK_END;
  const off_t result = lseek(file->fd, static_cast<off_t>(offset), whence);
  if (result < 0) {
    const off_t now = lseek(file->fd, 0, SEEK_CUR);
    position = now < 0 ? 0 : now;
    return kDosInvalidFunction;  // before the start of the file
  }
  position = result;
  return kDosOk;
}

int DosSetFileLength(int handle, int64_t length) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != Kind::kFile || file->mode == OpenMode::kRead || length < 0) {
    return kDosAccessDenied;
  }
  while (ftruncate(file->fd, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return ErrorFromErrno(errno);
  }
  return kDosOk;
}

int DosFileLength(int handle, int64_t& length) {
  length = 0;
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != Kind::kFile) return kDosOk;
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return kDosReadFault;
  length = st.st_size;
  return kDosOk;
}

int DosCommitFile(int handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != Kind::kFile || !file->written) return kDosOk;
  if (fsync(file->fd) != 0 && errno != EINVAL) return WriteFault(errno);
  if (g_late_write_error != kDosOk) return g_late_write_error;
  file->written = false;
  return kDosOk;
}

int DosClose(int handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  int stored = kDosOk;
  if (file->fd >= 0) {
    // Network file systems report writes they could not store when the file is closed.
    if (close(file->fd) != 0 && errno != EINTR && file->written) stored = WriteFault(errno);
    if (file->written && file->kind == Kind::kFile && g_late_write_error != kDosOk) {
      stored = g_late_write_error;
    }
  }
  const bool printed = file->pipe_pid <= 0 || FinishPrinterCommand(file->pipe_pid);
  *file = OpenFile{};
  return printed ? stored : kDosWriteFault;
}

void TestFailLateWrites(int dos_error) {
  g_late_write_error = dos_error;
}

namespace {

struct flock RegionLock(short type, int64_t offset, int64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  return lock;
}

short LockType(LockKind kind) {
  return kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
}

}  // namespace

int DosLockRegion(int handle, int64_t offset, int64_t length, LockKind kind) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind == Kind::kDevice || offset < 0 || length <= 0) return kDosAccessDenied;
  struct flock lock = RegionLock(LockType(kind), offset, length);
  while (fcntl(file->fd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return kDosAccessDenied;
  }
  return kDosOk;
}

int DosUnlockRegion(int handle, int64_t offset, int64_t length) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind == Kind::kDevice || offset < 0 || length <= 0) return kDosAccessDenied;
  struct flock lock = RegionLock(F_UNLCK, offset, length);
  return fcntl(file->fd, F_SETLK, &lock) == 0 ? kDosOk : kDosAccessDenied;
}

bool DosRegionLockedByOther(int handle, int64_t offset, int64_t length, LockKind kind) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr || file->kind == Kind::kDevice || offset < 0 || length <= 0) return false;
  struct flock lock = RegionLock(LockType(kind), offset, length);
  // The host reports only locks of other processes: this program's own never conflict.
  return fcntl(file->fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

void DosCloseAll() {
  for (int slot = 0; slot < kHandleSlots; ++slot) {
    if (g_files[slot].used) DosClose(kFirstHandle + slot);
  }
}

bool DosReadLine(int handle, std::string& line) {
  line.clear();
  OpenFile* file = Lookup(handle);
  if (file == nullptr || file->mode == OpenMode::kWrite || file->kind == Kind::kDevice) {
    return false;
  }
  if (file->kind == Kind::kConsole) {
    if (file->typed.empty() && !file->typed_end) file->typed_end = !ReadConsoleLine(file->typed);
    if (file->typed.empty()) return false;
    const size_t end = file->typed.find_first_of("\n\x1A");
    line = file->typed.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file->typed.erase(0, end == std::string::npos ? std::string::npos : end + 1);
    return true;
  }
  const off_t start = lseek(file->fd, 0, SEEK_CUR);
  if (start < 0) return false;
  // Reads ahead from the position and then puts the position just after the line's end, so that
  // DosRead and DosSeek go on from exactly where the line stopped.
  off_t position = start;
  char chunk[512];
  bool ended = false;  // a line end was consumed
  bool stop = false;
  while (!stop) {
    const ssize_t got = pread(file->fd, chunk, sizeof(chunk), position);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == 26) {  // Ctrl+Z ends the text; it stays unread so every later call stops at it
        stop = true;
        break;
      }
      ++position;
      if (c == '\n') {
        ended = stop = true;
        break;
      }
      if (c == '\r') {
        ended = stop = true;
        char next = 0;
        const bool have_next =
            i + 1 < got ? (next = chunk[i + 1], true) : pread(file->fd, &next, 1, position) == 1;
        if (have_next && next == '\n') ++position;
        break;
      }
      line += c;
    }
  }
  lseek(file->fd, position, SEEK_SET);
  return ended || !line.empty();
}

int DosWriteLine(int handle, std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  size_t actual = 0;
  const int error = DosWrite(handle, bytes.data(), bytes.size(), actual);
  return error;
}

int DosDelete(std::string_view path) {
  if (DeviceOf(path) >= 0) return kDosAccessDenied;
  ResolvedPath resolved;
  const int error = ResolveFile(path, resolved);
  if (error != kDosOk) return error;
  if (IsReadOnly(resolved)) return kDosAccessDenied;
  if (unlink(resolved.host_path.c_str()) != 0) return ErrorFromErrno(errno);
  return kDosOk;
}

int DosRename(std::string_view from, std::string_view to) {
  if (DeviceOf(from) >= 0 || DeviceOf(to) >= 0) return kDosAccessDenied;
  ResolvedPath source;
  int error = ResolveDosPath(from, source);
  if (error != kDosOk) return error;
  if (!source.exists || source.dos_path.size() <= 3) return kDosFileNotFound;
  ResolvedPath target;
  error = ResolveDosPath(to, target);
  if (error != kDosOk) return error;
  if (target.drive != source.drive) return kDosNotSameDevice;
  if (target.exists || HoldsCurrentDirectory(source)) return kDosAccessDenied;
  // rename() never follows a symlink at the target; a hidden one there is replaced, not written.
  if (rename(source.host_path.c_str(), target.host_path.c_str()) != 0) {
    return ErrorFromErrno(errno);
  }
  return kDosOk;
}

int DosMakeDirectory(std::string_view path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, resolved);
  if (error == kDosFileNotFound) return kDosPathNotFound;
  if (error != kDosOk) return error;
  if (resolved.exists) return kDosAccessDenied;
  if (mkdir(resolved.host_path.c_str(), 0777) != 0) {
    return errno == ENOENT ? kDosPathNotFound : kDosAccessDenied;
  }
  return kDosOk;
}

int DosRemoveDirectory(std::string_view path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, resolved);
  if (error == kDosFileNotFound) return kDosPathNotFound;
  if (error != kDosOk) return error;
  if (!resolved.exists || !resolved.is_directory) return kDosPathNotFound;
  if (resolved.dos_path.size() <= 3) return kDosAccessDenied;  // the root
  if (HoldsCurrentDirectory(resolved)) return kDosAccessDenied;
  if (rmdir(resolved.host_path.c_str()) != 0) return kDosAccessDenied;
  return kDosOk;
}

int DosGetAttributes(std::string_view path, uint8_t& attributes) {
  attributes = 0;
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, resolved);
  if (error != kDosOk) return error;
  if (!resolved.exists) return kDosFileNotFound;
  if (resolved.dos_path.size() <= 3) {
    attributes = kAttrDirectory;
    return kDosOk;
  }
  DosEntry entry;
  if (!DosStatHost(resolved.host_path, HiddenName(resolved.host_path), entry)) {
    return kDosFileNotFound;
  }
  attributes = entry.attributes;
  return kDosOk;
}

bool DosReadWholeFile(std::string_view path, std::string& bytes) {
  bytes.clear();
  int handle = -1;
  if (DosOpen(path, OpenMode::kRead, handle) != kDosOk) return false;
  bool ok = true;
  char chunk[65536];
  for (;;) {
    size_t actual = 0;
    if (DosRead(handle, chunk, sizeof(chunk), actual) != kDosOk) {
      ok = false;
      break;
    }
    bytes.append(chunk, actual);
    if (actual == 0) break;  // the console hands over a line at a time
  }
  DosClose(handle);
  return ok;
}

namespace {

// Writes the whole file through a handle, in place (devices, and names that are host links).
int WriteInPlace(std::string_view path, std::string_view bytes) {
  int handle = -1;
  int error = DosCreate(path, handle);
  if (error != kDosOk) return error;
  size_t actual = 0;
  error = DosWrite(handle, bytes.data(), bytes.size(), actual);
  if (error == kDosOk && actual != bytes.size()) error = kDosWriteFault;
  const int closed = DosClose(handle);
  return error != kDosOk ? error : closed;
}

}  // namespace

int DosSaveWholeFile(std::string_view path, std::string_view bytes) {
  if (DeviceOf(path) >= 0) return WriteInPlace(path, bytes);
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, resolved);
  if (error != kDosOk) return error;
  struct stat old {};
  const bool had_file = lstat(resolved.host_path.c_str(), &old) == 0;
  if (had_file && S_ISLNK(old.st_mode)) return WriteInPlace(path, bytes);
  if (resolved.is_directory || (had_file && !S_ISREG(old.st_mode))) return kDosAccessDenied;
  if (had_file && IsReadOnly(resolved)) return kDosAccessDenied;

  // A hidden name beside the file (host names starting with "." are not in the DOS view).
  const size_t slash = resolved.host_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : resolved.host_path.substr(0, slash);
  const std::string name =
      slash == std::string::npos ? resolved.host_path : resolved.host_path.substr(slash + 1);
  static std::atomic<unsigned> serial{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = folder + "/." + name + "." + std::to_string(getpid()) + "-" +
                std::to_string(serial++) + ".new";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return ErrorFromErrno(errno);
  }
  if (fd < 0) return kDosAccessDenied;
  // The new file keeps the old one's permissions (a folder shared by a group stays shared).
  if (had_file) fchmod(fd, old.st_mode & 07777);
  int result = kDosOk;
  size_t done = 0;
  while (done < bytes.size() && result == kDosOk) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      result = put < 0 ? WriteFault(errno) : kDosWriteFault;
      break;
    }
    done += static_cast<size_t>(put);
  }
  // Some file systems (network ones) report a full disk only when the file is closed.
  if (close(fd) != 0 && result == kDosOk) result = WriteFault(errno);
  if (result == kDosOk && rename(temporary.c_str(), resolved.host_path.c_str()) != 0) {
    result = ErrorFromErrno(errno);
  }
  if (result != kDosOk) unlink(temporary.c_str());
  return result;
}

bool DosWriteWholeFile(std::string_view path, std::string_view bytes) {
  return DosSaveWholeFile(path, bytes) == kDosOk;
}

}  // namespace platform
