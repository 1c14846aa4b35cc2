// The PC's console: a host program writing 50 MB of plain text lines, through the terminal, through
// the pipe-and-converter console that came before it and through a bare host terminal, on the same
// file in one run; the terminal's sequence guard alone on coloured text, where every few bytes
// start a control sequence; and a key typed to a program reading its terminal in raw mode until the
// echo is in the text cells.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/bios/console.h"
#include "platform/bios/vga.h"
#include "platform/core/cp437.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/process.h"
#include "platform/dos/spawn.h"
#include "platform/terminal/sequence_guard.h"
#include "platform/testing/test_pc.h"

namespace {

constexpr size_t kTextBytes = 50u * 1024 * 1024;

// 50 MB of numbered lines of ordinary text, made once.
const std::string& TextFile() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "lnr_console_bench_lines.txt").string();
    std::ofstream out(file, std::ios::binary);
    std::string line;
    size_t written = 0;
    for (int n = 0; written < kTextBytes; ++n) {
      line = "line " + std::to_string(n) + ": the quick brown fox jumps over the lazy dog\n";
      out << line;
      written += line.size();
    }
    return file;
  }();
  return path;
}

void FreshPc() {
  platform::TestResetPc();
  platform::TestMapDrive('Z', "/");
  platform::SetVideoMode(platform::VideoMode::kText);
}

// The console as it was: the program's output on a pipe, converted from UTF-8 to code page 437
// with LF made CR LF, and written through the teletype.
void PipeConverter(const std::string& file) {
  int output[2] = {-1, -1};
  if (pipe2(output, O_CLOEXEC) != 0) return;
  platform::SpawnRequest request;
  request.program = "/bin/cat";
  request.argv = {"/bin/cat", file};
  request.stdout_fd = output[1];
  pid_t pid = -1;
  const int error = platform::SpawnDirect(request, pid);
  close(output[1]);
  if (error != 0) {
    close(output[0]);
    return;
  }
  std::string pending;
  bool last_was_cr = false;
  std::vector<char> chunk(64 * 1024);
  std::string out;
  for (;;) {
    const ssize_t got = read(output[0], chunk.data(), chunk.size());
    if (got <= 0) break;
    const std::string text =
        platform::Utf8ToCp437(std::string_view(chunk.data(), static_cast<size_t>(got)), pending);
    out.clear();
    for (char c : text) {
      if (c == '\n' && !last_was_cr) out += '\r';
      out += c;
      last_was_cr = c == '\r';
    }
    platform::ConsoleWrite(out);
  }
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
}

