// A fresh PC in graphics mode for each graphics test, a C: drive in a private temporary
// directory, and ways to look at the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "launchr/graphics/primitives.h"
#include "launchr/graphics/raster.h"
#include "platform/bios/vga.h"
#include "platform/testing/test_pc.h"

namespace graphics_test {

inline constexpr int kPaper = 12;  // the colour the screen is filled with before a test draws

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TestResetPc();
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    launchr::ResetDrawingState();
    std::string pattern = (std::filesystem::temp_directory_path() / "lnr_graphics_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::TestMapDrive('C', dir_.string());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void Paper() { launchr::FillRectangle(0, 0, 639, 479, kPaper); }

  // The file's bytes on the host (empty when it is missing).
  std::string HostFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteHostFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  bool HostFileExists(const std::string& name) const {
    return std::filesystem::exists(dir_ / name);
  }

  std::filesystem::path dir_;
};

// The w x h pixels from (x, y) as rows of hex digits, the paper colour shown as '.'.
inline std::string Art(int x, int y, int w, int h) {
  std::string art;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const int colour = platform::ReadPixel(x + c, y + r);
      art += colour == kPaper ? '.' : "0123456789ABCDEF"[colour];
    }
    art += '\n';
  }
  return art;
}

// Counts the pixels of a colour on the whole screen.
inline int CountColour(int colour) {
  int n = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) n += platform::ReadPixel(x, y) == colour;
  return n;
}

// A screen of varied content that still compresses like a real one: stretches of five equal
// bytes along each row, changing every third row. Plane 3 stays clear, so the paper colour (12)
// never appears in it.
inline void PatternScreen() {
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = platform::VideoPlane(p);
    for (int i = 0; i < platform::kPlaneBytes; ++i) {
      const int column = i % 80;
      const int row = i / 80;
      plane[i] =
          p == 3 ? 0 : static_cast<uint8_t>((column / 5 * 37 + row / 3 * 11 + p * 53) & 0xFF);
    }
  }
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace graphics_test
