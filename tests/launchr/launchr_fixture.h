// A private PC whose C: drive is a fresh temporary folder, with LAUNCHR's shared state reset and
// the environment variables LAUNCHR reads put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/shell/startup.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace launchr_test {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A row of the text screen, without the blanks at its end.
inline std::string TextRow(int row) {
  std::string text;
  for (int col = 0; col < platform::kTextColumns; ++col) {
    text += static_cast<char>(platform::Pc().video.text_cells[row * platform::kTextColumns + col] &
                              0xFF);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The whole text screen, a line per row.
inline std::string TextScreen() {
  std::string text;
  for (int row = 0; row < platform::kTextRows; ++row) text += TextRow(row) + '\n';
  return text;
}

class LaunchrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "launchr_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::TestResetPc();
    platform::TestMapDrive('C', dir_.string());
    launchr::CloseMenuFile();
    launchr::ResetLaunchr();
  }
  void TearDown() override {
    launchr::CloseMenuFile();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The host file whose name matches `name` without regard to case ("" when there is none).
  std::filesystem::path HostFile(const std::string& name) const {
    auto lower = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return s;
    };
    for (const auto& item : std::filesystem::directory_iterator(dir_)) {
      if (lower(item.path().filename().string()) == lower(name)) return item.path();
    }
    return {};
  }
  bool Exists(const std::string& name) const { return !HostFile(name).empty(); }
  std::string ReadBytes(const std::string& name) const {
    const auto path = HostFile(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Writes a file under exactly this host name.
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Every keystroke waiting in the buffer, taken out of it.
  static std::vector<platform::KeyStroke> TakeKeys() {
    std::vector<platform::KeyStroke> keys;
    platform::KeyStroke key;
    while (platform::KeyboardRead(key)) keys.push_back(key);
    return keys;
  }

  static std::string Blanks(size_t n) { return std::string(n, ' '); }
  static std::string Int16(int value) {
    const auto bits = static_cast<uint16_t>(value);
    return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
  }

  std::filesystem::path dir_;
};

}  // namespace launchr_test
