// The main screen: opening and drawing it whole (banners, background, key bar, calendar page,
// clock, menu panel), one clock tick, and one move of the selection bar (with scrolling at the
// ends of the ten rows).
#include <benchmark/benchmark.h>

#include "bench/main_menu_machine.h"
#include "launchr/graphics/drawing.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/main_screen.h"
#include "launchr/shell/menu_display.h"

namespace {

using Machine = bench::MainMenuMachine;

void BM_MainScreenDrawnWhole(benchmark::State& state) {
  Machine machine;
  for (auto _ : state) {
    launchr::OpenMainScreen();
    launchr::DrawMainScreen();
    launchr::MenuPanel.FirstVisible = launchr::FirstVisibleFor(launchr::CurrentEntry);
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
    if (launchr::CurrentEntry + delta < 1 ||
        launchr::CurrentEntry + delta > launchr::MenuPanel.EntryCount) {
      delta = -delta;
    }
    launchr::MoveEntry(delta);
  }
}
BENCHMARK(BM_BarMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
