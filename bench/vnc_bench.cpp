// The PC served over VNC, measured from viewers on the loopback:
//   key      a key sent by the viewer (Down and Up in turn on LAUNCHR's main menu) -> the update
//            with the moved selection bar received by the viewer (median and 90th percentile)
//   saver    CPU of lnrpc per second while the screen saver redraws the screen, with one viewer
//            taking every update, with 16, and with none (the difference is what serving costs
//            the PC): every thread's user and system time, from /proc/PID/task/*/stat
//   updates  the updates one viewer received per second during the saver
// Usage: vnc_bench [RUNS] [BASELINE_BIN]   (from the build's bench/ folder; lnrpc is found in
//        ../bin; with a baseline's bin/ folder each figure is given as before -> after)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <rfb/rfbclient.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/pc/loopback_port.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kManyViewers = 16;

void Quiet(const char*, ...) {}

// CPU nanoseconds a process has used so far: every thread's user and system time.
int64_t CpuNs(pid_t pid) {
  const long ticks = sysconf(_SC_CLK_TCK);
  int64_t total_ticks = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos) continue;
    std::vector<std::string> fields;
    size_t at = paren + 2;
    while (at < text.size() && fields.size() < 13) {
      const size_t end = text.find(' ', at);
      fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    // After the name: state is the first field; utime and stime the 12th and 13th.
    if (fields.size() >= 13)
      total_ticks += std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());
  }
  return ticks > 0 ? total_ticks * 1'000'000'000 / ticks : 0;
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

std::atomic<int> g_updates{0};     // updates the first viewer received whole
std::atomic<int64_t> g_pixels{0};  // and the pixels of their rectangles
std::atomic<int64_t> g_rects{0};

rfbClient* Connect(int port, bool count) {
  for (int tries = 0; tries < 1000; ++tries) {
    rfbClient* client = rfbGetClient(8, 3, 4);
    free(client->serverHost);  // the library's own empty default
    client->serverHost = strdup("127.0.0.1");
    client->serverPort = port;
    client->appData.encodingsString = "raw";
    if (count) {
      client->FinishedFrameBufferUpdate = [](rfbClient*) { g_updates.fetch_add(1); };
      client->GotFrameBufferUpdate = [](rfbClient*, int, int, int w, int h) {
        g_pixels.fetch_add(int64_t{w} * h);
        g_rects.fetch_add(1);
      };
    }
    int zero = 0;
    if (rfbInitClient(client, &zero, nullptr)) return client;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

// Every viewer takes its updates on a thread of its own for `seconds`; the CPU lnrpc used
// meanwhile, in % of a core.
double ServeFor(pid_t pc, const std::vector<rfbClient*>& viewers, double seconds) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> pumps;
  for (rfbClient* viewer : viewers) {
    pumps.emplace_back([viewer, &stop] {
      while (!stop.load()) {
        const int n = WaitForMessage(viewer, 100'000);
        if (n < 0 || (n > 0 && !HandleRFBServerMessage(viewer))) break;
      }
    });
  }
  const int64_t cpu = CpuNs(pc);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double used =
      (CpuNs(pc) - cpu) / 1e7 / std::chrono::duration<double>(Clock::now() - start).count();
  stop.store(true);
  for (std::thread& pump : pumps) pump.join();
  return used;
}

struct Figures {
  double key_median_ms{-1};
  double key_p90_ms{-1};
  double one_viewer{-1};
  double many_viewers{-1};
  double none{-1};
  double updates_per_s{-1};
  double kpixels_per_update{-1};
  double rects_per_update{-1};
  bool saver_seen{false};
};

// One build's figures: lnrpc from `bin`.
bool Measure(const fs::path& bin, int runs, Figures& out) {
  const fs::path work = fs::temp_directory_path() / ("lnr-vnc-bench-" + std::to_string(getpid()));
  fs::remove_all(work);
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
  pid_t pc = -1;
  posix_spawn_file_actions_t quiet;  // the PC's notes (where a printer leads) are no figure
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pc, av[0], &quiet, nullptr, av.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    std::fprintf(stderr, "vnc_bench: cannot start %s\n", av[0]);
    return false;
  }
  bool ok = false;
  rfbClient* client = Connect(port, true);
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
        out.key_median_ms = key_ms[key_ms.size() / 2];
        out.key_p90_ms = key_ms[key_ms.size() * 9 / 10];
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
      const int updates = g_updates.load();
      const int64_t pixels = g_pixels.load();
      const int64_t rects = g_rects.load();
      const auto counted = Clock::now();
      out.one_viewer = ServeFor(pc, {client}, 5.0);
      const int got = g_updates.load() - updates;
      out.updates_per_s = got / std::chrono::duration<double>(Clock::now() - counted).count();
      if (got > 0) {
        out.kpixels_per_update = (g_pixels.load() - pixels) / 1000.0 / got;
        out.rects_per_update = static_cast<double>(g_rects.load() - rects) / got;
      }
      out.saver_seen = PixelAt(client, 165, 111) != kBar || PixelAt(client, 320, 200) != 0x55FFFF;
      std::vector<rfbClient*> viewers = {client};
      for (int i = 1; i < kManyViewers; ++i) {
        if (rfbClient* other = Connect(port, false)) viewers.push_back(other);
      }
      ServeFor(pc, viewers, 1.0);  // each new viewer's first, whole picture
      out.many_viewers = viewers.size() == kManyViewers ? ServeFor(pc, viewers, 5.0) : -1;
      for (rfbClient* viewer : viewers) rfbClientCleanup(viewer);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      out.none = ServeFor(pc, {}, 5.0);
      ok = key_ms.size() == static_cast<size_t>(runs);
    }
  }
  kill(pc, SIGTERM);
  waitpid(pc, nullptr, 0);
  fs::remove_all(work);
  return ok;
}

