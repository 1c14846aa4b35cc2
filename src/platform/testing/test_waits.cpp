// Test waits on the picture's generation, process descriptors, inotify and the PC's count watchers.
#include "platform/testing/test_waits.h"

#include <linux/futex.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"
#include "platform/core/pc.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// What is left of `limit` from `until` on, for poll: at least 0 ms, rounded up.
int MsLeft(Clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, 0, 1'000'000'000));
}

// Sleeps until one of `fds` is readable or `until` passes; false when it passed.
bool Readable(pollfd* fds, nfds_t count, Clock::time_point until) {
  for (;;) {
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
    const int ready = poll(fds, count, MsLeft(until));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

bool TestWaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  constexpr auto kLookAgain = std::chrono::milliseconds(20);
  VideoState& video = Pc().video;
  // While the count is raised, every picture change wakes the futex below.
  video.watchers.fetch_add(1, std::memory_order_seq_cst);
  const auto until = std::chrono::steady_clock::now() + limit;
  bool met = false;
  for (;;) {
    // The generation is read before `done` is asked, so a change in between ends the sleep at once.
    const uint32_t seen = video.generation.load(std::memory_order_seq_cst);
    if (done()) {
      met = true;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) break;
    const auto nap = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::min<std::chrono::steady_clock::duration>(until - now, kLookAgain));
    timespec timeout{static_cast<time_t>(nap.count() / 1'000'000'000),
                     static_cast<long>(nap.count() % 1'000'000'000)};
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&video.generation), FUTEX_WAIT, seen, &timeout,
            nullptr, 0);
  }
  video.watchers.fetch_sub(1, std::memory_order_seq_cst);
  return met;
}

bool TestWaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd ready{fd, POLLIN, 0};
  const bool ended = Readable(&ready, 1, Clock::now() + limit);
  close(fd);
  return ended;
}

bool TestWaitInFolder(const std::string& folder, const std::function<bool()>& done,
                      std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return done();
  // Watched before the first look, so that a change after it is never missed.
  const bool watched = inotify_add_watch(fd, folder.c_str(),
                                         IN_CREATE | IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO |
                                             IN_DELETE | IN_ATTRIB) >= 0;
  bool met = done();
  pollfd ready{fd, POLLIN, 0};
  while (!met && watched && Readable(&ready, 1, until)) {
    alignas(inotify_event) char events[4096];
    while (read(fd, events, sizeof events) > 0) {
    }
    met = done();
  }
  close(fd);
  return met;
}

bool TestWaitForInput(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  // Made before the first look, so that a key or a change after it is never missed.
  KeyStoreWatcher keys;
  MouseChangeWatcher mouse;
  pollfd ready[2] = {{keys.fd(), POLLIN, 0}, {mouse.fd(), POLLIN, 0}};
  bool met = done();
  while (!met && Readable(ready, 2, until)) {
    keys.Clear();
    mouse.Clear();
    met = done();
  }
  return met;
}

bool TestReadable(int fd, std::chrono::milliseconds limit) {
  pollfd ready{fd, POLLIN, 0};
  return Readable(&ready, 1, Clock::now() + limit);
}

std::vector<pid_t> TestThreads() {
  std::vector<pid_t> threads;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    threads.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
  }
  return threads;
}

bool TestWaitUntilAsleep(pid_t tid, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  const std::string stat = "/proc/self/task/" + std::to_string(tid) + "/stat";
  for (;;) {
    std::ifstream in(stat);
    std::string line;
    std::getline(in, line);
    // "tid (name) state ...": the name may hold blanks and brackets of its own.
    const size_t name_end = line.rfind(')');
    if (name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S') {
      return true;
    }
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace platform
