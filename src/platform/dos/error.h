// DOS error codes as returned by the file, directory and drive services (0 = success).
#pragma once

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

}  // namespace platform
