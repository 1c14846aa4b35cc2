// Region locks (DOS file sharing) on open handles, kept by the host as record locks.
#include <fcntl.h>

#include <cerrno>
#include <cstdint>

#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/handle_table.h"

namespace platform {
namespace {

// Region requests become fcntl record locks measured from the start of the file. Locking,
// unlocking and asking share the same steps: look up the handle, turn away devices, negative
// offsets and lengths below 1, then pass the filled structure to the host. A length of 0 has to be
// stopped there, because fcntl reads it as "to the end of the file, however far it grows". The
// host ties these locks to the process, not to the handle.
struct flock RegionLock(short type, int64_t offset, int64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  return lock;
}

// The host grants F_RDLCK on a descriptor open for reading and F_WRLCK on one open for writing.
short LockType(LockKind kind) {
  return kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
}

}  // namespace

int DosLockRegion(int handle, int64_t offset, int64_t length, LockKind kind) {
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind == FileKind::kDevice || offset < 0 || length <= 0) return kDosAccessDenied;
  struct flock lock = RegionLock(LockType(kind), offset, length);
  // F_SETLKW sleeps until a conflicting lock is gone; a signal merely restarts the wait.
  while (fcntl(file->fd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return kDosAccessDenied;
  }
  return kDosOk;
}

int DosUnlockRegion(int handle, int64_t offset, int64_t length) {
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr) return kDosInvalidHandle;
  if (file->kind == FileKind::kDevice || offset < 0 || length <= 0) return kDosAccessDenied;
  struct flock lock = RegionLock(F_UNLCK, offset, length);
  return fcntl(file->fd, F_SETLK, &lock) == 0 ? kDosOk : kDosAccessDenied;
}

bool DosRegionLockedByOther(int handle, int64_t offset, int64_t length, LockKind kind) {
  OpenFile* file = LookupHandle(handle);
  if (file == nullptr || file->kind == FileKind::kDevice || offset < 0 || length <= 0) return false;
  struct flock lock = RegionLock(LockType(kind), offset, length);
  // The host reports only locks of other processes: this program's own never conflict.
  return fcntl(file->fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace platform
