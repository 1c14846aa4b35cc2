// The PC served over VNC, seen by a real viewer library: the picture as the PC renders it, only
// changed rectangles after the first, keys and the mouse into the PC, passwords, viewers that send
// garbage, and the listening rules of lnrpc's options.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <rfb/rfbclient.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pc/frame.h"
#include "pc/frame_pacer.h"
#include "pc/options.h"
#include "pc/visual_bell.h"
#include "pc/vnc_keys.h"
#include "pc/vnc_server.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/speaker.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace pc {
namespace {

void QuietClient(const char*, ...) {}

// A bare connection to the server on `port`, reads giving up after 5 seconds; -1 when refused.
int RawConnection(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const timeval limit{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Everything the server sends on `fd` until it closes the connection (or 5 seconds pass); a close
// with what the viewer sent still unread comes as a reset.
std::string ReadToEnd(int fd, bool& closed) {
  std::string bytes;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  closed = got == 0 || (got < 0 && errno == ECONNRESET);
  return bytes;
}

// A viewer connected to the server on `port`, keeping the rectangles each update brought.
struct Viewer {
  rfbClient* client{nullptr};
  std::vector<std::array<int, 4>> rects;
  int updates{0};  // framebuffer updates received whole
  static std::string password;

  bool Connect(int port, const std::string& pass) {
    rfbClientLog = QuietClient;
    rfbClientErr = QuietClient;
    password = pass;
    client = rfbGetClient(8, 3, 4);
    free(client->serverHost);  // the library's own empty default
    client->serverHost = strdup("127.0.0.1");
    client->serverPort = port;
    client->GetPassword = [](rfbClient*) { return strdup(password.c_str()); };
    client->GotFrameBufferUpdate = [](rfbClient* c, int x, int y, int w, int h) {
      static_cast<Viewer*>(rfbClientGetClientData(c, nullptr))->rects.push_back({x, y, w, h});
    };
    client->FinishedFrameBufferUpdate = [](rfbClient* c) {
      ++static_cast<Viewer*>(rfbClientGetClientData(c, nullptr))->updates;
    };
    rfbClientSetClientData(client, nullptr, this);
    client->appData.encodingsString = "raw";
    int argc = 0;
    if (!rfbInitClient(client, &argc, nullptr)) {
      client = nullptr;  // freed by the library
      return false;
    }
    return true;
  }
  ~Viewer() {
    if (client != nullptr) {
      free(client->frameBuffer);
      rfbClientCleanup(client);
    }
  }
  // Handles messages until `done` holds, for at most two seconds.
  template <typename Done>
  bool PumpUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      const int n = WaitForMessage(client, 20'000);
      if (n < 0 || (n > 0 && !HandleRFBServerMessage(client))) return false;
    }
    return true;
  }
  Pixel At(int x, int y) const {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(client->frameBuffer) +
                       (static_cast<size_t>(y) * kFrameWidth + x) * 4;
    return MakePixel(p[0], p[1], p[2]);  // the viewer asked for red, green, blue in that order
  }
  bool Shows(const Frame& frame) const {
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        if (At(x, y) != frame.At(x, y)) return false;
      }
    }
    return true;
  }
};
std::string Viewer::password;

class VncServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TestResetPc();
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    // Stripes in colours 1 and 14, so that a wrong pixel order shows.
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t* bits = platform::VideoPlane(plane);
      for (int i = 0; i < platform::kPlaneBytes; ++i) {
        const bool odd_row = (i / platform::kPlaneBytesPerRow) % 2 == 1;
        const uint8_t colour = odd_row ? 14 : 1;
        bits[i] = ((colour >> plane) & 1) ? 0xF0 : 0x0F;
      }
    }
    platform::MarkVideoChanged();
  }
  std::unique_ptr<VncServer> Serve(const std::string& password = "", const VncLimits& limits = {}) {
    std::string error;
    ListenAddress where;  // loopback, a free port
    auto server = VncServer::Start(platform::Pc(), where, password, error, limits);
    EXPECT_NE(server, nullptr) << error;
    return server;
  }
  Frame Rendered() {
    Frame frame;
    FrameOptions options;
    RenderFrame(platform::Pc(), options, frame);
    return frame;
  }
};

