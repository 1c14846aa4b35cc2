// The owner's screens: reading a drive's tree in the browser, moving in the maintenance list,
// typing in the help editor.
//
// Each screen runs its real loop on keys from the PC's ring, which holds 15 keys, so an iteration
// opens the screen, hands it a batch of keys and the key that leaves, and the screen closes. The
// *Open benchmarks do the same with the leaving key alone: the cost of one key is the difference
// divided by the batch.
//
// Tree: from F9 to the tree and its first file list drawn, and the window closed, for a tree of N
// directories on the host drive (N / 10 top-level directories of 9 sub-directories each), read
// afresh every time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_drive.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/drawing.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/dir_browser.h"
#include "launchr/screens/dir_tree.h"
#include "launchr/screens/help_editor.h"
#include "launchr/screens/menu_maintenance.h"
#include "platform/bios/scan_codes.h"
#include "platform/bios/vga.h"
#include "platform/testing/test_pc.h"

namespace {

constexpr uint8_t kEsc = 27;
using platform::kScanDown;
using platform::kScanEsc;
using platform::kScanF10;
constexpr int kKeyBatch = 13;

void StartLaunchr(const bench::BenchDrive& drive) {
  platform::TestSetClock(2026, 3, 14, 10, 0, 0);
  platform::SetVideoMode(platform::VideoMode::kGraphics);
  launchr::ResetSharedState();
  launchr::ResetFormEngine();
  launchr::ResetInputHub();
  launchr::ResetDrawingState();
  const std::filesystem::path data = std::filesystem::path(LNR_SOURCE_TREE) / "install" / "data";
  for (const char* name : {"maint.scr", "DIRTREE.scr", "editor.scr"}) {
    std::filesystem::copy_file(data / name, drive.dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

void BM_BrowserReadsTree(benchmark::State& state) {
  const bench::BenchDrive drive;
  StartLaunchr(drive);
  const int directories = static_cast<int>(state.range(0));
  for (int top = 0; top * 10 < directories; ++top) {
    const auto parent = drive.dir / ("DIR" + std::to_string(top));
    std::filesystem::create_directories(parent);
    for (int sub = 0; sub < 9 && top * 10 + sub + 1 < directories; ++sub)
      std::filesystem::create_directories(parent / ("SUB" + std::to_string(sub)));
  }
  for (auto _ : state) {
    launchr::ResetDirTree();
    if (launchr::OpenDirBrowser("C")) launchr::CloseScreen();
    benchmark::DoNotOptimize(launchr::DirTree.Count);
  }
  state.counters["directories"] = launchr::DirTree.Count;
}
BENCHMARK(BM_BrowserReadsTree)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1490)
    ->Arg(1500)
    ->Unit(benchmark::kMillisecond);

// The program list of one folder as large as a host's /usr/bin, and as large as the list holds.
void BM_BrowserListsFiles(benchmark::State& state) {
  const bench::BenchDrive drive;
  StartLaunchr(drive);
  const int files = static_cast<int>(state.range(0));
  std::filesystem::create_directories(drive.dir / "BIN");
  for (int k = 0; k < files; ++k)
    std::ofstream(drive.dir / "BIN" / ("P" + std::to_string(k) + ".EXE"));
  launchr::ResetDirTree();
  launchr::ReadDirectoryTree('C', {});
  for (auto _ : state) {
    launchr::ListProgramFiles('C', 2);
    benchmark::DoNotOptimize(launchr::DirTree.FileCount);
  }
  state.counters["files"] = launchr::DirTree.FileCount;
}
BENCHMARK(BM_BrowserListsFiles)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void RunMaintenance(benchmark::State& state, int moves) {
  const bench::BenchDrive drive;
  StartLaunchr(drive);
  launchr::OpenMenuFile();
  for (auto _ : state) {
    for (int k = 0; k < moves; ++k) platform::TestPushKey(0, kScanDown);
    platform::TestPushKey(0, kScanF10);
    launchr::MenuMaintenance();
  }
  launchr::CloseMenuFile();
  state.SetItemsProcessed(state.iterations() * moves);
}

void BM_MaintenanceOpen(benchmark::State& state) {
  RunMaintenance(state, 0);
}
BENCHMARK(BM_MaintenanceOpen)->Unit(benchmark::kMicrosecond);

void BM_MaintenanceListMoves(benchmark::State& state) {
  RunMaintenance(state, kKeyBatch);
}
BENCHMARK(BM_MaintenanceListMoves)->Unit(benchmark::kMicrosecond);

void RunEditor(benchmark::State& state, int keys) {
  const bench::BenchDrive drive;
  StartLaunchr(drive);
  std::vector<std::string> lines{"FIRST LINE OF HELP", "", "   AN INDENTED LINE"};
  for (auto _ : state) {
    // Characters typed in overwrite mode along the first line.
    for (int k = 0; k < keys; ++k) platform::TestPushKey(static_cast<uint8_t>('A' + k), 0);
    platform::TestPushKey(kEsc, kScanEsc);
    benchmark::DoNotOptimize(launchr::EditHelpLines("TITLE", lines));
  }
  state.SetItemsProcessed(state.iterations() * keys);
}

void BM_EditorOpen(benchmark::State& state) {
  RunEditor(state, 0);
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMicrosecond);

void BM_EditorKeystrokes(benchmark::State& state) {
  RunEditor(state, kKeyBatch);
}
BENCHMARK(BM_EditorKeystrokes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
