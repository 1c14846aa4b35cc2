// The clock tick of the main screen: the ordinary tick that moves the second hand, the tick at a
// new minute that erases and redraws all three hands, and the first tick after the main screen is
// drawn (face, sixty marks and calendar page).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_drive.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/drawing.h"
#include "launchr/shell/clock.h"
#include "platform/bios/vga.h"
#include "platform/testing/test_pc.h"

namespace {

struct Machine : bench::BenchDrive {
  Machine() {
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    launchr::SetupPalette();
    launchr::ResetDrawingState();
    launchr::ResetSharedState();
    launchr::ResetClockState();
    launchr::Settings = launchr::DefaultSettingsRecord();
    platform::TestSetClock(2026, 3, 14, 10, 20, 0);
    launchr::DrawClockPanels();
  }
};

// Half a second on per tick, within one minute.
void BM_ClockTickSecondHand(benchmark::State& state) {
  Machine machine;
  int half_seconds = 0;
  for (auto _ : state) {
    half_seconds = (half_seconds + 1) % 118;
    platform::TestSetClock(2026, 3, 14, 10, 20, half_seconds / 2, half_seconds % 2 * 50);
    launchr::ClockTick();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockTickSecondHand);

// Every tick in a new minute (never a full hour, so no chime is sounded).
void BM_ClockTickNewMinute(benchmark::State& state) {
  Machine machine;
  int minute = 1;
  for (auto _ : state) {
    minute = minute % 58 + 1;
    platform::TestSetClock(2026, 3, 14, 10, minute, 30);
    launchr::ClockTick();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockTickNewMinute);

void BM_ClockPanelsDrawn(benchmark::State& state) {
  Machine machine;
  for (auto _ : state) launchr::DrawClockPanels();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockPanelsDrawn);

}  // namespace

BENCHMARK_MAIN();
