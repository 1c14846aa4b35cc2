// A private PC with drive C: on a fresh temporary directory, and the form engine at start-up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "launchr/forms/field_table.h"
#include "launchr/input/read_key.h"
#include "launchr/shell/shared_state.h"
#include "platform/pc.h"
#include "platform/test_pc.h"

namespace launchr {

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lnr_forms_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::TestResetPc();
    platform::TestMapDrive('C', dir_.string());
    ResetSharedState();
    ResetFormEngine();
    ResetInputHub();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Files on drive C:, by host name.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  bool FileExists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The colour attribute of a pixel, from the four planes.
  static int Pixel(int x, int y) {
    const auto& video = platform::Pc().video;
    const int offset = y * platform::kPlaneBytesPerRow + x / 8;
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((video.planes[p][offset] >> bit) & 1) << p;
    return colour;
  }
  static void FillScreen(int colour) {
    auto& video = platform::Pc().video;
    for (int p = 0; p < 4; ++p)
      for (auto& byte : video.planes[p]) byte = (colour >> p) & 1 ? 0xFF : 0x00;
  }
  static std::string ScreenBytes() {
    const auto& video = platform::Pc().video;
    return std::string(reinterpret_cast<const char*>(&video.planes[0][0]), sizeof(video.planes));
  }

  std::filesystem::path dir_;
};

// Lines joined with CR LF, each one ended.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace launchr
