// Test waits, each woken by the event that tells of what it waits for: a change of the PC's
// picture, a process's end, a change in a folder, a key stored in the ring or a change of the
// mouse. Each is false when `limit` passes first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Until `done` holds, looking again each time the PC's picture changes (a program drew,
// took a key and answered, ended and left its screen), and at least every 20 ms for what the
// picture does not show (a file written, a process gone). False when `limit` passes first.
bool TestWaitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));

// Until process `pid` has ended (a child of the caller is left for it to reap); true too when no
// such process is left.
bool TestWaitForExit(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Until `done` holds, looking again at each change in `folder` (a file made, written, renamed
// into it or removed).
bool TestWaitInFolder(const std::string& folder, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

// Until `done` holds, looking again each time a key is stored in the PC's ring or its mouse
// changes.
bool TestWaitForInput(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

// Whether descriptor `fd` is readable now or, with a limit, becomes readable within it.
bool TestReadable(int fd, std::chrono::milliseconds limit = std::chrono::milliseconds(0));

// The threads of this process, to tell which one a call has started.
std::vector<pid_t> TestThreads();

// Until thread `tid` of this process sleeps (blocked in a wait of its own). The kernel tells
// nobody when a thread falls asleep, so this looks every millisecond.
bool TestWaitUntilAsleep(pid_t tid, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace platform
