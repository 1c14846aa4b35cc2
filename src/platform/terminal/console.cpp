// The pseudo-terminal behind the PC's console, between a host program and the PC's text cells.
#include "platform/terminal/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/bios/keyboard.h"
#include "platform/bios/speaker.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/terminal/keys.h"

namespace platform {

namespace {

// The reader takes what the terminal holds this much at a time, and holds back once this much
// waits to be shown, so that a program flooding the terminal still lets the keys and the rest of
// the wait have their turn between two pieces of emulation.
constexpr size_t kReadChunkBytes = 64 * 1024;
constexpr size_t kArrivedLimitBytes = 1024 * 1024;
// Keys are taken from the ring only while the program has taken nearly all that was sent before;
// the rest stay in the ring, as keys typed ahead of a busy program do.
constexpr size_t kUnsentKeyBytes = 4096;
// Input a program never read is taken back up to this much: more than a terminal's input queue
// holds.
constexpr size_t kUnreadInputLimit = 64 * 1024;
// Once a program has ended, the rest of its output is taken while it keeps coming: the wait ends
// when nothing has come for kLastOutputWait (a program left running in the background holds the
// terminal open), or after kLastOutputLimit in all (one that keeps writing there).
constexpr auto kLastOutputWait = std::chrono::milliseconds(100);
constexpr auto kLastOutputLimit = std::chrono::milliseconds(3000);
// Text rows are 16 pixels high in the middle of the 480-line picture; the mouse counts pixels.
constexpr int kTextTopPixel = (kScreenHeight - kTextRows * 16) / 2;

bool InTextMode() {
  return GetVideoMode() == VideoMode::kText;
}

void Signal(int fd) {
  const uint64_t one = 1;
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void TakeSignal(int fd) {
  uint64_t signals = 0;
  while (read(fd, &signals, sizeof signals) < 0 && errno == EINTR) {
  }
}

}  // namespace

TerminalConsole::~TerminalConsole() {
  StopReader();
  if (master_ >= 0) close(master_);
  if (device_ >= 0) close(device_);
  if (arrived_fd_ >= 0) close(arrived_fd_);
  if (stop_fd_ >= 0) close(stop_fd_);
}

bool TerminalConsole::Open() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return false;
  char name[128] = {};
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof(name)) != 0) {
    const int error = errno;
    close(master_);
    master_ = -1;
    errno = error;
    return false;
  }
  device_path_ = name;
  device_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (device_ >= 0) {
    const winsize size{kTextRows, kTextColumns, kScreenWidth, kTextRows * 16};
    ioctl(device_, TIOCSWINSZ, &size);
    termios modes{};
    if (tcgetattr(device_, &modes) == 0) {
      // Program text is UTF-8: erasing a character erases all of its bytes.
      modes.c_iflag |= IUTF8;
      modes.c_cc[VERASE] = 0x7F;
      modes.c_cc[VINTR] = 0x03;
      tcsetattr(device_, TCSANOW, &modes);
    }
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  arrived_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  stop_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (arrived_fd_ < 0 || stop_fd_ < 0) return false;
  try {
    reader_ = std::thread([this] { ReadFromProgram(); });
  } catch (const std::system_error&) {
    errno = EAGAIN;
    return false;
  }

  const VideoState& video = Pc().video;
  std::copy(std::begin(video.text_cells), std::end(video.text_cells), shown_.begin());
  shown_row_ = std::min<uint8_t>(video.cursor_row, kTextRows - 1);
  shown_col_ = std::min<uint8_t>(video.cursor_col, kTextColumns - 1);
  screen_.Load(shown_.data(), shown_row_, shown_col_);
  return true;
}

