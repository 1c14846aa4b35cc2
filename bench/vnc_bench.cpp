// The PC served over VNC, measured from a viewer on the loopback:
//   key      a key sent by the viewer (Down and Up in turn on LAUNCHR's main menu) -> the update
//            with the moved selection bar received by the viewer (median and 90th percentile)
//   saver    CPU of lnrpc per second while the screen saver redraws the screen, with one viewer
//            taking every update and with none (the difference is what serving costs the PC)
// Usage: vnc_bench [RUNS]   (from the build's bench/ folder; lnrpc is found in ../bin)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <rfb/rfbclient.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/pc/loopback_port.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void Quiet(const char*, ...) {}

// CPU nanoseconds a process has used so far (its threads included).
int64_t CpuNs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  int64_t ns = 0;
  in >> ns;
  return ns;
}

uint32_t PixelAt(const rfbClient* client, int x, int y) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(client->frameBuffer) + (y * 640 + x) * 4;
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

bool PumpUntil(rfbClient* client, int timeout_ms, auto done) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (Clock::now() > until) return false;
    const int n = WaitForMessage(client, 1000);
    if (n < 0 || (n > 0 && !HandleRFBServerMessage(client))) return false;
  }
  return true;
}

void Key(rfbClient* client, uint32_t keysym) {
  SendKeyEvent(client, keysym, TRUE);
  SendKeyEvent(client, keysym, FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
  const fs::path work = fs::temp_directory_path() / ("lnr-vnc-bench-" + std::to_string(getpid()));
  for (const char* sub : {"c", "d", "home"}) fs::create_directories(work / sub);
  for (const auto& entry :
       fs::directory_iterator(fs::path(LNR_SOURCE_TREE) / "tests/e2e/fixtures/main_menu/D")) {
    fs::copy_file(entry.path(), work / "d" / entry.path().filename());
  }
  {
    std::ofstream script(work / "bench.lnr");
    script << "wait-text \"EXIT TO DOS\" 20000\ntype {F10}\nwait-text \"C:\\LAUNCHR>\" 10000\n"
              "type copy D:\\MENU.CF1 C:\\LAUNCHR\\LAUNCHR.CF1{Enter}\n"
              "type copy D:\\SETTINGS.CF0 C:\\LAUNCHR\\LAUNCHR.CF0{Enter}\n"
              "type launchr{Enter}\nwait-text \"ACME TEST OFFICE\" 20000\nwait-exit 600000\n";
  }
  const int port = pc_test::FreeLoopbackPort();
  std::vector<std::string> args = {(bin / "lnrpc").string(),
                                   "--headless",
                                   "--drive",
                                   "C=" + (work / "c").string(),
                                   "--drive",
                                   "D=" + (work / "d").string(),
                                   "--vnc",
                                   "127.0.0.1:" + std::to_string(port),
                                   "--script",
                                   (work / "bench.lnr").string()};
  std::vector<char*> av;
  for (std::string& a : args) av.push_back(a.data());
  av.push_back(nullptr);
  setenv("HOME", (work / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (work / "home").c_str(), 1);
  extern char** environ;
  pid_t pc = -1;
  if (posix_spawn(&pc, av[0], nullptr, nullptr, av.data(), environ) != 0) {
    std::fprintf(stderr, "vnc_bench: cannot start %s\n", av[0]);
    return 1;
  }
  rfbClientLog = Quiet;
  rfbClientErr = Quiet;
  rfbClient* client = nullptr;
  for (int tries = 0; client == nullptr && tries < 1000; ++tries) {
    client = rfbGetClient(8, 3, 4);
    free(client->serverHost);  // the library's own empty default
    client->serverHost = strdup("127.0.0.1");
    client->serverPort = port;
    client->appData.encodingsString = "raw";
    int zero = 0;
    if (!rfbInitClient(client, &zero, nullptr)) {
      client = nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  int status = 1;
  if (client == nullptr) {
    std::fprintf(stderr, "vnc_bench: no VNC server\n");
  } else {
    // The bar sits on the first entry (TOOLS, row 111) or on the second (EXIT TO DOS, row 143).
    constexpr uint32_t kBar = 0xAAAAAA;
    auto bar_on = [&](int y) { return PixelAt(client, 165, y) == kBar; };
    if (!PumpUntil(client, 30000, [&] { return bar_on(111); })) {
      std::fprintf(stderr, "vnc_bench: the main menu never showed\n");
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::vector<double> key_ms;
      for (int i = 0; i < runs; ++i) {
        const bool down = i % 2 == 0;
        const auto start = Clock::now();
        Key(client, down ? 0xFF54 : 0xFF52);
        if (!PumpUntil(client, 5000, [&] { return bar_on(down ? 143 : 111); })) break;
        key_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      std::sort(key_ms.begin(), key_ms.end());
      if (!key_ms.empty()) {
        std::printf("key -> changed rectangle received: median %.2f ms, p90 %.2f ms (%zu keys)\n",
                    key_ms[key_ms.size() / 2], key_ms[key_ms.size() * 9 / 10], key_ms.size());
      }
      // The saver: Ctrl, Alt and Shift held together start it at once.
      SendKeyEvent(client, 0xFFE3, TRUE);
      SendKeyEvent(client, 0xFFE9, TRUE);
      SendKeyEvent(client, 0xFFE1, TRUE);
      PumpUntil(client, 300, [] { return false; });
      SendKeyEvent(client, 0xFFE1, FALSE);
      SendKeyEvent(client, 0xFFE9, FALSE);
      SendKeyEvent(client, 0xFFE3, FALSE);
      PumpUntil(client, 1000, [] { return false; });
      int64_t cpu = CpuNs(pc);
      auto start = Clock::now();
      PumpUntil(client, 5000, [] { return false; });
      const double with_viewer =
          (CpuNs(pc) - cpu) / 1e7 / std::chrono::duration<double>(Clock::now() - start).count();
      const bool saver = PixelAt(client, 165, 111) != kBar || PixelAt(client, 320, 200) != 0x55FFFF;
      rfbClientCleanup(client);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      cpu = CpuNs(pc);
      start = Clock::now();
      std::this_thread::sleep_for(std::chrono::seconds(5));
      const double without =
          (CpuNs(pc) - cpu) / 1e7 / std::chrono::duration<double>(Clock::now() - start).count();
      std::printf("saver%s: lnrpc %.2f %% of a core with one viewer, %.2f %% with none\n",
                  saver ? "" : " (not seen running)", with_viewer, without);
      status = key_ms.size() == static_cast<size_t>(runs) ? 0 : 1;
    }
  }
  kill(pc, SIGTERM);
  waitpid(pc, nullptr, 0);
  fs::remove_all(work);
  return status;
}
