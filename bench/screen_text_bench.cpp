// Reading the text of the main screen back, as the headless PC does for its scripts: the whole
// graphics screen at once, a script's first reading (a new reader, which also keeps the picture),
// and again after one clock tick has moved the hands (only the rows that changed are searched
// then).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/main_menu_machine.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/main_screen.h"
#include "launchr/shell/menu_display.h"
#include "pc/screen_text.h"
#include "platform/core/pc.h"

namespace {

struct DrawnMainScreen : bench::MainMenuMachine {
  DrawnMainScreen() {
    platform::ClockState& clock = platform::Pc().clock;
    clock.frozen_ms.store(1'800'000'000'000);
    clock.frozen.store(1);
    launchr::OpenMainScreen();
    launchr::DrawMainScreen();
    launchr::MenuPanel.FirstVisible = launchr::FirstVisibleFor(launchr::CurrentEntry);
    launchr::ShowMenu();
  }
  // Moves the frozen clock on by a second and lets the clock show it.
  void Tick() {
    platform::Pc().clock.frozen_ms.fetch_add(1000);
    launchr::ClockTick();
  }
};

void BM_ReadScreenLinesWhole(benchmark::State& state) {
  DrawnMainScreen screen;
  size_t lines = 0;
  for (auto _ : state) lines = pc::ReadScreenLines(platform::Pc()).size();
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadScreenLinesWhole)->Unit(benchmark::kMillisecond);

void BM_ScreenReaderFirstReading(benchmark::State& state) {
  DrawnMainScreen screen;
  for (auto _ : state) {
    auto reader = std::make_unique<pc::ScreenReader>();
    benchmark::DoNotOptimize(reader->Read(platform::Pc()).size());
  }
}
BENCHMARK(BM_ScreenReaderFirstReading)->Unit(benchmark::kMillisecond);

void BM_ScreenReaderAfterClockTick(benchmark::State& state) {
  DrawnMainScreen screen;
  pc::ScreenReader reader;
  reader.Read(platform::Pc());
  for (auto _ : state) {
    state.PauseTiming();
    screen.Tick();
    state.ResumeTiming();
    benchmark::DoNotOptimize(reader.Read(platform::Pc()).size());
  }
}
BENCHMARK(BM_ScreenReaderAfterClockTick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
