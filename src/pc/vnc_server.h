// The PC served to remote viewers over the remote frame buffer protocol (VNC), and to web browsers
// through the noVNC client and its websocket bridge.
//
// The server shows what the window shows (the same frame, pointer included), sends viewers only the
// rectangles that changed, and takes their keys and mouse into the PC. A watcher thread sleeps on
// the video memory's change counter and renders only when a program has drawn, the pointer moved,
// or (in text mode) the cursor's blink phase turns; it renders nothing while no viewer is
// connected. It renders at most once a display frame (1/60 s): what changes sooner is merged into
// the next picture, which always comes. The protocol itself runs on the server library's own
// threads.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pc/backend.h"
#include "pc/frame.h"
#include "pc/options.h"
#include "pc/pc_keyboard.h"
#include "pc/visual_bell.h"
#include "pc/vnc_logins.h"

struct _rfbScreenInfo;
struct _rfbClientRec;

namespace pc {

// Reads the viewers' password from the first line of `path`. The file must be a regular file of the
// user's own that nobody else may read or write; otherwise false with a message that never holds
// the password. Anything else (a FIFO, a device) is refused without waiting on it.
bool ReadVncPassword(const std::string& path, std::string& password, std::string& error);

// What --vnc, --vnc-web and --vnc-password-file ask for is safe: listening on an address other than
// the loopback needs a password. False with a message otherwise.
bool CheckRemoteOptions(const PcOptions& options, std::string& error);

// How many viewers a server takes at once (more are told so and closed), and how long a
// connection may take to finish its greeting and login before it is closed.
struct VncLimits {
  int max_viewers{kDefaultVncViewers};
  int handshake_ms{10'000};
};

class VncServer {
 public:
  // Starts serving `pc` at `where` (port 0: a free loopback port from 5900 on). An empty password
  // lets any viewer in, which only a loopback address allows. Wrong passwords slow their address
  // down (LoginThrottle).
  static std::unique_ptr<VncServer> Start(platform::PcMemory& pc, const ListenAddress& where,
                                          const std::string& password, std::string& error,
                                          const VncLimits& limits = {});
  ~VncServer();
  VncServer(const VncServer&) = delete;
  VncServer& operator=(const VncServer&) = delete;

  int port() const;
  int viewers() const { return static_cast<int>(viewers_.load()); }

  // Wakes the watcher to look at the PC now (the pointer moved by another input, for example).
  void Poke();

  struct Link;
  struct ViewerRecord;

 private:
  explicit VncServer(platform::PcMemory& pc) : pc_(pc) {}
  void Watch();
  void CloseLateHandshakes();
  void ReleaseKeys(ViewerRecord& viewer);
  void Present(bool whole);
  void OnKey(bool down, uint32_t keysym);
  bool CheckPassword(_rfbClientRec* client, const char* response, int length);
  void OnPointer(int button_mask, int x, int y);

  static void KeyEvent(signed char down, uint32_t keysym, _rfbClientRec* client);
  static void PointerEvent(int button_mask, int x, int y, _rfbClientRec* client);
  static int NewClient(_rfbClientRec* client);
  static void ClientGone(_rfbClientRec* client);
  static signed char PasswordCheck(_rfbClientRec* client, const char* response, int length);

  platform::PcMemory& pc_;
  _rfbScreenInfo* screen_{nullptr};
  std::vector<Pixel> framebuffer_;  // what the viewers are sent (the server library reads it)
  std::vector<Pixel> shown_;        // the same picture as the frame holds its pixels
  Frame frame_;                     // the PC's picture now
  VisualBell bell_;                 // the speaker's beeps, as viewers see them
  std::string password_;
  std::vector<char*> password_list_;
  std::atomic<uint32_t> viewers_{0};  // connected viewers
  Link* link_{nullptr};               // the library's way to this server (kept after it stops)
  std::atomic<bool> whole_{false};    // a viewer arrived: send it everything
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> wake_{0};  // the watcher's sleep while no viewer is connected
  std::mutex key_mutex_;           // viewers' keys come on one thread each
  HeldModifiers held_;
  std::thread watcher_;
  VncLimits limits_;
  LoginThrottle logins_;
  // Connections still in their greeting: when each must have finished it. The closer sleeps on
  // the earliest.
  std::mutex handshakes_mutex_;
  std::condition_variable handshakes_changed_;
  std::vector<std::chrono::steady_clock::time_point> handshake_deadlines_;
  std::thread closer_;
};

// Starts Debian's websocket bridge serving the noVNC page at `where`, leading to the VNC server
// on the loopback `vnc_port`. The bridge ends with the PC (and with lnrpc, should lnrpc die).
class WebBridge {
 public:
  static std::unique_ptr<WebBridge> Start(const ListenAddress& where, int vnc_port,
                                          std::string& error);
  ~WebBridge();
  WebBridge(const WebBridge&) = delete;
  WebBridge& operator=(const WebBridge&) = delete;

 private:
  WebBridge() = default;
  pid_t pid_{-1};
};

// A presenter with remote viewers: turns the window or headless presenter, and tells the server
// when the pointer or the video mode changed outside what the change counter sees.
class RemotePresenter : public Presenter {
 public:
  RemotePresenter(std::unique_ptr<Presenter> inner, std::unique_ptr<VncServer> server,
                  std::unique_ptr<WebBridge> bridge)
      : inner_(std::move(inner)), server_(std::move(server)), bridge_(std::move(bridge)) {}
  bool Turn(platform::PcMemory& pc, const PcStatus& status) override;
  int ExitCode() const override { return inner_->ExitCode(); }

 private:
  std::unique_ptr<Presenter> inner_;
  std::unique_ptr<VncServer> server_;
  std::unique_ptr<WebBridge> bridge_;
  uint64_t seen_{0};  // pointer, show state and mode, packed, as last seen
};

}  // namespace pc
