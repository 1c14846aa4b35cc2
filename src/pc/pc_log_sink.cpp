/*
 * Copies new lines of the PC's log to a stream and to a file that is opened and closed again
 * within each drain that finds lines.
 */
#include "pc/pc_log_sink.h"

#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/dos/pc_log.h"

namespace pc {

std::string PcLogPath(const std::string& home, const std::string& xdg_state_home,
                      const std::string& node) {
  // A relative XDG path is passed over: "state" with home "/home/u" and node "03" gives
  // /home/u/.local/state/launchr/lnrpc-03.log.
  const std::string base =
      !xdg_state_home.empty() && xdg_state_home[0] == '/' ? xdg_state_home : home + "/.local/state";
  return base + "/launchr/lnrpc-" + node + ".log";
}

void PcLogSink::Drain(platform::PcMemory& pc) {
  if (pc.log.written.load(std::memory_order_acquire) == seen_) return;
  const std::vector<std::string> lines = platform::PcLogLinesSince(pc, seen_, seen_);
  if (lines.empty()) return;
  std::FILE* file = nullptr;
  if (!file_path_.empty()) {
    // A folder that cannot be made shows up as a failed fopen; the lines then go to `err_` alone.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file_path_).parent_path(), ignored);
    file = std::fopen(file_path_.c_str(), "ae");
  }
  // One stamp serves the whole batch: it is the time of the drain, not of each line.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  for (const std::string& line : lines) {
    if (err_ != nullptr) std::fprintf(err_, "lnrpc: %s\n", line.c_str());
    if (file != nullptr) std::fprintf(file, "%s %s\n", stamp, line.c_str());
  }
  if (err_ != nullptr) std::fflush(err_);
  if (file != nullptr) std::fclose(file);
}

}  // namespace pc