TEST_F(VncServerTest, ViewerSeesThePictureThenOnlyWhatChanged) {
  auto server = Serve();
  ASSERT_NE(server, nullptr);
  Viewer viewer;
  ASSERT_TRUE(viewer.Connect(server->port(), ""));
  const Frame first = Rendered();
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(first); }));

  // A new viewer's first picture may come twice (its own request, and the server's fresh frame);
  // let both arrive before looking at what a change sends.
  for (size_t seen = SIZE_MAX; seen != viewer.rects.size();) {
    seen = viewer.rects.size();
    if (WaitForMessage(viewer.client, 200'000) > 0) {
      ASSERT_TRUE(HandleRFBServerMessage(viewer.client));
    }
  }
  // A program draws a small block: the next update covers that block, not the screen.
  viewer.rects.clear();
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t* bits = platform::VideoPlane(plane);
    for (int row = 100; row < 110; ++row) bits[row * platform::kPlaneBytesPerRow + 20] = 0xFF;
  }
  platform::MarkVideoChanged();
  const Frame second = Rendered();
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(second); }));
  ASSERT_FALSE(viewer.rects.empty());
  for (const auto& r : viewer.rects) {
    EXPECT_GE(r[0], 160);
    EXPECT_LE(r[0] + r[2], 168);
    EXPECT_GE(r[1], 100);
    EXPECT_LE(r[1] + r[3], 110);
  }

  // The pointer shows in the picture as in the window.
  platform::Pc().mouse.show_counter.store(0);
  server->Poke();
  const Frame third = Rendered();
  EXPECT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(third); }));

  // Text mode too, and a second viewer at the same time.
  platform::SetVideoMode(platform::VideoMode::kText);
  platform::Pc().video.text_cells[0] = 0x1F41;  // "A", white on blue
  platform::MarkVideoChanged();
  Viewer other;
  ASSERT_TRUE(other.Connect(server->port(), ""));
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.At(3, kTextTopLine + 8) != 0; }));
  ASSERT_TRUE(other.PumpUntil([&] { return other.At(3, kTextTopLine + 8) != 0; }));
  EXPECT_EQ(server->viewers(), 2);
}

// A viewer never hears the PC's speaker: a beep flashes its picture, colours turned over, and the
// picture comes back by itself.
TEST_F(VncServerTest, ABeepFlashesTheViewersPicture) {
  auto server = Serve();
  ASSERT_NE(server, nullptr);
  Viewer viewer;
  ASSERT_TRUE(viewer.Connect(server->port(), ""));
  const Frame picture = Rendered();
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(picture); }));
  Frame flash = picture;
  InvertArea(flash);
  platform::SpeakerTone(400, 100);
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(flash); }));
  EXPECT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(picture); }));
}

