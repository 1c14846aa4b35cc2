// Process identity from /proc/PID/stat: its state (field 3) and start time (field 22).
#include "platform/core/process_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Reads the state letter and start time of `pid`; false when the process is not there.
bool ReadStat(pid_t pid, char& state, uint64_t& start_ticks) {
  if (pid <= 0) return false;
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  ssize_t got = 0;
  do {
    got = read(fd, text, sizeof(text) - 1);
  } while (got < 0 && errno == EINTR);
  close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  // The command name (field 2) is in parentheses and may hold blanks and parentheses itself.
  const char* rest = std::strrchr(text, ')');
  if (rest == nullptr || rest[1] != ' ' || rest[2] == '\0') return false;
  state = rest[2];
  const char* field = rest + 2;  // field 3
  for (int n = 3; n < 22; ++n) {
    field = std::strchr(field, ' ');
    if (field == nullptr) return false;
    ++field;
  }
  char* end = nullptr;
  start_ticks = std::strtoull(field, &end, 10);
  return end != field;
}

bool Ended(char state) {
  return state == 'Z' || state == 'X' || state == 'x';
}

}  // namespace

uint64_t ProcessStartTicks(pid_t pid) {
  char state = 0;
  uint64_t start_ticks = 0;
  if (!ReadStat(pid, state, start_ticks) || Ended(state)) return 0;
  // A process started in the very first tick after boot still needs a start that is not "none".
  return start_ticks == 0 ? 1 : start_ticks;
}

bool ProcessRunning(uint32_t pid, uint64_t start_ticks) {
  if (pid == 0 || pid > 0x7FFFFFFFu || start_ticks == 0) return false;
  return ProcessStartTicks(static_cast<pid_t>(pid)) == start_ticks;
}

bool ProcessIdInUse(uint32_t pid) {
  if (pid == 0 || pid > 0x7FFFFFFFu) return false;
  return ProcessStartTicks(static_cast<pid_t>(pid)) != 0;
}

uint64_t ProcessIdNamespace() {
  struct stat info {};
  if (stat("/proc/self/ns/pid", &info) != 0) return 0;
  return static_cast<uint64_t>(info.st_ino);
}

}  // namespace platform
