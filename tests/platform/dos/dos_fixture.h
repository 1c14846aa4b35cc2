// A private PC with drive C: mapped to a fresh temporary host folder, and helpers to lay out host
// files and read the DOS view back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/pc.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"
#include "platform/testing/test_pc.h"

namespace platform {

class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TestResetPc();
    std::string base = std::filesystem::temp_directory_path() / "lnrdos.XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    top_ = base;
    // The drive is a folder inside the temporary one, so that tests can place files beside it
    // (outside the drive) too.
    root_ = top_ + "/drive";
    std::filesystem::create_directory(root_);
    TestMapDrive('C', root_);
    ASSERT_EQ(SetCurrentDrive(2), 0);
  }

  void TearDown() override {
    DosCloseAll();
    std::error_code ignored;
    std::filesystem::remove_all(top_, ignored);
  }

  // Writes a host file below the drive (or, with an absolute path, anywhere).
  std::string Put(const std::string& relative, const std::string& bytes = "x", mode_t mode = 0644) {
    const std::string path = relative[0] == '/' ? relative : root_ + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }

  // Gives a host file a change (and access) time on the local clock; false if the host refused.
  static bool SetLocalTime(const std::string& path, int year, int month, int day, int hour,
                           int minute, int second) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const time_t moment = mktime(&local);
    const timespec times[2] = {{moment, 0}, {moment, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
  }

  std::string Dir(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    std::filesystem::create_directories(path);
    return path;
  }

  static std::string Slurp(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Every match of a search as "NAME:attributes".
  static std::vector<std::string> Search(const std::string& pattern, uint8_t mask) {
    std::vector<std::string> found;
    for (int error = FindFirst(pattern, mask); error == 0; error = FindNext()) {
      char name[13] = {};
      const int length = MatchName(name, sizeof(name));
      found.push_back(std::string(name, length > 0 ? length : 0) + ":" +
                      std::to_string(MatchAttribute()));
    }
    return found;
  }

  std::string top_;
  std::string root_;
};

}  // namespace platform