TEST_F(VncServerTest, ChangesFasterThanTheDisplayAreMergedAndTheLastOneArrives) {
  auto server = Serve();
  ASSERT_NE(server, nullptr);
  Viewer viewer;
  ASSERT_TRUE(viewer.Connect(server->port(), ""));
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(Rendered()); }));
  // A program draws a new block every millisecond, 100 times, while the viewer takes every
  // update it is sent: it gets at most one a display frame, and the picture it ends with holds
  // every block.
  constexpr int kChanges = 100;
  std::atomic<bool> drawn{false};
  const auto start = std::chrono::steady_clock::now();
  const int before = viewer.updates;
  // The program draws on the host's clock on purpose: the server paces its updates by it.
  std::thread program([&] {
    for (int i = 0; i < kChanges; ++i) {
      for (int plane = 0; plane < 4; ++plane) {
        platform::VideoPlane(plane)[(200 + i) * platform::kPlaneBytesPerRow + 10 + i % 60] = 0xFF;
      }
      platform::MarkVideoChanged();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drawn.store(true);
  });
  bool shown = false;
  std::optional<Frame> last;  // the picture once the program has drawn its last block
  for (const auto until = start + std::chrono::seconds(5);
       !shown && std::chrono::steady_clock::now() < until;) {
    const int n = WaitForMessage(viewer.client, 5'000);
    if (n < 0 || (n > 0 && !HandleRFBServerMessage(viewer.client))) break;
    if (!last && drawn.load()) last = Rendered();
    shown = last && viewer.Shows(*last);
  }
  program.join();
  const int64_t elapsed_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  ASSERT_TRUE(shown) << "the last change never arrived";
  const int updates = viewer.updates - before;
  EXPECT_GE(updates, 1);
  // One a frame, and one more for the update a viewer's request may find already under way.
  EXPECT_LE(updates, elapsed_ns / kDisplayFrameNs + 2) << "over " << elapsed_ns / 1000000 << " ms";
  EXPECT_LT(updates, kChanges / 2);
}

TEST_F(VncServerTest, KeysAndMouseReachThePc) {
  auto server = Serve();
  ASSERT_NE(server, nullptr);
  Viewer viewer;
  ASSERT_TRUE(viewer.Connect(server->port(), ""));
  struct Case {
    std::vector<std::pair<uint32_t, bool>> events;  // keysym, down
    uint16_t word;
  };
  const Case cases[] = {
      {{{'a', true}, {'a', false}}, 0x1E61},
      {{{0xFFE1, true}, {'A', true}, {'A', false}, {0xFFE1, false}}, 0x1E41},
      {{{'!', true}, {'!', false}}, 0x0221},  // typed as "!" even without Shift
      {{{0xFF0D, true}, {0xFF0D, false}}, 0x1C0D},
      {{{0xFF54, true}, {0xFF54, false}}, 0x5000},                                   // Down
      {{{0xFFBE, true}, {0xFFBE, false}}, 0x3B00},                                   // F1
      {{{0xFFE3, true}, {'c', true}, {'c', false}, {0xFFE3, false}}, 0x2E03},        // Ctrl+C
      {{{0xFFE9, true}, {'x', true}, {'x', false}, {0xFFE9, false}}, 0x2D00},        // Alt+X
      {{{0xFFE3, true}, {0xFF6B, true}, {0xFF6B, false}, {0xFFE3, false}}, 0x0000},  // Ctrl+Break
      {{{0xE9, true}, {0xE9, false}}, 0x0082},  // e acute, code page 437's 0x82
  };
  platform::MouseState& mouse = platform::Pc().mouse;
  int marker = 0;
  for (const Case& c : cases) {
    platform::KeyboardDiscard();
    for (const auto& [keysym, down] : c.events) SendKeyEvent(viewer.client, keysym, down);
    // A move of the pointer behind the keys: once it has arrived, so has everything they typed.
    ++marker;
    SendPointerEvent(viewer.client, marker, marker, 0);
    ASSERT_TRUE(platform::TestWaitForInput(
        [&] { return mouse.x.load() == marker && mouse.y.load() == marker; },
        std::chrono::seconds(2)))
        << "keysym " << std::hex << c.events[0].first;
    platform::KeyStroke key;
    ASSERT_TRUE(platform::KeyboardRead(key)) << "keysym " << std::hex << c.events[0].first;
    EXPECT_EQ((key.scan << 8) | key.character, c.word)
        << "keysym " << std::hex << c.events.back().first;
    EXPECT_FALSE(platform::KeyboardPeek(key)) << "one key only";
  }

  mouse.max_x.store(300);  // the driver's limits hold the pointer in
  SendPointerEvent(viewer.client, 400, 200, 1);
  EXPECT_TRUE(platform::TestWaitForInput([&] { return mouse.buttons.load() == 1; },
                                         std::chrono::seconds(2)));
  EXPECT_EQ(mouse.x.load(), 300);
  EXPECT_EQ(mouse.y.load(), 200);
  EXPECT_EQ(mouse.buttons.load(), 1);
  SendPointerEvent(viewer.client, 10, 20, 4);  // right button only
  EXPECT_TRUE(platform::TestWaitForInput([&] { return mouse.buttons.load() == 2; },
                                         std::chrono::seconds(2)));
  EXPECT_EQ(mouse.buttons.load(), 2);
  EXPECT_EQ(mouse.x.load(), 10);
}

TEST_F(VncServerTest, PasswordIsAsked) {
  auto server = Serve("secret");
  ASSERT_NE(server, nullptr);
  Viewer wrong;
  EXPECT_FALSE(wrong.Connect(server->port(), "guess"));
  Viewer right;
  ASSERT_TRUE(right.Connect(server->port(), "secret"));
  const Frame frame = Rendered();
  EXPECT_TRUE(right.PumpUntil([&] { return right.Shows(frame); }));
}

TEST_F(VncServerTest, GarbageFromAViewerDropsOnlyThatViewer) {
  auto server = Serve();
  ASSERT_NE(server, nullptr);
  const char* junk[] = {
      "GET / HTTP/1.0\r\n\r\n",                                     // not the protocol at all
      "RFB 003.008\n\x01\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",  // a message of no known type
      "RFB 003.008\n\x01\x01\x06\x00\x00\x00\x00\x7f\xff\xff\xff",  // a cut text of 2 GB
      "RFB 003.0",  // gone halfway through the greeting
  };
  for (const char* bytes : junk) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    char greeting[12];
    ASSERT_EQ(read(fd, greeting, sizeof greeting), 12);
    ASSERT_GT(write(fd, bytes, std::strlen(bytes)), 0);
    // The server closes the connection (or, for a cut message, waits for the rest, which never
    // comes); either way it goes on serving others.
    close(fd);
  }
  Viewer viewer;
  ASSERT_TRUE(viewer.Connect(server->port(), ""));
  const Frame frame = Rendered();
  EXPECT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(frame); }));
}

