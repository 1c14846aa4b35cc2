// The wait for a child program that runs on the PC's console terminal: one poll set wakes it at
// the child's end (its process descriptor), at its stop (which it is resumed from), at the terminal
// (output arrived, or room for keys held back) and, while typed keys go to the terminal, at a key
// stored in the ring and, while the program asks for mouse reports, at a change of the mouse. A
// program that knows the PC attaches as it starts and then reads the ring and the mouse itself;
// keys are left in the ring for the attach grace so that such a program finds them there.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"
#include "platform/dos/child_stop_watcher.h"
#include "platform/terminal/console.h"

namespace platform {

// A program that knows the PC attaches as it starts; keys are left in the ring this long after
// the start so that such a program finds them there.
inline constexpr auto kAttachGrace = std::chrono::milliseconds(300);

class ChildWait {
 public:
  // `attaches` is the PC's attach count from before the child was started, `started` when that
  // was.
  ChildWait(pid_t pid, TerminalConsole& console, uint32_t attaches,
            std::chrono::steady_clock::time_point started);
  ~ChildWait();
  ChildWait(const ChildWait&) = delete;
  ChildWait& operator=(const ChildWait&) = delete;

  // Serves the terminal until the child has ended; its wait status.
  int Wait();

 private:
  // Sleeps until something of the poll set is ready (or a bound passes) and serves it.
  void SleepAndServe();
  enum class ChildState { kRunning, kResumed, kEnded };
  // Whether the child has ended (`status` then holds its wait status). One stopped (Ctrl+Z, or a
  // stop it raised itself) is resumed: no shell above it could ever do it.
  ChildState Look(int& status);
  // Until the child attaches: after the grace its keys and mouse go to the terminal, watched.
  void FeedTerminal();
  // How long the poll may sleep: -1 for as long as it takes.
  int SleepBoundMs(bool keys_watched, bool mouse_watched) const;

  pid_t pid_{-1};
  int child_fd_{-1};  // the child's process descriptor, -1 where the kernel gives none
  std::unique_ptr<ChildStopWatcher> stops_;  // only with a process descriptor
  bool stop_signalled_{false};  // the watcher told of a stop, to be taken once looked at
  TerminalConsole& console_;
  uint32_t attaches_{0};
  std::chrono::steady_clock::time_point started_;
  bool terminal_open_{true};
  bool attached_{false};
  std::unique_ptr<KeyStoreWatcher> keys_;
  std::unique_ptr<MouseChangeWatcher> mouse_;
};

}  // namespace platform
