// VGA services over the PC's video memory.
#include "platform/bios/vga.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/core/pc.h"

namespace platform {

void SetVideoMode(VideoMode mode, bool keep_memory) {
  VideoState& video = Pc().video;
  if (keep_memory) {
    // Modes other than graphics become text here too, so the mode stored below is one of the two.
    if (mode != VideoMode::kGraphics) mode = VideoMode::kText;
  } else if (mode == VideoMode::kGraphics) {
    std::memset(video.planes, 0, sizeof(video.planes));
  } else {
    mode = VideoMode::kText;
    for (uint16_t& cell : video.text_cells) cell = 0x0720;
    video.cursor_row = 0;
    video.cursor_col = 0;
    video.cursor_visible = 1;  // a mode set restores the BIOS cursor
  }
  // Stored after the clearing and with release order, so a reader that loads the new mode with
  // acquire, as GetVideoMode does, also sees the cleared memory.
  video.mode.store(static_cast<uint8_t>(mode), std::memory_order_release);
  MarkVideoChanged();
}

VideoMode GetVideoMode() {
  return Pc().video.mode.load(std::memory_order_acquire) ==
                 static_cast<uint8_t>(VideoMode::kGraphics)
             ? VideoMode::kGraphics
             : VideoMode::kText;
}

// Planes are selected by their two low bits, as the VGA's map-select register does.
uint8_t* VideoPlane(int plane) {
  return Pc().video.planes[plane & 3];
}

// The index wraps at 16 and levels keep their low 6 bits: index 17 sets entry 1, and a level of 64
// becomes 0, not 63.
void SetPaletteRegister(int index, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* entry = Pc().video.palette[index & 15];
  entry[0] = red & 63;
  entry[1] = green & 63;
  entry[2] = blue & 63;
  MarkVideoChanged();
}

void MarkVideoChanged() {
  VideoState& video = Pc().video;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  video.changed_ns.store(int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec,
                         std::memory_order_relaxed);
  MarkPresentationChanged();
}

void MarkPresentationChanged() {
  VideoState& video = Pc().video;
  // Counted before watchers is read, both sequentially consistent: a sleeper that registers and
  // then reads the generation is either seen here and woken, or already reads the new value.
  video.generation.fetch_add(1, std::memory_order_seq_cst);
  if (video.watchers.load(std::memory_order_seq_cst) != 0) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&video.generation), FUTEX_WAKE, INT32_MAX,
            nullptr, nullptr, 0);
  }
}

uint8_t ReadPixel(int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  const VideoState& video = Pc().video;
  // Eight pixels share a byte, the leftmost in bit 7: x = 10 lies in byte 1 of its row, at shift
  // 5.
  const int offset = y * kPlaneBytesPerRow + x / 8;
  const int shift = 7 - x % 8;
  uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    // Plane n supplies bit n, so a pixel set in planes 0 and 2 reads as 5.
    colour |= static_cast<uint8_t>(((video.planes[plane][offset] >> shift) & 1) << plane);
  }
  return colour;
}

}  // namespace platform
