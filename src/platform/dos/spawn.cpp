// Direct start of host programs (posix_spawn, no shell), on pipes or a terminal, and SIGPIPE-safe
// pipe writes.
#include "platform/dos/spawn.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

// Host programs are started with posix_spawn, and data is written to descriptors whose reader may
// vanish. SpawnDirect turns a request into an argument array, a list of descriptor actions and a
// set of signal attributes, then starts the child without waiting for it, so the caller has to
// reap the process id it gets. The file actions run in the child in the order they are added, so
// that order matters.
extern char** environ;

namespace platform {

std::vector<std::string> SplitQuotedArguments(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone opens a word, which is how "" yields an empty argument. Quotes may also sit
      // inside a word: x"y z" becomes the one argument xy z.
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

int SpawnDirect(const SpawnRequest& request, pid_t& pid) {
  pid = -1;
  if (request.program.empty() || request.argv.empty()) return ENOENT;
  std::vector<char*> argv;
  // The pointers refer to the request's own strings, so nothing is copied and the request must
  // stay unchanged until the spawn returns.
  for (const std::string& arg : request.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  char** env = environ;
  if (request.environment != nullptr) {
    for (const std::string& entry : *request.environment) {
      envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    env = envp.data();
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  const bool on_terminal = !request.controlling_terminal.empty();
  if (on_terminal) {
    // Opened after the new session starts, the terminal becomes the session's controlling one.
    posix_spawn_file_actions_addopen(&actions, 0, request.controlling_terminal.c_str(), O_RDWR, 0);
    // Descriptor 0 must already be the terminal here, since 1 and 2 are copies of it. Redirections
    // come afterwards so that they replace the terminal.
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    if (request.stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, request.stdout_fd, 1);
    if (request.stdin_fd >= 0) posix_spawn_file_actions_adddup2(&actions, request.stdin_fd, 0);
  } else {
    if (request.stdin_fd >= 0) posix_spawn_file_actions_adddup2(&actions, request.stdin_fd, 0);
    if (request.stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, request.stdout_fd, 1);
    if (request.stderr_fd >= 0) posix_spawn_file_actions_adddup2(&actions, request.stderr_fd, 2);
  }
  if (!request.working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, request.working_directory.c_str());
  }
  // The program gets its standard input, output and error and nothing else, whatever this
  // process or a library in it left open without close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // An ignored signal stays ignored across exec, so these are reset explicitly; otherwise the
  // child would inherit this process's choice.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  if (on_terminal || request.default_terminal_signals) {
    for (const int terminal_signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP}) {
      sigaddset(&defaults, terminal_signal);
    }
  }
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              (on_terminal ? POSIX_SPAWN_SETSID : 0)));

  // A name without a slash goes through the PATH search; one with a slash is used as a path.
  const bool bare_name = request.program.find('/') == std::string::npos;
  const int error =
      bare_name
          ? posix_spawnp(&pid, request.program.c_str(), &actions, &attributes, argv.data(), env)
          : posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) pid = -1;
  return error;
}

bool WriteNoSigpipe(int fd, const void* data, size_t count, size_t& written) {
  written = 0;
  // SIGPIPE is blocked around the write; one raised by it is taken back off the thread, so a
  // reader that has gone costs an EPIPE and never the program.
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  // A SIGPIPE that was already pending belongs to somebody else and must survive this call, so its
  // presence is noted before the write can add one.
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  sigset_t old_mask;
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
  const char* bytes = static_cast<const char*>(data);
  bool ok = true;
  bool broken = false;
  while (written < count) {
    const ssize_t put = write(fd, bytes + written, count - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A full pipe is no error. If 100000 bytes are offered and the pipe takes 65536, the result
      // is true with `written` at 65536, and the caller has to offer the rest again.
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      broken = errno == EPIPE;
      ok = false;
      break;
    }
    written += static_cast<size_t>(put);
  }
  // The signal has to be taken off before the old mask returns, or it would be delivered at that
  // moment. The zero timeout keeps this from blocking when none is pending.
  if (broken && !was_pending) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return ok;
}

}  // namespace platform