TEST_F(VncServerTest, StopsWithViewersStillConnected) {
  for (int round = 0; round < 5; ++round) {
    auto server = Serve();
    ASSERT_NE(server, nullptr);
    Viewer first;
    Viewer second;
    ASSERT_TRUE(first.Connect(server->port(), ""));
    ASSERT_TRUE(second.Connect(server->port(), ""));
    ASSERT_TRUE(first.PumpUntil([&] { return server->viewers() == 2; }));
    server.reset();  // the PC switches off under its viewers
    // The viewers see their connection end (not merely a silence).
    bool ended = false;
    while (!ended) {
      const int n = WaitForMessage(first.client, 2'000'000);
      if (n == 0) break;
      ended = n < 0 || !HandleRFBServerMessage(first.client);
    }
    EXPECT_TRUE(ended);
  }
}

TEST_F(VncServerTest, ViewersOverTheLimitAreToldAndThePcServesOn) {
  VncLimits limits;
  limits.max_viewers = 2;
  auto server = Serve("", limits);
  ASSERT_NE(server, nullptr);
  Viewer first;
  Viewer second;
  ASSERT_TRUE(first.Connect(server->port(), ""));
  ASSERT_TRUE(second.Connect(server->port(), ""));
  // Many more connections, each told why and closed at once: none costs the PC anything lasting.
  for (int n = 0; n < 60; ++n) {
    const int fd = RawConnection(server->port());
    ASSERT_GE(fd, 0);
    ASSERT_GT(write(fd, "RFB 003.008\n", 12), 0);
    bool closed = false;
    const std::string answer = ReadToEnd(fd, closed);
    close(fd);
    EXPECT_TRUE(closed) << n;
    ASSERT_GE(answer.size(), 12u + 5u) << n;
    EXPECT_EQ(answer.substr(0, 12), "RFB 003.008\n");
    EXPECT_EQ(answer[12], '\0') << "no login kinds";
    EXPECT_NE(answer.find("as many viewers as it takes"), std::string::npos) << answer;
  }
  Viewer third;
  EXPECT_FALSE(third.Connect(server->port(), ""));
  EXPECT_EQ(server->viewers(), 2);
  // The first two go on seeing the PC; once one leaves, another comes in.
  const Frame frame = Rendered();
  EXPECT_TRUE(first.PumpUntil([&] { return first.Shows(frame); }));
  free(second.client->frameBuffer);
  rfbClientCleanup(second.client);
  second.client = nullptr;
  ASSERT_TRUE(first.PumpUntil([&] { return server->viewers() == 1; }));
  Viewer fourth;
  ASSERT_TRUE(fourth.Connect(server->port(), ""));
  EXPECT_TRUE(fourth.PumpUntil([&] { return fourth.Shows(frame); }));
}

TEST_F(VncServerTest, AConnectionThatNeverLogsInIsClosed) {
  VncLimits limits;
  limits.handshake_ms = 200;
  for (const std::string password : {"", "secret"}) {
    auto server = Serve(password, limits);
    ASSERT_NE(server, nullptr);
    // One says nothing after the greeting, one stops halfway through its own.
    const int silent = RawConnection(server->port());
    const int halfway = RawConnection(server->port());
    ASSERT_GE(silent, 0);
    ASSERT_GE(halfway, 0);
    ASSERT_GT(write(halfway, "RFB 003.0", 9), 0);
    for (const int fd : {silent, halfway}) {
      bool closed = false;
      const std::string answer = ReadToEnd(fd, closed);
      EXPECT_TRUE(closed) << "password \"" << password << "\"";
      EXPECT_EQ(answer.substr(0, 12), "RFB 003.008\n");
      close(fd);
    }
    // A viewer that logs in stays past the time a greeting may take: a silent connection made
    // after it is closed once that time is up, later than the viewer's would have been.
    Viewer viewer;
    ASSERT_TRUE(viewer.Connect(server->port(), password));
    ASSERT_TRUE(viewer.PumpUntil([&] { return server->viewers() == 1; }));
    const int later = RawConnection(server->port());
    ASSERT_GE(later, 0);
    bool later_closed = false;
    ReadToEnd(later, later_closed);
    close(later);
    ASSERT_TRUE(later_closed);
    ASSERT_TRUE(viewer.PumpUntil([&] { return server->viewers() == 1; })) << "the silent one gone";
    const Frame frame = Rendered();
    platform::MarkVideoChanged();
    EXPECT_TRUE(viewer.PumpUntil([&] { return viewer.Shows(frame); }));
    EXPECT_EQ(server->viewers(), 1);
  }
}

