// A headless presenter following a script on a private PC block, with its report kept in memory
// and a fresh temporary folder for the files the script writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/headless.h"
#include "pc/script.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace pc_test {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TestResetPc();
    report_ = open_memstream(&report_text_, &report_size_);
    std::string pattern = (std::filesystem::temp_directory_path() / "lnr-script-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (report_ != nullptr) std::fclose(report_);
    std::free(report_text_);
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Makes a presenter for the script text.
  void Load(const std::string& text) {
    std::vector<pc::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(pc::ParseScript(text, commands, error)) << error;
    presenter_ =
        std::make_unique<pc::HeadlessPresenter>(std::move(commands), "test.lnr", true, report_);
  }
  // One turn at a given moment; true while the script goes on.
  bool TurnAt(int64_t ms, bool running = true) {
    pc::PcStatus status;
    status.program_running = running;
    status.uptime_ms = ms;
    return presenter_->Turn(platform::Pc(), status);
  }
  std::string Report() {
    std::fflush(report_);
    return std::string(report_text_, report_size_);
  }

  std::unique_ptr<pc::HeadlessPresenter> presenter_;
  std::FILE* report_{nullptr};
  char* report_text_{nullptr};
  size_t report_size_{0};
  std::string dir_;
};

}  // namespace pc_test
