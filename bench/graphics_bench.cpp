// Picture files, region copies, text and scrolling, each beside a memcpy of the same bytes.
//
// Bytes per operation: a full-screen picture or region is 4 planes x 38400 = 153600 bytes; an
// 80-character line of text covers 4 x 80 x 16 = 5120 plane bytes; the main menu's list
// (byte columns 20 to 60, text rows 7 to 23) is 4 x 41 x 272 = 44608 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/picture_codec.h"
#include "launchr/graphics/picture_file.h"
#include "launchr/graphics/raster.h"
#include "platform/bios/vga.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/testing/test_pc.h"

namespace {

constexpr size_t kScreenBytes = 4 * 38400;
constexpr size_t kLineBytes = 4 * 80 * 16;
constexpr size_t kMenuListBytes = 4 * 41 * 272;

// A fresh PC in graphics mode with C: in a private temporary directory.
struct Machine {
  bench::BenchDrive drive;
  Machine() {
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    launchr::SetupPalette();
    launchr::ResetDrawingState();
  }
};

// A screen like the main menu: banners, background, key buttons, a calendar page, the menu list.
void TypicalScreen() {
  using namespace launchr;
  DrawLine(0, 0, 639, 39, 8, "BF");
  DrawLine(0, 440, 639, 479, 8, "BF");
  DrawLine(0, 40, 639, 439, 1, "BF");
  DrawText("LAUNCHR", 292, 12, 14, Transparent);
  const char* keys[] = {"    F1-HELP     ", " F2-MAINTENANCE ", "    F3-SETUP    ",
                        " F4-COLOR SETUP ", "  F8-DOS SHELL  ", "    F10-EXIT    "};
  for (int i = 0; i < 6; ++i) DrawButton(9 + 3 * i, 2, 0, 5, keys[i]);
  DrawLine(4, 44, 120, 151, 6, "BF");
  DrawText("  MARCH", 24, 56, 15, Transparent);
  DrawLine(152, 120, 488, 408, 2, "BF");
  for (int row = 7; row <= 23; ++row) {
    DrawText("           WORD PROCESSING              ", 160, (row - 1) * 16 + 40, 7,
             row == 9 ? 15 : 2);
  }
  DrawCircle(581, 98, 48, 6);
}

void NoiseScreen() {
  std::mt19937 random(1);
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = platform::VideoPlane(p);
    for (int i = 0; i < platform::kPlaneBytes; ++i) plane[i] = static_cast<uint8_t>(random());
  }
}

// The screen a case runs on: argument 0 the typical screen, 1 noise.
void ScreenFor(benchmark::State& state) {
  if (state.range(0) == 0) {
    TypicalScreen();
  } else {
    NoiseScreen();
  }
  state.SetLabel(state.range(0) == 0 ? "typical" : "noise");
}

// The packets of each of the four planes of the whole screen.
std::vector<std::vector<uint8_t>> EncodedPlanes() {
  std::vector<std::vector<uint8_t>> packets(4);
  for (int p = 0; p < 4; ++p) {
    packets[p].resize(launchr::MaxEncodedBytes(38400));
    packets[p].resize(static_cast<size_t>(launchr::EncodePlane(
        platform::VideoPlane(p), 38400, packets[p].data(), packets[p].size())));
  }
  return packets;
}

void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 0x5A);
  std::vector<uint8_t> to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy)->Arg(kScreenBytes)->Arg(kLineBytes)->Arg(kMenuListBytes);

// Encoding the four planes of the whole screen in memory (no file).
void BM_EncodeScreen(benchmark::State& state) {
  Machine machine;
  ScreenFor(state);
  std::vector<uint8_t> packets(launchr::MaxEncodedBytes(38400));
  long total = 0;
  for (auto _ : state) {
    total = 0;
    for (int p = 0; p < 4; ++p)
      total += launchr::EncodePlane(platform::VideoPlane(p), 38400, packets.data(), packets.size());
    benchmark::DoNotOptimize(total);
  }
  state.counters["packet_bytes"] = static_cast<double>(total);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_EncodeScreen)->Arg(0)->Arg(1);

