// The find line on a full menu file: 900 menus of 100 entries, every one reachable (the main menu
// and the first menus lead on through ten sub-menu entries each), with descriptions and program
// names made of office words. Opening the find line builds the index, matches the first letter and
// draws the window; each keystroke after it refines the matches and draws them. Goals: the
// opening within 30 ms, a keystroke within 2 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/main_menu_machine.h"
#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_index.h"
#include "launchr/data/menu_tree.h"
#include "launchr/shell/find_line.h"
#include "launchr/shell/main_screen.h"
#include "launchr/shell/menu_display.h"

namespace {

constexpr std::array<const char*, 24> kWords = {
    "INVOICES", "PAYROLL", "PRINT",   "LEDGER",  "REPORTS", "ACCOUNTS", "STOCK", "ORDERS",
    "BACKUP",   "EDITOR",  "LETTERS", "CLIENTS", "SALES",   "SUMMARY",  "MONTH", "YEAR",
    "TAXES",    "BUDGET",  "PLANNER", "MAIL",    "LABELS",  "CHEQUES",  "RUN",   "SETUP"};

struct FullMenuMachine : bench::MainMenuMachine {
  FullMenuMachine() {
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    int next_record = 2;
    for (int m = 1; m <= launchr::kMaxMenuRecords; ++m) {
      launchr::MenuRecord record = launchr::BlankMenuRecord();
      launchr::PutFixedText(record.Title, 40, m == 1 ? "MAIN MENU" : "MENU " + std::to_string(m));
      for (int i = 1; i <= launchr::kUpkeepEntries; ++i) {
        launchr::MenuEntry& entry = launchr::EntryOf(record, i);
        const std::string description = std::string(kWords[next(kWords.size())]) + " " +
                                        kWords[next(kWords.size())] + " " +
                                        std::to_string(m * 100 + i);
        launchr::PutFixedText(entry.Description, 40, description);
        entry.Drive = 'C';
        if (i <= 10 && next_record <= launchr::kMaxMenuRecords) {
          entry.Kind = 'S';
          entry.SubMenu = static_cast<int16_t>(next_record++);
        } else {
          entry.Kind = 'P';
          launchr::PutFixedText(
              entry.Command, 50,
              "PRG" + std::to_string(next(9000)) + ".EXE /" + kWords[next(kWords.size())]);
        }
      }
      launchr::WriteMenuRecord(m, record);
    }
    launchr::OpenMainScreen();
    launchr::DrawMainScreen();
    launchr::ShowMenu();
  }
};

void Type(const std::string& key) {
  launchr::FindLineKey(key);
}

void BM_FindLineOpensOnAFullFile(benchmark::State& state) {
  FullMenuMachine machine;
  for (auto _ : state) {
    launchr::DropMenuIndex();
    launchr::OpenFindLine("p");
    state.PauseTiming();
    launchr::CloseFindLine();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(launchr::MenuIndex.Items.size());
}
BENCHMARK(BM_FindLineOpensOnAFullFile)->Unit(benchmark::kMillisecond);

void BM_IndexBuiltFromAFullFile(benchmark::State& state) {
  FullMenuMachine machine;
  for (auto _ : state) {
    launchr::DropMenuIndex();
    launchr::EnsureMenuIndex();
  }
}
BENCHMARK(BM_IndexBuiltFromAFullFile)->Unit(benchmark::kMillisecond);

// The second letter after a first one that nearly every entry holds: the keystroke that looks at
// the most entries (Backspace back to the first letter, between the measured keystrokes, finds
// what it found kept).
void BM_KeystrokeAfterACommonLetter(benchmark::State& state) {
  FullMenuMachine machine;
  launchr::OpenFindLine("e");
  for (auto _ : state) {
    Type("r");
    state.PauseTiming();
    Type(std::string(1, launchr::kBackspace));
    state.ResumeTiming();
  }
  state.counters["matches"] = static_cast<double>(launchr::FindLine.Matches.size());
  launchr::CloseFindLine();
}
BENCHMARK(BM_KeystrokeAfterACommonLetter)->Unit(benchmark::kMillisecond);

void BM_BackspaceToACommonLetter(benchmark::State& state) {
  FullMenuMachine machine;
  launchr::OpenFindLine("e");
  for (auto _ : state) {
    state.PauseTiming();
    Type("r");
    state.ResumeTiming();
    Type(std::string(1, launchr::kBackspace));
  }
  launchr::CloseFindLine();
}
BENCHMARK(BM_BackspaceToACommonLetter)->Unit(benchmark::kMillisecond);

// A word typed letter by letter and taken back again, with a move of the bar.
void BM_KeystrokesTypingAWord(benchmark::State& state) {
  FullMenuMachine machine;
  launchr::OpenFindLine("i");
  const std::string word = "nvoice";
  for (auto _ : state) {
    for (char c : word) Type(std::string(1, c));
    Type(launchr::ExtendedKey(launchr::kScanDown));
    for (size_t k = 0; k < word.size(); ++k) Type(std::string(1, launchr::kBackspace));
  }
  state.counters["per_key"] = benchmark::Counter(
      static_cast<double>(2 * word.size() + 1),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  launchr::CloseFindLine();
}
BENCHMARK(BM_KeystrokesTypingAWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
