// A real PC served over VNC: lnrpc boots headless to LAUNCHR's main menu with --vnc, a viewer sees
// the very picture the PC's screenshot shows, and a key it sends leaves the menu for DOS.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <rfb/rfbclient.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/frame.h"
#include "pc/loopback_port.h"
#include "pc/screen_compare.h"
#include "platform/testing/test_waits.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Quiet(const char*, ...) {}

pc::Frame ViewerFrame(const rfbClient* client) {
  pc::Frame frame;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(client->frameBuffer);
  for (size_t i = 0; i < frame.pixels.size(); ++i, p += 4) {
    frame.pixels[i] = pc::MakePixel(p[0], p[1], p[2]);
  }
  return frame;
}

class VncPcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lnr-vnc-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* sub : {"c", "d", "home"}) fs::create_directories(dir_ / sub);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // Boots lnrpc serving VNC on `port` with `script`, ahead of which it notes in LISTENING.TXT
  // that it runs the script, which it starts once its server listens.
  void Boot(const std::string& script, int port) {
    { std::ofstream(dir_ / "test.lnr") << "dump-text LISTENING.TXT\n" << script; }
    const char* bin = std::getenv("LNR_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const std::string lnrpc = std::string(bin) + "/lnrpc";
    std::vector<std::string> args = {lnrpc,      "--headless",
                                     "--drive",  "C=" + (dir_ / "c").string(),
                                     "--drive",  "D=" + (dir_ / "d").string(),
                                     "--clock",  "2026-12-20 10:00:00",
                                     "--vnc",    "127.0.0.1:" + std::to_string(port),
                                     "--script", (dir_ / "test.lnr").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string home = "HOME=" + (dir_ / "home").string();
    const std::string data = "XDG_DATA_HOME=" + (dir_ / "home").string();
    std::vector<std::string> env = {home, data, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    ASSERT_EQ(posix_spawn(&pid_, lnrpc.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  // A viewer of the PC booted on `port`, connected once its server listens; nullptr if it never
  // came to listen within 20 seconds or refused the viewer.
  rfbClient* Connect(int port) {
    rfbClientLog = Quiet;
    rfbClientErr = Quiet;
    const bool listening = platform::TestWaitInFolder(
        dir_.string(), [&] { return fs::exists(dir_ / "LISTENING.TXT"); },
        std::chrono::seconds(20));
    if (!listening) return nullptr;
    rfbClient* client = rfbGetClient(8, 3, 4);
    free(client->serverHost);  // the library's own empty default
    client->serverHost = strdup("127.0.0.1");
    client->serverPort = port;
    int argc = 0;
    return rfbInitClient(client, &argc, nullptr) ? client : nullptr;  // freed by the library
  }
  // lnrpc's exit code, or -1 if it has not ended within `seconds`.
  int WaitForPc(int seconds) {
    if (!platform::TestWaitForExit(pid_, std::chrono::seconds(seconds))) return -1;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }

  fs::path dir_;
  pid_t pid_{-1};
};

TEST_F(VncPcTest, ViewerSeesTheMainMenuAndLeavesItWithAKey) {
  const int port = pc_test::FreeLoopbackPort();
  Boot(
      "wait-text \"EXIT TO DOS\" 20000\n"
      "screenshot menu.png\n"
      "wait-text \"C:\\LAUNCHR>\" 20000\n"
      // The PC switches off at once at the script's end: it stays on until the viewer, having
      // seen DOS, types at the prompt.
      "wait-text \"C:\\LAUNCHR>x\" 20000\n",
      port);
  rfbClient* client = Connect(port);
  ASSERT_NE(client, nullptr) << "no VNC server on port " << port;
  const auto until = Clock::now() + std::chrono::seconds(20);

  // The screenshot taken on the PC and the viewer's picture agree pixel for pixel, but for the
  // clock face, whose second hand may move between the two.
  const std::vector<pc::FrameArea> clock_face = {{520, 36, 120, 124}};
  pc::Frame shot;
  std::string error;
  const std::string shot_path = (dir_ / "menu.png").string();
  ASSERT_TRUE(platform::TestWaitInFolder(
      dir_.string(), [&] { return pc::ReadPng(shot_path, shot, error); }, std::chrono::seconds(20)))
      << error;
  // The viewer's picture changes only with a message from the server.
  pc::FrameDifference difference = pc::CompareFrames(shot, ViewerFrame(client), clock_face);
  while (difference.pixels != 0 && Clock::now() < until) {
    if (WaitForMessage(client, 1'000'000) > 0) {
      ASSERT_TRUE(HandleRFBServerMessage(client));
    }
    difference = pc::CompareFrames(shot, ViewerFrame(client), clock_face);
  }
  ASSERT_EQ(difference.pixels, 0) << "pixels differ";

  SendKeyEvent(client, 0xFFC7, TRUE);  // F10
  SendKeyEvent(client, 0xFFC7, FALSE);
  // The viewer sees DOS's text screen: black above the text rows.
  bool text = false;
  while (!text && Clock::now() < until) {
    if (WaitForMessage(client, 1'000'000) > 0) {
      ASSERT_TRUE(HandleRFBServerMessage(client));
    }
    const pc::Frame now = ViewerFrame(client);
    text = now.At(320, 10) == 0 && now.At(320, 470) == 0;
  }
  EXPECT_TRUE(text);
  SendKeyEvent(client, 'x', TRUE);
  SendKeyEvent(client, 'x', FALSE);
  EXPECT_EQ(WaitForPc(20), 0) << "the script saw no DOS prompt, or not the key typed at it";
  free(client->frameBuffer);
  rfbClientCleanup(client);
}

// A program on a PC that serves VNC to a viewer gets its standard input, output and error and none
// of the PC's own descriptors (the listening socket, the viewer's socket, the library's pipes): a
// program left running after the PC is off must not keep the port. The directory ls reads is its
// own descriptor 3.
TEST_F(VncPcTest, AProgramInheritsOnlyItsStandardDescriptors) {
  const int port = pc_test::FreeLoopbackPort();
  Boot(
      "wait-text \"EXIT TO DOS\" 20000\n"
      "wait-text \"C:\\LAUNCHR>\" 20000\n"
      "type ls /proc/self/fd > D:\\FDS.TXT{Enter}\n"
      "wait-text \"FDS.TXT\\n\\nC:\\LAUNCHR>\" 10000\n",
      port);
  rfbClient* client = Connect(port);
  ASSERT_NE(client, nullptr) << "no VNC server on port " << port;
  // The viewer leaves the menu, so it is connected while the program runs.
  SendKeyEvent(client, 0xFFC7, TRUE);  // F10
  SendKeyEvent(client, 0xFFC7, FALSE);
  EXPECT_EQ(WaitForPc(30), 0) << "the script did not see the listing written";
  std::ifstream listing(dir_ / "d" / "FDS.TXT");
  std::stringstream text;
  text << listing.rdbuf();
  EXPECT_EQ(text.str(), "0\n1\n2\n3\n");
  free(client->frameBuffer);
  rfbClientCleanup(client);
}

}  // namespace
