// Runs a program and notes when the kernel reported it gone: the moment its process descriptor
// became readable (the process exited), in nanoseconds since 1970 on the host's clock, written to
// FILE. Exits with the program's exit code. (A `date` started afterwards would add its own start.)
// Usage: exit_stamp FILE PROGRAM [ARGS...]
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: exit_stamp FILE PROGRAM [ARGS...]\n");
    return 2;
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::fprintf(stderr, "exit_stamp: cannot start %s\n", argv[2]);
    return 127;
  }
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  timespec now{};
  if (fd >= 0) {
    pollfd gone{fd, POLLIN, 0};
    while (poll(&gone, 1, -1) < 0) {
    }
    clock_gettime(CLOCK_REALTIME, &now);
  }
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) < 0) {
  }
  // Without a process descriptor, the wait's own return is the moment.
  if (fd < 0) clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* out = std::fopen(argv[1], "w")) {
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(out);
  }
  return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}
