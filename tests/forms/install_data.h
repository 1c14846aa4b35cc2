// The installation's data files (install/data) in the source tree, for tests that use them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace launchr {

// LNR_SOURCE_DIR when the test runner sets it, else the tree this file lies in.
inline std::filesystem::path InstallDataFile(const std::string& name) {
  const char* source = std::getenv("LNR_SOURCE_DIR");
  const std::filesystem::path root =
      source != nullptr && *source != '\0'
          ? std::filesystem::path(source)
          : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  return root / "install" / "data" / name;
}

}  // namespace launchr
