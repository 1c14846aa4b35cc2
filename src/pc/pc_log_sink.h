// Where the PC's log goes: each line programs leave in it (why a printer port failed) is printed
// on lnrpc's standard error and appended, with the time, to the PC's log file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/pc_memory.h"

namespace pc {

// The PC's log file: $XDG_STATE_HOME/launchr/lnrpc-NN.log (NN the workstation number), or
// ~/.local/state/launchr/ when XDG_STATE_HOME is unset or not absolute.
std::string PcLogPath(const std::string& home, const std::string& xdg_state_home,
                      const std::string& node);

class PcLogSink {
 public:
  // `file_path` "" writes no file; `err` nullptr prints nothing.
  PcLogSink(std::string file_path, std::FILE* err) : file_path_(std::move(file_path)), err_(err) {}
  // Copies out the lines written since the last call.
  void Drain(platform::PcMemory& pc);

 private:
  std::string file_path_;
  std::FILE* err_{nullptr};
  uint32_t seen_{0};
};

}  // namespace pc
