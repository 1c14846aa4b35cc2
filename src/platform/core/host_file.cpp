/*
 * Replaces a host file in one step by renaming a finished temporary over it, and removes the
 * temporary when writing or renaming fails.
 */
#include "platform/core/host_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform {

bool WriteHostFileWhole(const std::string& target, std::string_view text, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  // The same folder keeps the rename within one file system; the process id keeps two programs
  // writing the same target apart.
  const fs::path temporary = path.parent_path() / ("." + std::to_string(getpid()) + "-" +
                                                   path.filename().string() + ".new");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      error = "cannot write " + target;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "cannot write " + target;
    return false;
  }
  return true;
}

}  // namespace platform
