// The form input engine and the calculator's arithmetic.
//
// Typing: each iteration types ten characters and Tab into a field and leaves it, through the real
// RunForm loop (keys from the PC's ring, a redraw of the field per character, the caret drawn
// once per redraw; the clock stands still, so the caret never blinks). The per-key time is what a
// user's keystroke costs the engine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/run_form.h"
#include "launchr/graphics/drawing.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/calculator_number.h"
#include "platform/bios/vga.h"
#include "platform/testing/test_pc.h"

namespace {

// A left-aligned field of kind "A" at row 5, column 10, ten wide, thirty long, and a right-aligned
// number field with the mask "#####.##".
constexpr const char* kTextField = "1 510 015  0  0 10 30A#00  10N0000000";
constexpr const char* kNumberField = "1 610 015  0  0  8  7N#00  11N0000000#####.##";

void TypeIntoField(benchmark::State& state, const char* line, const std::string& typed) {
  platform::TestResetPc();
  platform::TestSetClock(2026, 3, 14, 10, 0, 0);
  platform::SetVideoMode(platform::VideoMode::kGraphics);
  launchr::ResetSharedState();
  launchr::ResetFormEngine();
  launchr::ResetInputHub();
  launchr::ResetDrawingState();
  launchr::FieldLine[1] = line;
  launchr::FormState.FirstInput = 1;
  launchr::FormState.LastInput = 1;
  launchr::FormState.FieldCount = 1;
  for (auto _ : state) {
    launchr::FieldValue[1].clear();
    for (char c : typed) platform::TestPushKey(static_cast<uint8_t>(c), 0);
    platform::TestPushKey('\t', 15);
    std::string key;
    launchr::RunForm(1, key, 0);
    benchmark::DoNotOptimize(launchr::FieldValue[1].data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(typed.size() + 1));
}

void BM_TypeTextField(benchmark::State& state) {
  TypeIntoField(state, kTextField, "ABCDEFGHIJKL");
}
BENCHMARK(BM_TypeTextField);

void BM_TypeNumberField(benchmark::State& state) {
  TypeIntoField(state, kNumberField, "1234567");
}
BENCHMARK(BM_TypeNumberField);

// One product and one quotient of fixed-point numbers, rounded and fitted to the display.
void BM_CalculatorProductAndQuotient(benchmark::State& state) {
  int64_t a = 12345678;
  const int64_t b = 31415;
  for (auto _ : state) {
    int64_t product = 0;
    int64_t quotient = 0;
    launchr::ApplyCalculatorOperator('*', a, b, product);
    launchr::ApplyCalculatorOperator('/', product, b, quotient);
    benchmark::DoNotOptimize(quotient);
    a = quotient + 1;
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CalculatorProductAndQuotient);

}  // namespace

BENCHMARK_MAIN();
