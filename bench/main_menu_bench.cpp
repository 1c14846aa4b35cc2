// The main screen: opening and drawing it whole (banners, background, key bar, calendar page,
// clock, menu panel), one clock tick, and one move of the selection bar (with scrolling at the
// ends of the ten rows).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_drive.h"
#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/drawing.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/main_screen.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/startup.h"
#include "platform/test_pc.h"

namespace {

// A private PC whose C: holds the installation's pictures (when the build staged them) and a
// main menu of 24 entries.
struct Machine : bench::BenchDrive {
  Machine() {
    std::error_code ignored;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::filesystem::path install = exe.parent_path().parent_path() / "install-data/LAUNCHR";
    for (const char* name : {"TITLE1.VGA", "TITLE2.VGA", "number1.VGA", "number2.VGA"}) {
      std::filesystem::copy_file(install / name, dir / name, ignored);
    }
    launchr::ResetLaunchr();
    launchr::Settings = launchr::DefaultSettingsRecord();
    launchr::OpenMenuFile();
    launchr::MenuRecord main = launchr::NewMainMenuRecord();
    for (int i = 1; i <= 24; ++i) {
      launchr::MenuEntry& entry = launchr::EntryOf(main, i);
      launchr::PutFixedText(entry.Description, 40, "PROGRAM NUMBER " + std::to_string(i));
      entry.Kind = 'P';
    }
    launchr::WriteMenuRecord(1, main);
    launchr::CurrentMenu = 1;
    launchr::CurrentEntry = 1;
  }
  ~Machine() { launchr::CloseMenuFile(); }
};

void BM_MainScreenDrawnWhole(benchmark::State& state) {
  Machine machine;
  for (auto _ : state) {
    launchr::OpenMainScreen();
    launchr::DrawMainScreen();
    launchr::FirstVisible = launchr::FirstVisibleFor(launchr::CurrentEntry);
    launchr::ShowMenu();
  }
}
BENCHMARK(BM_MainScreenDrawnWhole)->Unit(benchmark::kMillisecond);

void BM_ClockTick(benchmark::State& state) {
  Machine machine;
  launchr::OpenMainScreen();
  launchr::DrawMainScreen();
  for (auto _ : state) launchr::ClockTick();
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

void BM_BarMove(benchmark::State& state) {
  Machine machine;
  launchr::OpenMainScreen();
  launchr::DrawMainScreen();
  launchr::ShowMenu();
  int delta = +1;
  for (auto _ : state) {
    if (launchr::CurrentEntry + delta < 1 || launchr::CurrentEntry + delta > launchr::EntryCount) {
      delta = -delta;
    }
    launchr::MoveEntry(delta);
  }
}
BENCHMARK(BM_BarMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
