// DOS error codes as returned by the file, directory and drive services (0 = success).
#pragma once

#include <cerrno>

namespace platform {

enum DosError : int {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosInvalidAccess = 12,
  kDosInvalidDrive = 15,
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosWriteFault = 29,
  kDosReadFault = 30,
  kDosDiskFull = 39,  // the extended error "insufficient disk space"
  kDosFileExists = 80,
};

// The DOS error for a host errno of an open, unlink, rename or truncate.
inline int DosErrorFromErrno(int error) {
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

// The DOS error for a host errno of a write, an fsync or a close after writing.
inline int DosWriteErrorFromErrno(int error) {
  return error == ENOSPC || error == EDQUOT ? kDosDiskFull : kDosWriteFault;
}

}  // namespace platform
