// The installation's data files (install/data) in the source tree, for tests that use them.
#pragma once

#include <filesystem>
#include <string>

namespace launchr {

// The source tree the test was built from (set by the build for every test).
inline std::filesystem::path InstallDataFile(const std::string& name) {
  return std::filesystem::path(LNR_SOURCE_TREE) / "install" / "data" / name;
}

}  // namespace launchr
