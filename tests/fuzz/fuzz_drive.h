// What the fuzz targets share: a private PC whose C: is a fresh folder, and the input put there
// as a file for the readers that read files.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/error.h"
#include "platform/dos/path.h"
#include "platform/testing/test_pc.h"

namespace fuzz {

// The host folder behind C:, made once per run and current on the PC; removed as the run ends.
inline const std::string& DriveFolder() {
  // Never destroyed, so that the removal at exit still finds the name.
  static const std::string& folder = *[] {
    char pattern[] = "/tmp/lnr-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    return new std::string(made);
  }();
  static const bool removed_at_exit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(DriveFolder(), ignored);
    });
    return true;
  }();
  (void)removed_at_exit;
  return folder;
}

// A fresh private PC with C: on the folder, C:\ current.
inline void ResetPc() {
  platform::TestResetPc();
  platform::TestMapDrive('C', DriveFolder());
  if (platform::SetCurrentDrive(2) != platform::kDosOk) std::abort();
}

// Writes the input as the file `name` in the C: folder (replacing any earlier one).
inline void PutFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = DriveFolder() + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, data + done, size - done);
    if (put <= 0) std::abort();
    done += static_cast<size_t>(put);
  }
  close(fd);
}

// Stops the run with a finding when a property of a reader does not hold.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace fuzz
