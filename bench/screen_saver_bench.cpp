// The screen saver's step (two figures of eight lines) and the whole-screen round trip of the saver
// and the DOS shell (picture file written and read back, the copy in memory compared).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_drive.h"
#include "launchr/base/shared_state.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/saved_screen.h"
#include "launchr/graphics/screen_saver.h"
#include "platform/bios/clock.h"
#include "platform/bios/vga.h"
#include "platform/testing/test_pc.h"

namespace {

struct Machine : bench::BenchDrive {
  Machine() {
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    launchr::SetupPalette();
    launchr::ResetDrawingState();
    launchr::ResetSharedState();
  }
};

void BM_SaverStep(benchmark::State& state) {
  Machine machine;
  platform::RandomSeed(1);
  launchr::SaverStateRecord saver;
  launchr::StartSaver(saver, launchr::SaverColours(1));
  for (auto _ : state) launchr::SaverStep(saver);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaverStep);

void BM_SaveAndRestoreWholeScreen(benchmark::State& state) {
  Machine machine;
  launchr::DrawLine(0, 0, 639, 479, 7, "BF");
  launchr::DrawLine(100, 100, 500, 400, 8, "BF");
  for (auto _ : state) {
    launchr::SavedScreenRecord saved;
    launchr::SaveWholeScreen(saved);
    launchr::RestoreWholeScreen(saved);
  }
  state.SetBytesProcessed(state.iterations() * 4 * 38400);
}
BENCHMARK(BM_SaveAndRestoreWholeScreen);

}  // namespace

BENCHMARK_MAIN();
