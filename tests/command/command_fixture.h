// A private PC with a C: drive in a fresh host folder, an interpreter, and a queue of typed keys
// fed into the key ring as the interpreter empties it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/shell.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/scan_codes.h"
#include "platform/core/pc.h"
#include "platform/core/pc_memory.h"
#include "platform/testing/test_pc.h"

namespace command_test {

namespace fs = std::filesystem;

using platform::kScanBackspace;
using platform::kScanEnter;
using platform::kScanEsc;

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TestResetPc();
    std::string pattern = (fs::temp_directory_path() / "lnr_command_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    platform::TestMapDrive('C', root_.string());
    unsetenv("PATH");
    setenv("PROMPT", "$P$G", 1);
    shell_.keys_ran_out = [this] { return FeedKeys(); };
  }

  void TearDown() override {
    std::error_code error;
    fs::remove_all(root_, error);
  }

  // A host file under the drive's folder (folders on the way are made).
  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  bool HostExists(const std::string& relative) const { return fs::exists(root_ / relative); }

  // An executable host script (run directly, through its #! line).
  void WriteProgram(const std::string& relative, const std::string& body) {
    Write(relative, "#!/bin/sh\n" + body + "\n");
    chmod((root_ / relative).c_str(), 0755);
  }

  // A program that appends its name and its raw tail in brackets to LOG.TXT and exits with a code.
  void WriteLoggingProgram(const std::string& relative, const std::string& name, int exit_code) {
    WriteProgram(relative, "printf '%s[%s]\\n' '" + name + "' \"$LNRPC_TAIL\" >> '" +
                               (root_ / "LOG.TXT").string() + "'\nexit " +
                               std::to_string(exit_code));
  }

  std::string Log() const { return Read("LOG.TXT"); }

  // Queues keys as one burst: a burst reaches the ring only once the interpreter has used up
  // everything typed before it (so a key meant for PAUSE is not there while a program runs).
  void Type(std::string_view text) {
    std::deque<platform::KeyStroke> burst;
    for (const char c : text) {
      uint8_t scan = 0;
      if (c == '\r') scan = kScanEnter;
      if (c == 27) scan = kScanEsc;
      if (c == 8) scan = kScanBackspace;
      burst.push_back({static_cast<uint8_t>(c), scan});
    }
    pending_.push_back(std::move(burst));
  }
  void TypeKey(uint8_t character, uint8_t scan) {
    pending_.push_back(std::deque<platform::KeyStroke>{{character, scan}});
  }

  // Moves the next burst into the ring as far as it has room; false when none is left.
  bool FeedKeys() {
    if (pending_.empty()) return false;
    std::deque<platform::KeyStroke>& burst = pending_.front();
    while (!burst.empty() && platform::KeyboardStore(burst.front())) burst.pop_front();
    if (burst.empty()) pending_.pop_front();
    return true;
  }

  // Types the keys at the prompt and runs the interpreter until they are used up.
  void RunPromptWith(std::string_view keys) {
    Type(keys);
    command::RunPrompt(shell_);
  }

  // Runs one line as /C would, batch files included.
  void RunLine(std::string_view line) {
    command::ExecuteLine(shell_, line);
    command::RunBatches(shell_);
  }

  // The 25 rows of the text screen, trailing blanks removed.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const platform::VideoState& video = platform::Pc().video;
    for (int row = 0; row < platform::kTextRows; ++row) {
      std::string text;
      for (int col = 0; col < platform::kTextColumns; ++col) {
        text.push_back(
            static_cast<char>(video.text_cells[row * platform::kTextColumns + col] & 0xFF));
      }
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }

  // The screen as text: rows joined with "\n", blank rows at the bottom left out.
  std::string Screen() const {
    std::vector<std::string> rows = Rows();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i];
    return text;
  }

  bool ScreenHas(std::string_view text) const { return Screen().find(text) != std::string::npos; }

  fs::path root_;
  command::Shell shell_;
  std::deque<std::deque<platform::KeyStroke>> pending_;
};

}  // namespace command_test
