// What DOS does to directory entries by name: delete, rename, make and remove directories, read
// attributes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos/devices.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"

namespace platform {
namespace {

bool HiddenName(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  return slash != std::string::npos && slash + 1 < host_path.size() && host_path[slash + 1] == '.';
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

}  // namespace

int DosDelete(std::string_view path) {
  if (DeviceOf(path) >= 0) return kDosAccessDenied;
  ResolvedPath resolved;
  const int error = ResolveExistingFile(path, resolved);
  if (error != kDosOk) return error;
  if (IsReadOnlyFile(resolved)) return kDosAccessDenied;
  if (unlink(resolved.host_path.c_str()) != 0) return DosErrorFromErrno(errno);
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
  ForgetLineLookups();  // a directory may have moved
  if (rename(source.host_path.c_str(), target.host_path.c_str()) != 0) {
    return DosErrorFromErrno(errno);
  }
  return kDosOk;
}

int DosMakeDirectory(std::string_view path) {
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, resolved);
  if (error == kDosFileNotFound) return kDosPathNotFound;
  if (error != kDosOk) return error;
  if (resolved.exists) return kDosAccessDenied;
  ForgetLineLookups();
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
  ForgetLineLookups();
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

}  // namespace platform