// Decoding the four planes of the whole screen from packets in memory onto the screen.
void BM_DecodeScreen(benchmark::State& state) {
  Machine machine;
  ScreenFor(state);
  std::vector<std::vector<uint8_t>> packets = EncodedPlanes();
  for (auto _ : state) {
    for (int p = 0; p < 4; ++p) {
      size_t decoded = 0;
      launchr::DecodePlaneInto(packets[p].data(), packets[p].size(), 38400, platform::VideoPlane(p),
                               decoded);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_DecodeScreen)->Arg(0)->Arg(1);

// The decoding LoadPicture does: the four planes side by side into buffers with room past both
// ends, then onto the screen.
void BM_DecodeScreenWithSlack(benchmark::State& state) {
  Machine machine;
  ScreenFor(state);
  std::vector<std::vector<uint8_t>> packets = EncodedPlanes();
  std::vector<std::vector<uint8_t>> planes(4, std::vector<uint8_t>(38400 + launchr::kDecodeSlack));
  launchr::PlaneDecode jobs[4];
  for (int p = 0; p < 4; ++p) {
    const size_t bytes = packets[p].size();
    packets[p].resize(bytes + launchr::kDecodeSlack);
    jobs[p] = launchr::PlaneDecode{
        packets[p].data(), bytes, 38400, planes[p].data(), launchr::DecodeResult::kShort, 0};
  }
  for (auto _ : state) {
    launchr::DecodePlanesSlack(jobs, 4);
    for (int p = 0; p < 4; ++p) std::memcpy(platform::VideoPlane(p), jobs[p].out, jobs[p].decoded);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_DecodeScreenWithSlack)->Arg(0)->Arg(1);

// The floor under SavePicture plus LoadPicture: the DOS calls alone that write a typical
// full-screen picture file over itself and read it back, with no encoding or decoding.
void BM_PictureFileCallsAlone(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  launchr::SavePicture("C:\\", "TEMPDIM.01", 1, 0, 80, 479);
  std::string bytes;
  if (!platform::DosReadWholeFile("C:\\TEMPDIM.01", bytes)) state.SkipWithError("no picture");
  bool failed = false;
  for (auto _ : state) {
    int handle = -1;
    size_t actual = 0;
    int64_t length = 0;
    failed = failed || platform::DosOpenOrCreate("C:\\TEMPDIM.01", handle) != platform::kDosOk ||
             platform::DosFileLength(handle, length) != platform::kDosOk ||
             platform::DosWrite(handle, bytes.data(), bytes.size(), actual) != platform::kDosOk ||
             platform::DosClose(handle) != platform::kDosOk ||
             platform::DosOpen("C:\\TEMPDIM.01", platform::OpenMode::kRead, handle) !=
                 platform::kDosOk ||
             platform::DosFileLength(handle, length) != platform::kDosOk ||
             platform::DosRead(handle, bytes.data(), bytes.size(), actual) != platform::kDosOk ||
             platform::DosClose(handle) != platform::kDosOk;
    benchmark::DoNotOptimize(actual);
  }
  if (failed) state.SkipWithError("a file call failed");
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_PictureFileCallsAlone);

// SavePicture and LoadPicture of the whole screen through WorkBuffer and a file, as the screen
// saver and the DOS shell do.
void BM_SavePictureScreen(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  for (auto _ : state) {
    if (!launchr::SavePicture("C:\\", "TEMPDIM.01", 1, 0, 80, 479)) state.SkipWithError("save");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_SavePictureScreen);

void BM_LoadPictureScreen(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  launchr::SavePicture("C:\\", "TEMPDIM.01", 1, 0, 80, 479);
  for (auto _ : state) {
    if (!launchr::LoadPicture("C:\\", "TEMPDIM.01", 1, 0)) state.SkipWithError("load");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_LoadPictureScreen);

void BM_SaveAndLoadPictureScreen(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  for (auto _ : state) {
    launchr::SavePicture("C:\\", "TEMPDIM.01", 1, 0, 80, 479);
    launchr::LoadPicture("C:\\", "TEMPDIM.01", 1, 0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_SaveAndLoadPictureScreen);

void BM_CopyRegionOutScreen(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  std::string buffer(launchr::RegionBytes(80, 480), '\0');
  for (auto _ : state) {
    launchr::CopyRegionOut(1, 0, 80, 479, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_CopyRegionOutScreen);

void BM_CopyRegionInScreen(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  std::string buffer(launchr::RegionBytes(80, 480), '\0');
  launchr::CopyRegionOut(1, 0, 80, 479, buffer);
  for (auto _ : state) {
    launchr::CopyRegionIn(1, 0, buffer);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_CopyRegionInScreen);

void BM_DrawTextLine(benchmark::State& state) {
  Machine machine;
  const std::string line(
      "  F1 Help   F2 Maintenance   F3 Setup   F4 Colours   F8 DOS   F10 Exit  -------");
  for (auto _ : state) {
    launchr::DrawText(line, 0, 200, 15, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLineBytes));
}
BENCHMARK(BM_DrawTextLine);

void BM_ScrollMenuList(benchmark::State& state) {
  Machine machine;
  TypicalScreen();
  for (auto _ : state) {
    launchr::ScrollRegion(20, 7, 60, 23, 2, -2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMenuListBytes));
}
BENCHMARK(BM_ScrollMenuList);

}  // namespace

BENCHMARK_MAIN();
