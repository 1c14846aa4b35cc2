#include "pc/vnc_server.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <rfb/rfb.h>
#include <rfb/rfbregion.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <type_traits>

#include "pc/frame_pacer.h"
#include "pc/host_input.h"
#include "pc/pc_wake.h"
#include "pc/vnc_keys.h"
#include "platform/bios/mouse.h"

namespace pc {
namespace {

// A viewer holds this many keys down at most, as far as letting them go when it leaves goes.
constexpr size_t kMostKeysHeld = 16;

// The noVNC page as Debian installs it.
constexpr const char* kNoVncDir = "/usr/share/novnc";

uint32_t* Word(std::atomic<uint32_t>& word) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return reinterpret_cast<uint32_t*>(&word);
}

// Sleeps while `word` holds `expected`, at most `timeout_ns` (-1: no limit). Not process-private:
// the change counter lives in memory shared with the PC's programs.
void WaitWord(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeout_ns) {
  timespec timeout{};
  timespec* limit = nullptr;
  if (timeout_ns >= 0) {
    timeout.tv_sec = static_cast<time_t>(timeout_ns / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(timeout_ns % 1'000'000'000);
    limit = &timeout;
  }
  syscall(SYS_futex, Word(word), FUTEX_WAIT, expected, limit, nullptr, 0);
}

void WakeWord(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, Word(word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

// The server library's messages go nowhere: a viewer that sends garbage is dropped, which is
// no news for the PC's user.
void Quiet(const char*, ...) {}

// Marks descriptors close-on-exec; -1 (a socket or pipe the library did not open) is passed over.
void CloseOnExec(std::initializer_list<int> fds) {
  for (const int fd : fds) {
    if (fd < 0) continue;
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

// The server library, loaded when a server starts: it and the libraries it needs (TLS,
// cryptography, image codecs) cost every start of lnrpc several milliseconds, and most PCs serve
// no viewer.
struct VncLibrary {
  decltype(&rfbGetScreen) GetScreen{nullptr};
  decltype(&rfbInitServer) InitServer{nullptr};
  decltype(&rfbRunEventLoop) RunEventLoop{nullptr};
  decltype(&rfbShutdownServer) ShutdownServer{nullptr};
  decltype(&rfbGetClientIterator) GetClientIterator{nullptr};
  decltype(&rfbClientIteratorNext) ClientIteratorNext{nullptr};
  decltype(&rfbReleaseClientIterator) ReleaseClientIterator{nullptr};
  decltype(&rfbCloseClient) CloseClient{nullptr};
  decltype(&rfbMarkRectAsModified) MarkRectAsModified{nullptr};
  decltype(&rfbMarkRegionAsModified) MarkRegionAsModified{nullptr};
  decltype(&sraRgnCreate) RgnCreate{nullptr};
  decltype(&sraRgnCreateRect) RgnCreateRect{nullptr};
  decltype(&sraRgnOr) RgnOr{nullptr};
  decltype(&sraRgnDestroy) RgnDestroy{nullptr};
  decltype(&rfbStringToAddr) StringToAddr{nullptr};
  decltype(&rfbCheckPasswordByList) CheckPasswordByList{nullptr};
  decltype(&rfbIncrClientRef) IncrClientRef{nullptr};
  decltype(&rfbLog) Log{nullptr};
  decltype(&rfbErr) Err{nullptr};
  std::string error;  // why it could not be loaded ("" once it is)
};

// The name a library function has in the library: the header may name it through a macro
// (rfbInitServer is the build's own variant).
#define LNR_SYMBOL_NAME_OF(name) #name
#define LNR_SYMBOL_NAME(name) LNR_SYMBOL_NAME_OF(name)

const VncLibrary& Vnc() {
  static const VncLibrary library = [] {
    VncLibrary lib;
    void* handle = dlopen("libvncserver.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      lib.error = "cannot load the VNC server library (" +
                  std::string(why != nullptr ? why : "libvncserver.so.1") + ")";
      return lib;
    }
    bool all = true;
    auto find = [&](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
      all = all && entry != nullptr;
    };
    find(lib.GetScreen, LNR_SYMBOL_NAME(rfbGetScreen));
    find(lib.InitServer, LNR_SYMBOL_NAME(rfbInitServer));
    find(lib.RunEventLoop, LNR_SYMBOL_NAME(rfbRunEventLoop));
    find(lib.ShutdownServer, LNR_SYMBOL_NAME(rfbShutdownServer));
    find(lib.GetClientIterator, LNR_SYMBOL_NAME(rfbGetClientIterator));
    find(lib.ClientIteratorNext, LNR_SYMBOL_NAME(rfbClientIteratorNext));
    find(lib.ReleaseClientIterator, LNR_SYMBOL_NAME(rfbReleaseClientIterator));
    find(lib.CloseClient, LNR_SYMBOL_NAME(rfbCloseClient));
    find(lib.MarkRectAsModified, LNR_SYMBOL_NAME(rfbMarkRectAsModified));
    find(lib.MarkRegionAsModified, LNR_SYMBOL_NAME(rfbMarkRegionAsModified));
    find(lib.RgnCreate, LNR_SYMBOL_NAME(sraRgnCreate));
    find(lib.RgnCreateRect, LNR_SYMBOL_NAME(sraRgnCreateRect));
    find(lib.RgnOr, LNR_SYMBOL_NAME(sraRgnOr));
    find(lib.RgnDestroy, LNR_SYMBOL_NAME(sraRgnDestroy));
    find(lib.StringToAddr, LNR_SYMBOL_NAME(rfbStringToAddr));
    find(lib.CheckPasswordByList, LNR_SYMBOL_NAME(rfbCheckPasswordByList));
    find(lib.IncrClientRef, LNR_SYMBOL_NAME(rfbIncrClientRef));
    find(lib.Log, LNR_SYMBOL_NAME(rfbLog));
    find(lib.Err, LNR_SYMBOL_NAME(rfbErr));
    if (!all) lib.error = "the VNC server library lacks a function lnrpc uses";
    return lib;
  }();
  return library;
}

// How long the first stroke of a change after a quiet spell waits for the next one, and how many
// strokes it waits for.
constexpr int64_t kSettleStepNs = 1'000'000;
constexpr int kSettleSteps = 3;

// A frame's 0x00RRGGBB pixel as the viewers are sent it, 0x00BBGGRR.
Pixel RedFirst(Pixel pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The refusal a viewer over the limit reads where the server's list of login kinds would be: no
// kinds, and why (as protocol 3.7 and later have it).
void TellBusy(int sock) {
  static constexpr char kReason[] = "The PC has as many viewers as it takes; try again later.";
  std::string message(1, '\0');
  const uint32_t length = sizeof kReason - 1;
  for (int shift = 24; shift >= 0; shift -= 8) message += static_cast<char>(length >> shift);
  message += kReason;
  [[maybe_unused]] const ssize_t sent =
      send(sock, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Milliseconds from `ms` to the next turn of the text cursor's blink (every 8 frames of 70 Hz).
int64_t UntilNextBlink(int64_t ms) {
  const int64_t frames = ms * 70 / 1000;
  const int64_t next_frame = (frames / 8 + 1) * 8;
  const int64_t next_ms = (next_frame * 1000 + 69) / 70;
  return std::max<int64_t>(next_ms - ms, 1);
}

}  // namespace

// What the library's threads reach the server through. It outlives the server: a viewer's thread
// may still be on its way out of the library when the server stops, and then finds no server.
struct VncServer::Link {
  std::mutex mutex;
  VncServer* server{nullptr};
};

// What the server keeps for each viewer, in the library's record of it: the keys it holds down
// (let go when it leaves) and when its greeting must be done.
struct VncServer::ViewerRecord {
  std::chrono::steady_clock::time_point handshake_deadline;
  std::vector<uint32_t> keys_down;
};

namespace {

// Runs `f` on the server a viewer belongs to, unless that server has stopped.
template <typename F>
void WithServer(rfbClientPtr client, F f) {
  auto* link = static_cast<VncServer::Link*>(client->screen->screenData);
  const std::lock_guard<std::mutex> lock(link->mutex);
  if (link->server != nullptr) f(*link->server);
}

}  // namespace

bool ReadVncPassword(const std::string& path, std::string& password, std::string& error) {
  // Opened without waiting (a FIFO would hold open() until a writer came), checked, then read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    error = "cannot read the VNC password file " + path;
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    close(fd);
    error = "the VNC password file " + path +
            " must be a file of your own that only you can read (chmod 600 " + path + ")";
    return false;
  }
  char buffer[256];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  password.assign(buffer, got > 0 ? static_cast<size_t>(got) : 0);
  std::memset(buffer, 0, sizeof buffer);
  const size_t end = password.find_first_of("\r\n");
  if (end != std::string::npos) password.resize(end);
  if (password.empty()) {
    error = "the VNC password file " + path + " holds no password on its first line";
    return false;
  }
  return true;
}

bool CheckRemoteOptions(const PcOptions& options, std::string& error) {
  const bool password = !options.vnc_password_file.empty();
  for (const ListenAddress* where : {&options.vnc, &options.vnc_web}) {
    if (where->port != 0 && !where->Loopback() && !password) {
      error = "listening on " + where->host +
              " lets other machines in: give a password with --vnc-password-file FILE";
      return false;
    }
  }
  if (password && options.vnc.port == 0 && options.vnc_web.port == 0) {
    error = "--vnc-password-file goes with --vnc or --vnc-web";
    return false;
  }
  return true;
}

std::unique_ptr<VncServer> VncServer::Start(platform::PcMemory& pc, const ListenAddress& where,
                                            const std::string& password, std::string& error,
                                            const VncLimits& limits) {
  if (!where.Loopback() && password.empty()) {
    error = "a VNC server outside the loopback needs a password";
    return nullptr;
  }
  const VncLibrary& vnc = Vnc();
  if (!vnc.error.empty()) {
    error = vnc.error;
    return nullptr;
  }
  *vnc.Log = Quiet;
  *vnc.Err = Quiet;
  // The library writes to viewers' sockets without MSG_NOSIGNAL: a viewer gone mid-update must
  // not end the PC with SIGPIPE.
  struct sigaction pipe {};
  if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL)
    signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<VncServer> server(new VncServer(pc));
  server->limits_ = limits;
  server->framebuffer_.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  server->shown_.assign(server->framebuffer_.size(), 0);
  int argc = 0;
  rfbScreenInfoPtr screen = vnc.GetScreen(&argc, nullptr, kFrameWidth, kFrameHeight, 8, 3, 4);
  if (screen == nullptr) {
    error = "cannot set up the VNC server";
    return nullptr;
  }
  server->screen_ = screen;
  // Pixels are 0x00BBGGRR words, red first in memory: the format the browser's client and the
  // viewer library ask for, which the server then sends as it is instead of translating every
  // pixel for every viewer.
  screen->serverFormat.redShift = 0;
  screen->serverFormat.greenShift = 8;
  screen->serverFormat.blueShift = 16;
  screen->serverFormat.depth = 24;  // the library says 32, which no viewer asks for
  screen->depth = 24;
  screen->frameBuffer = reinterpret_cast<char*>(server->framebuffer_.data());
  screen->desktopName = "LAUNCHR PC";
  server->link_ = new Link();
  server->link_->server = server.get();
  screen->screenData = server->link_;
  screen->alwaysShared = TRUE;  // several viewers at once
  screen->deferUpdateTime = 0;  // a change goes out at once
  // Each changed rectangle is sent as it is, rather than the box around them all past 50.
  screen->maxRectsPerUpdate = 100000;
  screen->cursor = nullptr;  // the PC draws its own pointer into the picture
  screen->kbdAddEvent = KeyEvent;
  screen->ptrAddEvent = PointerEvent;
  screen->newClientHook = [](rfbClientPtr client) {
    return static_cast<rfbNewClientAction>(NewClient(client));
  };
  screen->ipv6port = 0;  // IPv4 only, on the one address asked for
  screen->httpPort = 0;
  screen->httpDir = nullptr;
  if (vnc.StringToAddr(const_cast<char*>(where.host.c_str()), &screen->listenInterface) == 0) {
    error = "cannot listen on " + where.host;
    return nullptr;
  }
  if (where.port == 0) {
    screen->autoPort = TRUE;
  } else {
    screen->port = where.port;
  }
  if (!password.empty()) {
    server->password_ = password;
    server->password_list_ = {server->password_.data(), nullptr};
    screen->authPasswdData = server->password_list_.data();
    screen->passwordCheck = PasswordCheck;
  }
  vnc.InitServer(screen);
  if (screen->listenSock == RFB_INVALID_SOCKET) {
    error = "cannot listen for VNC viewers on " + where.host + ":" + std::to_string(where.port) +
            " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  // The library opens its sockets and its threads' pipes without close-on-exec.
  CloseOnExec({screen->listenSock, screen->listen6Sock, screen->udpSock,
               screen->pipe_notify_listener_thread[0], screen->pipe_notify_listener_thread[1]});
  vnc.RunEventLoop(screen, -1, TRUE);
  server->watcher_ = std::thread([s = server.get()] { s->Watch(); });
  server->closer_ = std::thread([s = server.get()] { s->CloseLateHandshakes(); });
  return server;
}

VncServer::~VncServer() {
  stop_.store(true);
  wake_.fetch_add(1);
  WakeWord(wake_);
  Poke();
  if (watcher_.joinable()) watcher_.join();
  {
    const std::lock_guard<std::mutex> lock(handshakes_mutex_);
    handshakes_changed_.notify_all();
  }
  if (closer_.joinable()) closer_.join();
  const std::string report = logins_.TakeReport();
  if (!report.empty()) std::fputs(report.c_str(), stderr);
  if (link_ != nullptr) {
    const std::lock_guard<std::mutex> lock(link_->mutex);
    link_->server = nullptr;  // from now on the library's threads find no server
  }
  if (screen_ != nullptr) {
    // Close every viewer's socket; each viewer's own thread then takes its connection down (the
    // library's own disconnecting would free a viewer that thread is still freeing). Those threads
    // may still be inside the library after this, so the screen's record, the picture and the
    // link are kept, reachable, for the rest of the process instead of freed.
    const VncLibrary& vnc = Vnc();
    rfbClientIteratorPtr clients = vnc.GetClientIterator(screen_);
    while (rfbClientPtr client = vnc.ClientIteratorNext(clients)) vnc.CloseClient(client);
    vnc.ReleaseClientIterator(clients);
    vnc.ShutdownServer(screen_, FALSE);
    struct Retired {
      rfbScreenInfoPtr screen;
      std::vector<Pixel> picture;
      Link* link;
    };
    static std::mutex retired_mutex;
    static auto* retired = new std::vector<Retired>();
    const std::lock_guard<std::mutex> lock(retired_mutex);
    retired->push_back({screen_, std::move(framebuffer_), link_});
  }
  std::fill(password_.begin(), password_.end(), '\0');
}

int VncServer::port() const {
  return screen_ != nullptr ? screen_->port : 0;
}

void VncServer::Poke() {
  // The counter moves as well, so that a watcher about to sleep on its old value does not.
  pc_.video.generation.fetch_add(1);
  WakeWord(pc_.video.generation);
}

int VncServer::NewClient(rfbClientPtr client) {
  CloseOnExec(
      {client->sock, client->pipe_notify_client_thread[0], client->pipe_notify_client_thread[1]});
  bool accepted = false;
  WithServer(client, [&](VncServer& server) {
    if (static_cast<int>(server.viewers_.load()) >= server.limits_.max_viewers) return;
    accepted = true;
    auto* record = new ViewerRecord();
    record->handshake_deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(server.limits_.handshake_ms);
    {
      const std::lock_guard<std::mutex> lock(server.handshakes_mutex_);
      client->clientData = record;
      server.handshake_deadlines_.push_back(record->handshake_deadline);
      server.handshakes_changed_.notify_all();
    }
    server.whole_.store(true);
    server.viewers_.fetch_add(1);
    server.wake_.fetch_add(1);
    WakeWord(server.wake_);
    server.Poke();
  });
  if (!accepted) {
    // Over the limit (or the server is stopping): told so, and closed by the library.
    TellBusy(client->sock);
    return RFB_CLIENT_REFUSE;
  }
  client->clientGoneHook = ClientGone;
  return RFB_CLIENT_ACCEPT;
}

void VncServer::ClientGone(rfbClientPtr client) {
  auto* record = static_cast<ViewerRecord*>(client->clientData);
  WithServer(client, [&](VncServer& server) {
    // Keys the viewer held down are let go, so that the next viewer's keys mean what they say.
    if (record != nullptr) server.ReleaseKeys(*record);
    {
      const std::lock_guard<std::mutex> lock(server.handshakes_mutex_);
      client->clientData = nullptr;
    }
    server.viewers_.fetch_sub(1);
    server.Poke();
  });
  delete record;
}

void VncServer::ReleaseKeys(ViewerRecord& viewer) {
  const std::vector<uint32_t> held = std::move(viewer.keys_down);
  viewer.keys_down.clear();
  for (const uint32_t keysym : held) OnKey(false, keysym);
}

void VncServer::CloseLateHandshakes() {
  std::unique_lock<std::mutex> lock(handshakes_mutex_);
  while (!stop_.load()) {
    if (handshake_deadlines_.empty()) {
      handshakes_changed_.wait(lock);
      continue;
    }
    const auto earliest =
        *std::min_element(handshake_deadlines_.begin(), handshake_deadlines_.end());
    if (handshakes_changed_.wait_until(lock, earliest) != std::cv_status::timeout) continue;
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(handshake_deadlines_, [&](const auto& deadline) { return deadline <= now; });
    // The library's iterator holds each viewer it hands out, so none is freed meanwhile.
    lock.unlock();
    const VncLibrary& vnc = Vnc();
    rfbClientIteratorPtr clients = vnc.GetClientIterator(screen_);
    while (rfbClientPtr client = vnc.ClientIteratorNext(clients)) {
      bool late = false;
      {
        const std::lock_guard<std::mutex> hold(handshakes_mutex_);
        const auto* record = static_cast<const ViewerRecord*>(client->clientData);
        late = record != nullptr && record->handshake_deadline <= now &&
               client->state != rfbClientRec::RFB_NORMAL;
      }
      if (late) {
        // Shut down first: a viewer's thread waiting inside a half-sent message wakes on that,
        // not on the library's close; the socket stays open while the iterator holds the viewer.
        if (client->sock != RFB_INVALID_SOCKET) shutdown(client->sock, SHUT_RDWR);
        vnc.CloseClient(client);
      }
    }
    vnc.ReleaseClientIterator(clients);
    lock.lock();
  }
}

signed char VncServer::PasswordCheck(rfbClientPtr client, const char* response, int length) {
  bool ok = false;
  WithServer(client,
             [&](VncServer& server) { ok = server.CheckPassword(client, response, length); });
  return ok ? TRUE : FALSE;
}

bool VncServer::CheckPassword(rfbClientPtr client, const char* response, int length) {
  // An address that failed lately waits before its password is tried; one tried meanwhile on
  // another connection fails untried.
  const std::string address = client->host != nullptr ? client->host : "";
  if (logins_.WaitBeforeTrying(address, NowMs()) > 0) return false;
  const bool ok = Vnc().CheckPasswordByList(client, response, length) != FALSE;
  if (ok) {
    logins_.Succeeded(address);
    return true;
  }
  const std::string report = logins_.Failed(address, NowMs());
  if (!report.empty()) std::fputs(report.c_str(), stderr);
  return false;
}

void VncServer::KeyEvent(signed char down, uint32_t keysym, rfbClientPtr client) {
  auto* record = static_cast<ViewerRecord*>(client->clientData);
  if (record != nullptr) {
    // Only this viewer's thread touches its keys.
    std::vector<uint32_t>& keys = record->keys_down;
    std::erase(keys, keysym);
    if (down != 0 && keys.size() < kMostKeysHeld) keys.push_back(keysym);
  }
  WithServer(client, [&](VncServer& server) { server.OnKey(down != 0, keysym); });
}

void VncServer::PointerEvent(int button_mask, int x, int y, rfbClientPtr client) {
  WithServer(client, [&](VncServer& server) { server.OnPointer(button_mask, x, y); });
}

void VncServer::OnKey(bool down, uint32_t keysym) {
  const std::lock_guard<std::mutex> lock(key_mutex_);
  // AltGr (the right Alt) types characters on many layouts, so it does not stop one.
  const bool commands = held_.Ctrl() || held_.left_alt;
  if (const std::optional<uint8_t> character = CharacterFromKeysym(keysym);
      character && !commands) {
    if (down) TypeCharacter(pc_, *character);
    return;
  }
  const std::optional<PcKeyEvent> event = PcKeyFromKeysym(keysym, down);
  // Alt+Enter is the viewer's host's, as the window's is, not a key for the PC.
  if (!event || IsAltEnter(*event, held_)) return;
  TypePcKey(pc_, *event, held_);
}

void VncServer::OnPointer(int button_mask, int x, int y) {
  MovePointerTo(pc_, x, y);
  // The protocol's mask has the left button in bit 0 and the right one in bit 2.
  uint16_t buttons = 0;
  if ((button_mask & 1) != 0) buttons |= 1;
  if ((button_mask & 4) != 0) buttons |= 2;
  SetMouseButtons(pc_, buttons);
  Poke();
}

void VncServer::Present(bool whole) {
  if (whole) {
    shown_ = frame_.pixels;
    std::transform(shown_.begin(), shown_.end(), framebuffer_.begin(), RedFirst);
    Vnc().MarkRectAsModified(screen_, 0, 0, kFrameWidth, kFrameHeight);
    return;
  }
  // The picture in tiles of 64 x 32 pixels: each run of changed tiles along a row of tiles gives
  // the rectangle around its changed pixels, and the rectangles make one region, marked at once so
  // that each viewer gets the whole change in one update. Scattered small changes (the saver's)
  // then cost little more than their own pixels.
  constexpr int kTileWidth = 64;
  constexpr int kTileHeight = 32;
  static_assert(kFrameWidth % kTileWidth == 0 && kFrameHeight % kTileHeight == 0);
  const VncLibrary& vnc = Vnc();
  sraRegion* region = nullptr;
  for (int top = 0; top < kFrameHeight; top += kTileHeight) {
    const size_t first = static_cast<size_t>(top) * kFrameWidth;
    const Pixel* now = frame_.pixels.data() + first;
    Pixel* shown = shown_.data() + first;
    Pixel* sent = framebuffer_.data() + first;
    if (std::memcmp(now, shown, sizeof(Pixel) * kFrameWidth * kTileHeight) == 0) continue;
    bool in_run = false;
    int run_left = kFrameWidth;  // the run's changed pixels, in frame coordinates
    int run_right = 0;
    int run_top = kFrameHeight;
    int run_bottom = 0;
    for (int left = 0; left <= kFrameWidth; left += kTileWidth) {
      bool changed = false;
      for (int y = 0; left < kFrameWidth && y < kTileHeight; ++y) {
        const Pixel* a = now + static_cast<size_t>(y) * kFrameWidth + left;
        Pixel* b = shown + static_cast<size_t>(y) * kFrameWidth + left;
        if (std::memcmp(a, b, sizeof(Pixel) * kTileWidth) == 0) continue;
        int lo = 0;
        while (a[lo] == b[lo]) ++lo;
        int hi = kTileWidth - 1;
        while (a[hi] == b[hi]) --hi;
        std::memcpy(b + lo, a + lo, sizeof(Pixel) * static_cast<size_t>(hi - lo + 1));
        std::transform(a + lo, a + hi + 1, sent + static_cast<size_t>(y) * kFrameWidth + left + lo,
                       RedFirst);
        run_left = std::min(run_left, left + lo);
        run_right = std::max(run_right, left + hi + 1);
        run_top = std::min(run_top, top + y);
        run_bottom = std::max(run_bottom, top + y + 1);
        changed = true;
      }
      if (changed) {
        in_run = true;
      } else if (in_run) {
        if (region == nullptr) region = vnc.RgnCreate();
        sraRegion* run = vnc.RgnCreateRect(run_left, run_top, run_right, run_bottom);
        vnc.RgnOr(region, run);
        vnc.RgnDestroy(run);
        in_run = false;
        run_left = kFrameWidth;
        run_right = 0;
        run_top = kFrameHeight;
        run_bottom = 0;
      }
    }
  }
  if (region != nullptr) {
    vnc.MarkRegionAsModified(screen_, region);
    vnc.RgnDestroy(region);
  }
}

void VncServer::Watch() {
  platform::VideoState& video = pc_.video;
  const auto started = std::chrono::steady_clock::now();
  FramePacer pacer;  // every viewer gets at most one update a display frame
  auto last_render = started - std::chrono::seconds(1);
  uint32_t rendered = video.generation.load() - 1;  // the change counter the last picture showed
  bool watching = false;
  while (!stop_.load()) {
    if (viewers_.load() == 0) {
      // Nobody looks: the programs need not wake this thread when they draw.
      if (watching) {
        video.watchers.fetch_sub(1);
        watching = false;
      }
      const uint32_t wake = wake_.load();
      if (viewers_.load() == 0 && !stop_.load()) WaitWord(wake_, wake, -1);
      continue;
    }
    if (!watching) {
      video.watchers.fetch_add(1);  // from now on every change wakes this thread
      watching = true;
    }
    const PcChanges seen = PcChangesNow(pc_, PcLoopWakes());
    const auto now = std::chrono::steady_clock::now();
    if (const int64_t wait_ns = pacer.WaitNs(now); wait_ns > 0) {
      // Too soon after the last picture: what changes meanwhile goes out with this change, in
      // the picture rendered once the display's frame is over.
      const uint32_t wake = wake_.load();
      if (!stop_.load()) WaitWord(wake_, wake, wait_ns);
      continue;
    }
    // A program draws one change in strokes (a menu's bar: the old entry, then the new one). The
    // first stroke after a quiet spell waits for the rest while they come less than a millisecond
    // apart (a few at most), so that one update holds the whole change, not half of it now and
    // the rest a frame later.
    uint32_t latest = seen.generation;
    if (seen.generation != rendered &&
        now - last_render > std::chrono::nanoseconds(2 * kDisplayFrameNs)) {
      for (int step = 0; step < kSettleSteps; ++step) {
        WaitWord(video.generation, latest, kSettleStepNs);
        const uint32_t after = video.generation.load();
        if (after == latest) break;
        latest = after;
      }
    }
    const auto at = std::chrono::steady_clock::now();
    pacer.Sent(at);
    last_render = at;
    rendered = latest;
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - started).count();
    // A viewer never hears the PC's speaker: its beeps show as a flash.
    bell_.Update(seen.tones, ms, true);
    RenderFrame(pc_, BlinkPhasesAt(ms), frame_);
    if (bell_.Flashing(ms)) InvertArea(frame_);
    Present(whole_.exchange(false));
    const bool text = video.mode.load() == static_cast<uint8_t>(platform::VideoMode::kText);
    int64_t wait_ms = text ? UntilNextBlink(ms) : -1;
    if (const int bell_ms = bell_.WaitMs(ms); bell_ms >= 0)
      wait_ms = wait_ms < 0 ? bell_ms : std::min<int64_t>(wait_ms, bell_ms);
    // Stopping sets the flag before it moves the picture's count: a count read after that move
    // finds the flag set here.
    if (stop_.load()) break;
    // The picture, a tone or the loop's wake ends the sleep.
    PcChanges shown = seen;
    shown.generation = latest;
    WaitForPcChange(pc_, shown, static_cast<int>(std::min<int64_t>(wait_ms, INT32_MAX)));
  }
  if (watching) video.watchers.fetch_sub(1);
}

std::unique_ptr<WebBridge> WebBridge::Start(const ListenAddress& where, int vnc_port,
                                            std::string& error) {
  std::string program;
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const std::string candidate = std::string(dir) + "/websockify";
    if (access(candidate.c_str(), X_OK) == 0) {
      program = candidate;
      break;
    }
  }
  struct stat st {};
  if (program.empty() || stat((std::string(kNoVncDir) + "/vnc.html").c_str(), &st) != 0) {
    error = "the browser client needs Debian's novnc and websockify packages";
    return nullptr;
  }
  const std::string listen = where.host + ":" + std::to_string(where.port);
  const std::string target = "127.0.0.1:" + std::to_string(vnc_port);
  std::vector<std::string> args = {program, "--web", kNoVncDir, listen, target};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start the websocket bridge (") + std::strerror(errno) + ")";
    return nullptr;
  }
  if (pid == 0) {
    // The bridge ends with lnrpc, however lnrpc ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, 0);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    // Nothing of the PC's own (the VNC sockets, the window) goes with the bridge.
    close_range(3, ~0U, 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::unique_ptr<WebBridge> bridge(new WebBridge());
  bridge->pid_ = pid;
  return bridge;
}

WebBridge::~WebBridge() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

bool RemotePresenter::Turn(platform::PcMemory& pc, const PcStatus& status) {
  // The pointer and the mode change without the change counter (a window's mouse, a program's
  // show/hide call): wake the server's watcher when they do.
  const uint64_t now = uint64_t{static_cast<uint16_t>(pc.mouse.x.load())} |
                       uint64_t{static_cast<uint16_t>(pc.mouse.y.load())} << 16 |
                       uint64_t{static_cast<uint16_t>(pc.mouse.show_counter.load())} << 32 |
                       uint64_t{pc.video.mode.load()} << 48;
  if (now != seen_) {
    seen_ = now;
    server_->Poke();
  }
  return inner_->Turn(pc, status);
}

}  // namespace pc