// The reader thread. The terminal hands over a few kilobytes per read; they are gathered into one
// chunk and added to what waits to be shown, and only output that finds nothing waiting signals,
// so that the emulating side wakes once for a whole batch.
void TerminalConsole::ReadFromProgram() {
  std::vector<char> chunk(kReadChunkBytes);
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(arrived_lock_);
      room_.wait(hold, [this] { return stopping_ || arrived_.size() < kArrivedLimitBytes; });
      if (stopping_) return;
    }
    pollfd ready[2] = {{master_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(ready, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready[1].revents != 0) return;
    size_t got = 0;
    bool gone = false;
    while (got < chunk.size()) {
      const ssize_t put = read(master_, chunk.data() + got, chunk.size() - got);
      if (put > 0) {
        got += static_cast<size_t>(put);
        continue;
      }
      if (put < 0 && errno == EINTR) continue;
      // EIO: no program holds the terminal's other side any more.
      gone = !(put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
      break;
    }
    bool was_empty = false;
    {
      std::lock_guard<std::mutex> hold(arrived_lock_);
      was_empty = arrived_.empty();
      arrived_.append(chunk.data(), got);
      program_gone_ = gone;
    }
    if ((was_empty && got > 0) || gone) Signal(arrived_fd_);
    if (gone) return;
  }
  // The terminal cannot be waited on: it counts as gone.
  {
    std::lock_guard<std::mutex> hold(arrived_lock_);
    program_gone_ = true;
  }
  Signal(arrived_fd_);
}

void TerminalConsole::StopReader() {
  if (!reader_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(arrived_lock_);
    stopping_ = true;
  }
  room_.notify_one();
  Signal(stop_fd_);
  reader_.join();
}

bool TerminalConsole::ScreenChangedElsewhere() const {
  const VideoState& video = Pc().video;
  return video.cursor_row != shown_row_ || video.cursor_col != shown_col_ ||
         std::memcmp(video.text_cells, shown_.data(), sizeof(video.text_cells)) != 0;
}

bool TerminalConsole::Read() {
  if (master_ < 0) return false;
  if (InTextMode() && ScreenChangedElsewhere()) {
    const VideoState& video = Pc().video;
    std::copy(std::begin(video.text_cells), std::end(video.text_cells), shown_.begin());
    shown_row_ = std::min<uint8_t>(video.cursor_row, kTextRows - 1);
    shown_col_ = std::min<uint8_t>(video.cursor_col, kTextColumns - 1);
    screen_.Load(shown_.data(), shown_row_, shown_col_);
  }
  // Everything waiting goes to the emulator in one piece, so that a flood of lines is seen whole.
  // The signal is taken first: output that arrives after the take signals again.
  TakeSignal(arrived_fd_);
  batch_.clear();
  bool gone = false;
  {
    std::lock_guard<std::mutex> hold(arrived_lock_);
    batch_.swap(arrived_);
    gone = program_gone_;
  }
  room_.notify_one();
  screen_.Write(batch_.data(), batch_.size());
  Show();
  Flush();  // the terminal's answers to the program's queries
  return !gone;
}

void TerminalConsole::Show() {
  if (screen_.TakeBells() > 0) SpeakerBell();
  if (!InTextMode()) return;
  const bool cells_changed = screen_.Render(shown_.data());
  VideoState& video = Pc().video;
  const auto row = static_cast<uint8_t>(screen_.CursorRow());
  const auto col = static_cast<uint8_t>(screen_.CursorCol());
  const uint8_t visible = screen_.CursorVisible() ? 1 : 0;
  if (!cells_changed && row == shown_row_ && col == shown_col_ && visible == video.cursor_visible) {
    return;
  }
  if (cells_changed) std::copy(shown_.begin(), shown_.end(), std::begin(video.text_cells));
  video.cursor_row = shown_row_ = row;
  video.cursor_col = shown_col_ = col;
  video.cursor_visible = visible;
  MarkVideoChanged();
}

void TerminalConsole::SendKeys() {
  KeyStroke key;
  while (screen_.Output().size() < kUnsentKeyBytes && KeyboardReadNow(key)) {
    screen_.Key(key);
  }
  Flush();
}

void TerminalConsole::SendMouse() {
  if (!screen_.WantsMouse()) return;
  const MouseState& mouse = Pc().mouse;
  const int x = mouse.x.load(std::memory_order_relaxed);
  const int y = mouse.y.load(std::memory_order_relaxed);
  screen_.Mouse((y - kTextTopPixel) / 16, x / 8, mouse.buttons.load(std::memory_order_relaxed));
  Flush();
}

void TerminalConsole::Flush() {
  std::string& bytes = screen_.Output();
  if (master_ < 0 || bytes.empty()) return;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = write(master_, bytes.data() + written, bytes.size() - written);
    if (put > 0) {
      written += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    written = bytes.size();  // nobody left to read them
  }
  bytes.erase(0, written);
}

void TerminalConsole::GiveBackUnreadKeys() {
  if (device_ < 0) return;
  // The input the program never read waits in the terminal, a line still being typed included
  // once line editing is off; it goes back to the ring for whatever reads the keyboard next.
  termios modes{};
  if (tcgetattr(device_, &modes) != 0) return;
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(device_, TCSANOW, &modes) != 0) return;
  fcntl(device_, F_SETFL, fcntl(device_, F_GETFL) | O_NONBLOCK);
  // All of it is read before it becomes keys: a key's sequence cut in two by a read would come
  // back as keys of its own (the ESC of an arrow key as an Esc nobody typed).
  std::string unread;
  char chunk[4096];
  while (unread.size() < kUnreadInputLimit) {
    const ssize_t got = read(device_, chunk, sizeof(chunk));
    if (got > 0) {
      unread.append(chunk, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  const std::vector<KeyStroke> keys = KeyStrokesOfTerminalInput(unread);
  KeyboardPutBack(keys.data(), static_cast<int>(keys.size()));
}

void TerminalConsole::Close() {
  if (master_ < 0) return;
  GiveBackUnreadKeys();
  // What the program wrote just before it ended may still be on its way through the terminal:
  // with this side's copy of the device closed, the controller reads all of it and then EIO. A
  // program left running in the background that keeps the device open holds nothing up for long.
  if (device_ >= 0) close(device_);
  device_ = -1;
  // Output is taken for as long as it keeps coming, however long emulating it takes.
  const auto start = std::chrono::steady_clock::now();
  auto quiet_until = start + kLastOutputWait;
  while (Read()) {
    const auto now = std::chrono::steady_clock::now();
    if (!batch_.empty()) quiet_until = now + kLastOutputWait;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        std::min(quiet_until, start + kLastOutputLimit) - now);
    if (left.count() <= 0) break;
    pollfd ready{arrived_fd_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) == 0) break;
  }
  StopReader();
  if (InTextMode() && Pc().video.cursor_visible == 0) {
    Pc().video.cursor_visible = 1;
    MarkVideoChanged();
  }
  close(master_);
  master_ = -1;
}

}  // namespace platform