std::string Joined(const std::vector<Figures>& all, double Figures::*figure, const char* format) {
  std::string text;
  for (const Figures& f : all) {
    if (!text.empty()) text += " -> ";
    char value[32] = "-";
    if (f.*figure >= 0) std::snprintf(value, sizeof value, format, f.*figure);
    text += value;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  std::vector<fs::path> bins;
  if (argc > 2) bins.push_back(fs::path(argv[2]));
  bins.push_back(fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin");
  rfbClientLog = Quiet;
  rfbClientErr = Quiet;
  std::vector<Figures> all;
  bool ok = true;
  for (const fs::path& bin : bins) {
    Figures figures;
    ok = Measure(bin, runs, figures) && ok;
    all.push_back(figures);
  }
  std::printf("VNC benchmark: %d keys, %u cores%s\n", runs, std::thread::hardware_concurrency(),
              bins.size() > 1 ? "; before -> after" : "");
  std::printf("%-40s %s ms (p90 %s ms)   (goal: within a frame, 16.7 ms)\n",
              "key -> changed rectangle received",
              Joined(all, &Figures::key_median_ms, "%.2f").c_str(),
              Joined(all, &Figures::key_p90_ms, "%.2f").c_str());
  std::printf("%-40s %s %% of a core   (goal <= 5 %%)\n", "saver, one viewer",
              Joined(all, &Figures::one_viewer, "%.2f").c_str());
  std::printf("%-40s %s %% of a core   (goal <= 20 %%)\n", "saver, 16 viewers",
              Joined(all, &Figures::many_viewers, "%.2f").c_str());
  std::printf("%-40s %s %% of a core\n", "saver, no viewer",
              Joined(all, &Figures::none, "%.2f").c_str());
  std::printf("%-40s %s a second   (goal <= 60)\n", "saver, updates one viewer received",
              Joined(all, &Figures::updates_per_s, "%.0f").c_str());
  std::printf("%-40s %s thousand pixels in %s rectangles\n", "saver, one update",
              Joined(all, &Figures::kpixels_per_update, "%.1f").c_str(),
              Joined(all, &Figures::rects_per_update, "%.1f").c_str());
  for (const Figures& f : all) {
    if (!f.saver_seen) std::printf("(a build's saver was not seen running)\n");
  }
  return ok ? 0 : 1;
}
