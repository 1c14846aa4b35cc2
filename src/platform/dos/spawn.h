// Starting host programs directly (never through a host shell) and writing to pipes without
// dying of SIGPIPE. Used by the printer pipes and by RunProgram.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments a host program gets from a command tail: split at blanks and tabs, except inside
// double quotes, which keep their blanks and are themselves dropped ("a b" is one argument a b,
// "" an empty one). A quote left open runs to the end.
std::vector<std::string> SplitQuotedArguments(std::string_view text);

struct SpawnRequest {
  std::string program;            // a path, or a bare name looked up along the host PATH
  std::vector<std::string> argv;  // argv[0] included
  const std::vector<std::string>* environment{nullptr};  // nullptr: this process's
  std::string working_directory;                         // "" keeps this process's
  int stdin_fd{-1};  // -1 keeps this process's; else dup'ed onto 0
  int stdout_fd{-1};
  int stderr_fd{-1};
  // A terminal device: the program starts in a session of its own with this as its controlling
  // terminal and its standard input, output and error (but for those of the fds above that are
  // given), and with the terminal's signals (interrupt, quit, stop, hang-up) at their defaults.
  std::string controlling_terminal;
  // Without a terminal of its own: the terminal's signals at their defaults all the same.
  bool default_terminal_signals{false};
};

// Starts the program; returns 0 and its process id, or the errno that stopped it (ENOENT when the
// program does not exist, EACCES or ENOEXEC when it cannot run). SIGPIPE is set back to its
// default and no signal is blocked in the child; descriptors 3 and above are closed in it.
int SpawnDirect(const SpawnRequest& request, pid_t& pid);

// Writes the bytes, `written` telling how many went; false on an error (a reader that has gone
// gives EPIPE, never a signal). On a non-blocking fd it stops early, still true, when the pipe
// is full.
bool WriteNoSigpipe(int fd, const void* data, size_t count, size_t& written);

}  // namespace platform
