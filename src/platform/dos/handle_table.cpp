// The table of a program's open DOS handles.
#include "platform/dos/handle_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/dos/error.h"

namespace platform {
namespace {

// Keeps this process's open handles in one fixed array, where slot n answers to handle n + 5, so
// 64 slots give handles 5 to 68. AddHandle fills the first free slot, and LookupHandle checks
// range and use before it gives a pointer into the array.
std::array<OpenFile, kHandleSlots> g_files{};

}  // namespace

OpenFile* LookupHandle(int handle) {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kHandleSlots || !g_files[slot].used) return nullptr;
  return &g_files[slot];
}

int AddHandle(int fd, FileKind kind, OpenMode mode, pid_t pipe_pid, int& handle) {
  for (int slot = 0; slot < kHandleSlots; ++slot) {
    if (g_files[slot].used) continue;
    g_files[slot] = OpenFile{true, fd, kind, mode, pipe_pid, {}, false, false};
    handle = kFirstHandle + slot;
    return kDosOk;
  }
  // The descriptor belongs to the table from the call on, so a caller must not close it after a
  // failure.
  if (fd >= 0) close(fd);
  return kDosTooManyOpenFiles;
}

int DosHostDescriptor(int handle) {
  const OpenFile* file = LookupHandle(handle);
  return file == nullptr || file->kind == FileKind::kConsole ? -1 : file->fd;
}

int DosOpenStandardOutput(int& handle) {
  handle = -1;
  const char* mark = std::getenv(kStandardOutputFileEnv);
  if (mark == nullptr || std::string_view(mark) != "1" || isatty(STDOUT_FILENO) != 0) {
    return kDosFileNotFound;
  }
  // Closing this duplicate leaves the process's own standard output open.
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return DosErrorFromErrno(errno);
  return AddHandle(fd, FileKind::kFile, OpenMode::kWrite, -1, handle);
}

}  // namespace platform