void BM_TextThroughTheTerminal(benchmark::State& state) {
  const std::string& file = TextFile();
  FreshPc();
  for (auto _ : state) {
    int exit_code = -1;
    if (platform::RunProgram("Z:\\BIN\\CAT.EXE", file, exit_code) != platform::kDosOk) {
      state.SkipWithError("cat did not run");
      break;
    }
    benchmark::DoNotOptimize(exit_code);
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_TextThroughTheTerminal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TextThroughThePipeConverter(benchmark::State& state) {
  const std::string& file = TextFile();
  FreshPc();
  for (auto _ : state) PipeConverter(file);
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_TextThroughThePipeConverter)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The host's own pseudo-terminal with nothing behind it: the same program writes the same file
// to a terminal whose controller only reads and drops what comes, as fast as the kernel hands it
// over. What the console costs beyond the terminal itself is the difference to the first case.
void BareTerminal(const std::string& file) {
  const int controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller < 0) return;
  char name[128] = {};
  if (grantpt(controller) != 0 || unlockpt(controller) != 0 ||
      ptsname_r(controller, name, sizeof(name)) != 0) {
    close(controller);
    return;
  }
  const int device = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  platform::SpawnRequest request;
  request.program = "/bin/cat";
  request.argv = {"/bin/cat", file};
  request.controlling_terminal = name;
  pid_t pid = -1;
  const int error = platform::SpawnDirect(request, pid);
  if (device >= 0) close(device);  // the controller reads EIO once the program has gone
  if (error == 0) {
    std::vector<char> chunk(64 * 1024);
    for (;;) {
      const ssize_t got = read(controller, chunk.data(), chunk.size());
      if (got <= 0 && !(got < 0 && errno == EINTR)) break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(controller);
}

void BM_TextThroughABareTerminal(benchmark::State& state) {
  const std::string& file = TextFile();
  for (auto _ : state) BareTerminal(file);
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_TextThroughABareTerminal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 16 MB of coloured listing lines as `ls --color` or a compiler writes them: a colour, a word, the
// colour ended, so that most bytes past the plain text go through the guard's state machine. Fed
// in the 4 KB pieces a program's writes come in.
void BM_GuardOnColouredText(benchmark::State& state) {
  std::string text;
  for (int n = 0; text.size() < 16u * 1024 * 1024; ++n) {
    text +=
        "\x1b[01;3" + std::to_string(n % 8) + "mfile" + std::to_string(n) + "\x1b[0m  \x1b[?25l";
    if (n % 8 == 7) text += "\x1b[K\r\n";
  }
  constexpr size_t kPiece = 4096;
  std::string out;
  for (auto _ : state) {
    platform::TerminalSequenceGuard guard;
    for (size_t at = 0; at < text.size(); at += kPiece) {
      out.clear();
      guard.Filter(text.data() + at, std::min(kPiece, text.size() - at), out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GuardOnColouredText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

bool CellsHold(char c, int row, int col) {
  return (platform::Pc().video.text_cells[row * platform::kTextColumns + col] & 0xFF) ==
         static_cast<unsigned char>(c);
}

std::string Row(int row) {
  std::string text;
  for (int col = 0; col < platform::kTextColumns; ++col) {
    text += static_cast<char>(platform::Pc().video.text_cells[row * platform::kTextColumns + col]);
  }
  return text;
}

// Key -> echo: each key is stored in the ring and the time taken until the program's echo of it
// is in the text cells; the median and the 90th percentile over the run.
void BM_KeyToEchoRaw(benchmark::State& state) {
  FreshPc();
  std::string program = LNR_RAW_ECHO;
  for (char& c : program) {
    if (c == '/') c = '\\';
  }
  std::atomic<bool> ended{false};
  std::thread runner([&program, &ended] {
    int exit_code = -1;
    static_cast<void>(platform::RunProgram("Z:" + program, "", exit_code));  // `ended` tells
    ended = true;
  });
  while (!ended && Row(0).rfind("ready", 0) != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (ended) {
    runner.join();
    state.SkipWithError("the echo program did not start");
    return;
  }
  // Keys reach a host program once the time a program that knows the PC has to attach is over.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::vector<double> latencies_ms;
  int col = 0;
  for (auto _ : state) {
    const char c = static_cast<char>('a' + col % 16);
    const auto start = std::chrono::steady_clock::now();
    platform::TestPushKey(static_cast<uint8_t>(c), 0);
    while (!CellsHold(c, 1, col)) {
    }
    latencies_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (++col == platform::kTextColumns - 1) {
      state.PauseTiming();
      platform::TestPushKey('\r', 0x1C);  // raw mode: back to column 0 of the same row
      while (platform::Pc().video.cursor_col != 0) {
      }
      for (int k = 0; k < platform::kTextColumns; ++k) {
        platform::Pc().video.text_cells[platform::kTextColumns + k] = 0x0720;
      }
      col = 0;
      state.ResumeTiming();
    }
  }
  platform::TestPushKey('q', 0x10);
  runner.join();
  std::sort(latencies_ms.begin(), latencies_ms.end());
  if (!latencies_ms.empty()) {
    state.counters["median_ms"] = latencies_ms[latencies_ms.size() / 2];
    state.counters["p90_ms"] = latencies_ms[latencies_ms.size() * 9 / 10];
  }
}
BENCHMARK(BM_KeyToEchoRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
