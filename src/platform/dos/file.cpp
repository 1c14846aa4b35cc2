// The DOS file calls on handles: opening and creating files and devices, reading, writing,
// seeking, committing and closing, and lines of text.
#include "platform/dos/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/bios/console.h"
#include "platform/dos/console_input.h"
#include "platform/dos/devices.h"
#include "platform/dos/error.h"
#include "platform/dos/handle_table.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"
#include "platform/dos/spawn.h"
#include "platform/dos/write_fault.h"

namespace platform {
namespace {

// What commits and closes of written files report besides the host (dos/write_fault.h).
int g_late_write_fault = kDosOk;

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

// Creates a file that is not there yet. O_EXCL and O_NOFOLLOW keep a symlink the DOS view hides
// (one leading out of the drive) from being written through.
int CreateNew(const ResolvedPath& resolved, int& handle) {
  const int fd =
      open(resolved.host_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? kDosAccessDenied : DosErrorFromErrno(errno);
  return AddHandle(fd, FileKind::kFile, OpenMode::kReadWrite, -1, handle);
}

int OpenExisting(const ResolvedPath& resolved, OpenMode mode, int extra_flags, int& handle) {
  if (mode != OpenMode::kRead && IsReadOnlyFile(resolved)) return kDosAccessDenied;
  const int fd = open(resolved.host_path.c_str(), OpenFlags(mode) | extra_flags | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  return AddHandle(fd, FileKind::kFile, mode, -1, handle);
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
  const int error = ResolveExistingFile(path, resolved);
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
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->mode == OpenMode::kWrite) return kDosAccessDenied;
  char* bytes = static_cast<char*>(buffer);
  if (file->kind == FileKind::kConsole) {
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
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->mode == OpenMode::kRead) return kDosAccessDenied;
  if (count == 0) return kDosOk;
  if (file->kind == FileKind::kConsole) {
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
      return DosWriteErrorFromErrno(errno);
    }
    if (put == 0) return kDosWriteFault;
    actual += static_cast<size_t>(put);
  }
  return kDosOk;
}

int DosSeek(int handle, int64_t offset, SeekOrigin origin, int64_t& position) {
  position = 0;
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != FileKind::kFile) return kDosOk;  // a device has no position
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
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != FileKind::kFile || file->mode == OpenMode::kRead || length < 0) {
    return kDosAccessDenied;
  }
  while (ftruncate(file->fd, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return DosErrorFromErrno(errno);
  }
  return kDosOk;
}

int DosFileLength(int handle, int64_t& length) {
  length = 0;
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != FileKind::kFile) return kDosOk;
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return kDosReadFault;
  length = st.st_size;
  return kDosOk;
}

int DosGetFileTime(int handle, uint16_t& date, uint16_t& time) {
  date = 0;
  time = 0;
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != FileKind::kFile) return kDosOk;
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return kDosReadFault;
  DosStamp(st.st_mtime, date, time);
  return kDosOk;
}

int DosCommitFile(int handle) {
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind != FileKind::kFile || !file->written) return kDosOk;
  if (fsync(file->fd) != 0 && errno != EINVAL) return DosWriteErrorFromErrno(errno);
  if (g_late_write_fault != kDosOk) return g_late_write_fault;
  file->written = false;
  return kDosOk;
}

int DosClose(int handle) {
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  int stored = kDosOk;
  if (file->fd >= 0) {
    // Network file systems report writes they could not store when the file is closed.
    if (close(file->fd) != 0 && errno != EINTR && file->written)
      stored = DosWriteErrorFromErrno(errno);
    if (file->written && file->kind == FileKind::kFile && g_late_write_fault != kDosOk) {
      stored = g_late_write_fault;
    }
  }
  const bool printed = file->pipe_pid <= 0 || FinishPrinterCommand(file->pipe_pid);
  *file = OpenFile{};
  return printed ? stored : kDosWriteFault;
}

void SetLateWriteFault(int dos_error) {
  g_late_write_fault = dos_error;
}

void DosCloseAll() {
  for (int handle = kFirstHandle; handle < kFirstHandle + kHandleSlots; ++handle) {
    // The program is ending: nobody is left to hear what a close reports.
    if (LookupHandle(handle) != nullptr) static_cast<void>(DosClose(handle));
  }
}

bool DosReadLine(int handle, std::string& line, size_t max_bytes) {
  line.clear();
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr || file->mode == OpenMode::kWrite || file->kind == FileKind::kDevice) {
    return false;
  }
  if (file->kind == FileKind::kConsole) {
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
      if (line.size() >= max_bytes) {
        stop = true;
        break;
      }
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

}  // namespace platform
