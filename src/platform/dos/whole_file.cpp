// Whole files read and replaced through the DOS file calls; a replacement takes the file's name
// only once it is written whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos/devices.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace platform {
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
  DosCloseUnwritten(handle);
  return ok;
}

int DosSaveWholeFile(std::string_view path, std::string_view bytes) {
  if (DeviceOf(path) >= 0) return WriteInPlace(path, bytes);
  ResolvedPath resolved;
  const int error = ResolveDosPath(path, resolved);
  if (error != kDosOk) return error;
  struct stat old {};
  const bool had_file = lstat(resolved.host_path.c_str(), &old) == 0;
  if (had_file && S_ISLNK(old.st_mode)) return WriteInPlace(path, bytes);
  if (resolved.is_directory || (had_file && !S_ISREG(old.st_mode))) return kDosAccessDenied;
  if (had_file && IsReadOnlyFile(resolved)) return kDosAccessDenied;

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
    if (fd < 0 && errno != EEXIST) return DosErrorFromErrno(errno);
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
      result = put < 0 ? DosWriteErrorFromErrno(errno) : kDosWriteFault;
      break;
    }
    done += static_cast<size_t>(put);
  }
  // Some file systems (network ones) report a full disk only when the file is closed.
  if (close(fd) != 0 && result == kDosOk) result = DosWriteErrorFromErrno(errno);
  if (result == kDosOk && rename(temporary.c_str(), resolved.host_path.c_str()) != 0) {
    result = DosErrorFromErrno(errno);
  }
  if (result != kDosOk) unlink(temporary.c_str());
  return result;
}

bool DosWriteWholeFile(std::string_view path, std::string_view bytes) {
  return DosSaveWholeFile(path, bytes) == kDosOk;
}

}  // namespace platform
