// A private PC with a fresh temporary folder as its C: drive, removed again at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testing/test_pc.h"

namespace bench {

struct BenchDrive {
  std::filesystem::path dir;
  BenchDrive() {
    platform::TestResetPc();
    std::string pattern = (std::filesystem::temp_directory_path() / "lnr_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    platform::TestMapDrive('C', dir.string());
  }
  ~BenchDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  BenchDrive(const BenchDrive&) = delete;
  BenchDrive& operator=(const BenchDrive&) = delete;
};

}  // namespace bench