TEST_F(VncServerTest, AViewerThatLeavesLetsGoOfItsKeys) {
  auto server = Serve();
  ASSERT_NE(server, nullptr);
  {
    Viewer leaving;
    ASSERT_TRUE(leaving.Connect(server->port(), ""));
    for (const uint32_t modifier : {0xFFE3u, 0xFFE9u, 0xFFE1u}) {  // Ctrl, Alt, Shift
      SendKeyEvent(leaving.client, modifier, TRUE);
    }
    // A move of the pointer behind the keys: once it has arrived, so have they.
    SendPointerEvent(leaving.client, 5, 5, 0);
    const platform::MouseState& mouse = platform::Pc().mouse;
    ASSERT_TRUE(platform::TestWaitForInput(
        [&] { return mouse.x.load() == 5 && mouse.y.load() == 5; }, std::chrono::seconds(2)));
    ASSERT_EQ(platform::Pc().keyboard.shift_state.load() & 0x0F, 0x0E);
  }
  Viewer next;
  ASSERT_TRUE(next.Connect(server->port(), ""));
  ASSERT_TRUE(next.PumpUntil([&] { return server->viewers() == 1; }));
  EXPECT_EQ(platform::Pc().keyboard.shift_state.load() & 0x0F, 0);
  platform::KeyboardDiscard();
  SendKeyEvent(next.client, 0xFFC0, TRUE);  // F3
  SendKeyEvent(next.client, 0xFFC0, FALSE);
  EXPECT_TRUE(platform::TestWaitForInput([] { return platform::KeyboardWaiting() > 0; },
                                         std::chrono::seconds(2)));
  platform::KeyStroke key;
  ASSERT_TRUE(platform::KeyboardRead(key));
  EXPECT_EQ((key.scan << 8) | key.character, 0x3D00) << "F3 alone, no Ctrl, Alt or Shift";
}

TEST_F(VncServerTest, WrongPasswordsSlowTheirAddressDown) {
  auto server = Serve("secret");
  ASSERT_NE(server, nullptr);
  Viewer first_wrong;
  EXPECT_FALSE(first_wrong.Connect(server->port(), "guess"));
  Viewer second_wrong;
  EXPECT_FALSE(second_wrong.Connect(server->port(), "guess2"));
  // The server noted the failure before it answered: the wait runs from before this moment.
  const auto failed = std::chrono::steady_clock::now();
  // The right password at once is not even tried; after the wait it is. The wait runs on the
  // server's own clock, so real time must pass; the sleep lasts at least the wait.
  Viewer too_soon;
  EXPECT_FALSE(too_soon.Connect(server->port(), "secret"));
  std::this_thread::sleep_until(failed + std::chrono::milliseconds(kFirstLoginDelayMs));
  Viewer right;
  ASSERT_TRUE(right.Connect(server->port(), "secret"));
}

