// A private PC with drive C: on a fresh temporary directory, and the form engine at start-up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/graphics/primitives.h"
#include "launchr/input/read_key.h"
#include "launchr/shell/startup.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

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
    ResetDrawingState();
    // The form engine reaches the calculator and the macro prompt through the table.
    FillHotKeyTable();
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
  // Pixels of a colour in the rectangle (x1, y1)-(x2, y2), both corners included.
  static int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) count += Pixel(x, y) == colour;
    return count;
  }
  // The same for a text cell (row, column) and the cells after it.
  static int CountColourInCells(int row, int column, int cells, int colour) {
    const int x = (column - 1) * 8;
    const int y = (row - 1) * 16 + 40;
    return CountColour(x, y, x + 8 * cells - 1, y + 15, colour);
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

// A number right-aligned in `width` columns.
inline std::string Columns(int value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A field line in the columns of a screen-definition file.
struct FieldSpec {
  char type{'1'};
  int row{0};
  int column{0};
  int fg{0};
  int bg{0};
  int width{0};
  int max_length{0};
  char kind{'A'};
  char placeholder{'#'};
  int caret_or_group{1};
  bool right_aligned{false};
  char protection{'N'};
  std::string tail;  // from column 38: mask or caption
};

// An input field of kind "A" in colours 0 on 15, left-aligned, unprotected, without mask.
inline FieldSpec InputField(int row, int column, int width, int max_length) {
  FieldSpec f;
  f.row = row;
  f.column = column;
  f.fg = 0;
  f.bg = 15;
  f.width = width;
  f.max_length = max_length;
  return f;
}

inline std::string FieldLineOf(const FieldSpec& f) {
  return std::string(1, f.type) + Columns(f.row, 2) + Columns(f.column, 2) + Columns(f.fg, 2) +
         Columns(f.bg, 2) + "  0" + "  0" + Columns(f.width, 3) + Columns(f.max_length, 3) +
         f.kind + f.placeholder + "00" + Columns(f.caret_or_group, 3) +
         (f.right_aligned ? '1' : '0') + f.protection + "       " + f.tail;
}

// A header line: rows top..bottom, columns left..right, colours as written in files.
inline std::string HeaderOf(int top, int left, int bottom, int right, int body, int fill,
                            int title_fg, int title_bar, int digit, const std::string& title) {
  return Columns(top, 2) + Columns(left, 2) + Columns(bottom, 2) + Columns(right, 2) +
         Columns(body, 2) + Columns(fill, 2) + " 0 0" + Columns(title_fg, 2) +
         Columns(title_bar, 2) + "1" + Columns(digit, 1) + std::string(24, ' ') + title;
}

}  // namespace launchr
