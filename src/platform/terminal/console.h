// The PC's console as a host terminal: a pseudo-terminal of 80 x 25 whose screen is the PC's text
// mode. A host program started on it gets the pty as its controlling terminal; what it writes is
// emulated (TerminalScreen) and shown in the text cells, the keys typed go to it as the terminal
// type's sequences, the mouse as reports where it asks for them.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/pc_memory.h"
#include "platform/terminal/screen.h"

namespace platform {

// The terminal type host programs are told (TERM): xterm's with 256 colours, whose sequences the
// emulator speaks and whose keys TerminalKeyOf produces.
inline constexpr const char* kTerminalType = "xterm-256color";
// Its default colours as COLORFGBG gives them (foreground;background): light grey on black.
inline constexpr const char* kTerminalColours = "7;0";

class TerminalConsole {
 public:
  TerminalConsole() = default;
  ~TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Opens the pseudo-terminal, starts its screen on what the PC shows and its reader; false (errno
  // kept) when the host has none to give.
  bool Open();
  // The terminal's device, for the child to open as its controlling terminal.
  const std::string& DevicePath() const { return device_path_; }
  // The controller's side, non-blocking: writable for keys.
  int fd() const { return master_; }
  // Readable when the program's output has arrived, or the terminal has no program side left.
  int OutputFd() const { return arrived_fd_; }
  bool HasBytesForProgram() const { return !screen_.Output().empty(); }

  // Shows what the program wrote since the last call, all of it at once (the reader holds back a
  // flood at a bounded amount, so that keys keep their turn). False once the terminal has no
  // program side left and all it wrote has been shown.
  bool Read();
  // Takes the typed keys from the ring (while the program takes what was sent before) and sends
  // them with what else the terminal has for the program.
  void SendKeys();
  // Reports the PC's mouse to a program that asked for mouse reports.
  void SendMouse();
  bool WantsMouse() const { return screen_.WantsMouse(); }
  // After the program: what is left to read is shown, keys it never read go back to the ring, the
  // cursor is made visible for whatever runs next, and the terminal is closed.
  void Close();

 private:
  void Show();
  void GiveBackUnreadKeys();
  void Flush();
  bool ScreenChangedElsewhere() const;
  void ReadFromProgram();
  void StopReader();

  int master_{-1};
  // The reader thread drains the terminal as fast as the program writes, into `arrived_`, while
  // this side emulates what came before; `arrived_fd_` (an eventfd) tells of output that arrived
  // while none was waiting, `stop_fd_` ends the thread.
  int arrived_fd_{-1};
  int stop_fd_{-1};
  std::thread reader_;
  std::mutex arrived_lock_;
  std::condition_variable room_;  // the reader waits here while `arrived_` is full
  std::string arrived_;
  std::string batch_;  // what is being shown, traded with `arrived_` so that neither reallocates
  bool program_gone_{false};  // the reader saw the terminal's program side close
  bool stopping_{false};
  int device_{-1};  // kept open so that the terminal outlives a program that closes its side
  std::string device_path_;
  TerminalScreen screen_;
  // The cells and cursor as this console last left them: anything else that writes the screen in
  // the meantime (a program that knows the PC) is taken over before the next output.
  std::array<uint16_t, kTextRows * kTextColumns> shown_{};
  uint8_t shown_row_{0};
  uint8_t shown_col_{0};
};

}  // namespace platform