TEST(VncLogins, TheWaitDoublesPerAddressAndFailuresAreReportedOnceAMinute) {
  LoginThrottle logins;
  const std::string a = "192.0.2.1";
  const std::string b = "192.0.2.2";
  EXPECT_EQ(logins.WaitBeforeTrying(a, 0), 0);
  // The first failure costs nothing; the rest wait 1, 2, 4 ... 60 seconds.
  logins.Failed(a, 0);
  EXPECT_EQ(logins.WaitBeforeTrying(a, 0), 0);
  int64_t now = 0;
  const int64_t waits[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
  for (const int64_t wait : waits) {
    logins.Failed(a, now);
    EXPECT_EQ(logins.WaitBeforeTrying(a, now), wait);
    EXPECT_EQ(logins.WaitBeforeTrying(a, now + wait - 1), 1);
    now += wait;
    EXPECT_EQ(logins.WaitBeforeTrying(a, now), 0);
  }
  EXPECT_EQ(logins.WaitBeforeTrying(b, now), 0) << "another address is not slowed";
  logins.Succeeded(a);
  EXPECT_EQ(logins.WaitBeforeTrying(a, now), 0);
  logins.Failed(a, now);
  EXPECT_EQ(logins.WaitBeforeTrying(a, now), 0) << "a fresh start after the right password";
  // Failures are told at once, then at most once a minute with the count since.
  LoginThrottle told;
  EXPECT_NE(told.Failed(a, 0).find("1 failed VNC login, the last from 192.0.2.1"),
            std::string::npos);
  EXPECT_EQ(told.Failed(a, 30'000), "");
  EXPECT_EQ(told.Failed(b, 59'999), "");
  EXPECT_NE(told.Failed(a, 60'000).find("3 failed VNC logins, the last from 192.0.2.1"),
            std::string::npos);
  EXPECT_EQ(told.TakeReport(), "");
  EXPECT_EQ(told.Failed(b, 60'001), "");
  EXPECT_NE(told.TakeReport().find("1 failed VNC login, the last from 192.0.2.2"),
            std::string::npos);
  // The table of addresses stays bounded.
  for (size_t n = 0; n < 3 * kLoginAddressesKept; ++n)
    logins.Failed("10.0.0." + std::to_string(n), now);
  EXPECT_EQ(logins.WaitBeforeTrying(b, now + 1), 0);
}

TEST(VncOptions, ListeningOutsideTheLoopbackNeedsAPassword) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--vnc", "5901"}, true},
      {{"--vnc", "127.0.0.1:5901"}, true},
      {{"--vnc", "localhost:5901"}, true},
      {{"--vnc", "0.0.0.0:5901"}, false},
      {{"--vnc", "0.0.0.0:5901", "--vnc-password-file", "pw"}, true},
      {{"--vnc-web", "6080"}, true},
      {{"--vnc-web", "192.168.0.1:6080"}, false},
      {{"--vnc-password-file", "pw"}, false},  // a password for no server
      {{"--vnc", "5901", "--vnc-max-viewers", "4"}, true},
      {{"--vnc", "5901", "--vnc-max-viewers", "0"}, false},
      {{"--vnc", "5901", "--vnc-max-viewers", "501"}, false},
      {{"--vnc", "5901", "--vnc-max-viewers", "x"}, false},
  };
  for (const Case& c : cases) {
    PcOptions options;
    std::string error;
    const bool ok = ParseOptions(c.args, options, error) && CheckRemoteOptions(options, error);
    EXPECT_EQ(ok, c.ok) << c.args[0] << " " << c.args[1] << ": " << error;
  }
  for (const char* bad : {"", "0", "65536", "x:5900", "1.2.3:5900", "5900x", "host:"}) {
    ListenAddress where;
    EXPECT_FALSE(ParseListenAddress(bad, where)) << bad;
  }
}

TEST(VncOptions, PasswordFileReadableByItsOwnerOnly) {
  const std::string path = ::testing::TempDir() + "/vnc_password_" + std::to_string(getpid());
  {
    std::ofstream out(path);
    out << "hunter2\nsecond line\n";
  }
  std::string password;
  std::string error;
  chmod(path.c_str(), 0644);
  EXPECT_FALSE(ReadVncPassword(path, password, error));
  EXPECT_NE(error.find("chmod 600"), std::string::npos);
  EXPECT_EQ(error.find("hunter2"), std::string::npos);
  chmod(path.c_str(), 0600);
  ASSERT_TRUE(ReadVncPassword(path, password, error)) << error;
  EXPECT_EQ(password, "hunter2");
  EXPECT_FALSE(ReadVncPassword(path + ".missing", password, error));
  unlink(path.c_str());

  // A FIFO is refused at once, without waiting for someone to write into it.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto refused = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = refused->get_future();
  std::thread([path, refused] {
    std::string p;
    std::string e;
    refused->set_value(!ReadVncPassword(path, p, e));
  }).detach();
  const bool answered = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!answered) {
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);  // lets a stuck open() go
    if (writer >= 0) close(writer);
  }
  ASSERT_TRUE(answered) << "ReadVncPassword waited on a FIFO";
  EXPECT_TRUE(answer.get());
  unlink(path.c_str());
}

}  // namespace
}  // namespace pc
