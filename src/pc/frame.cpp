#include "pc/frame.h"

#include <algorithm>
#include <array>

#include "platform/bios/rom_font.h"

namespace pc {
namespace {

using platform::PcMemory;

// The VGA BIOS's text colours in 6-bit levels: the eight dim colours (brown has half green) and
// their bright forms.
constexpr uint8_t kTextDac[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// Spreads the 8 bits of a plane byte over the 8 bytes of a word, leftmost pixel (bit 7) in the
// lowest byte, each byte 0 or 1; four of them shifted and or-ed give eight colour attributes.
constexpr std::array<uint64_t, 256> MakeSpreadTable() {
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) {
      if (b & (0x80 >> i)) word |= uint64_t{1} << (8 * i);
    }
    table[b] = word;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpreadTable();

void RenderGraphics(const PcMemory& pc, Frame& frame) {
  std::array<Pixel, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    const uint8_t* rgb = pc.video.palette[i];
    colours[i] = MakePixel(ScaleDacLevel(rgb[0]), ScaleDacLevel(rgb[1]), ScaleDacLevel(rgb[2]));
  }
  const auto& planes = pc.video.planes;
  Pixel* out = frame.pixels.data();
  for (int offset = 0; offset < platform::kPlaneBytes; ++offset) {
    const uint64_t attributes = kSpread[planes[0][offset]] | (kSpread[planes[1][offset]] << 1) |
                                (kSpread[planes[2][offset]] << 2) |
                                (kSpread[planes[3][offset]] << 3);
    for (int i = 0; i < 8; ++i) *out++ = colours[(attributes >> (8 * i)) & 0x0F];
  }
}

void DrawCell(Frame& frame, int row, int col, uint8_t character, Pixel fg, Pixel bg) {
  const uint8_t* glyph = platform::kRomFont8x16[character];
  for (int line = 0; line < 16; ++line) {
    Pixel* out =
        &frame.pixels[static_cast<size_t>(kTextTopLine + row * 16 + line) * kFrameWidth + col * 8];
    const uint8_t bits = glyph[line];
    for (int i = 0; i < 8; ++i) out[i] = (bits & (0x80 >> i)) ? fg : bg;
  }
}

// Splits a cell into character, foreground and background as the display shows them now.
void CellColours(uint16_t cell, bool blink_on, Pixel& fg, Pixel& bg) {
  const uint8_t attribute = static_cast<uint8_t>(cell >> 8);
  bg = TextColour((attribute >> 4) & 0x07);
  fg = TextColour(attribute & 0x0F);
  if ((attribute & 0x80) && !blink_on) fg = bg;
}

// Draws the cursor when it is on the screen and in its visible phase.
void DrawCursor(const PcMemory& pc, const FrameOptions& options, Frame& frame) {
  const int row = pc.video.cursor_row;
  const int col = pc.video.cursor_col;
  if (!pc.video.cursor_visible || !options.cursor_on || row >= platform::kTextRows ||
      col >= platform::kTextColumns) {
    return;
  }
  // The cursor is an underline on lines 14 and 15 of its cell, in the cell's foreground colour.
  const uint16_t cell = pc.video.text_cells[row * platform::kTextColumns + col];
  const Pixel fg = TextColour((cell >> 8) & 0x0F);
  for (int line = 14; line < 16; ++line) {
    Pixel* out =
        &frame.pixels[static_cast<size_t>(kTextTopLine + row * 16 + line) * kFrameWidth + col * 8];
    std::fill(out, out + 8, fg);
  }
}

void RenderText(const PcMemory& pc, const FrameOptions& options, Frame& frame) {
  std::fill(frame.pixels.begin(), frame.pixels.begin() + kTextTopLine * kFrameWidth, 0);
  std::fill(frame.pixels.end() - kTextTopLine * kFrameWidth, frame.pixels.end(), 0);
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int col = 0; col < platform::kTextColumns; ++col) {
      const uint16_t cell = pc.video.text_cells[row * platform::kTextColumns + col];
      Pixel fg = 0;
      Pixel bg = 0;
      CellColours(cell, options.blink_on, fg, bg);
      DrawCell(frame, row, col, static_cast<uint8_t>(cell), fg, bg);
    }
  }
  DrawCursor(pc, options, frame);
}

void DrawArrow(Frame& frame, int x, int y) {
  for (int dy = 0; dy < kPointerHeight; ++dy) {
    const int py = y + dy;
    if (py < 0 || py >= kFrameHeight) continue;
    const char* line = kPointerShape[dy];
    for (int dx = 0; dx < kPointerWidth && line[dx] != '\0'; ++dx) {
      const int px = x + dx;
      if (px < 0 || px >= kFrameWidth || line[dx] == ' ') continue;
      frame.pixels[static_cast<size_t>(py) * kFrameWidth + px] =
          line[dx] == 'W' ? MakePixel(255, 255, 255) : MakePixel(0, 0, 0);
    }
  }
}

// In text mode the pointer is the cell under it with its colours inverted (the usual software
// cursor: screen mask 77FFh, cursor mask 7700h). The driver counts in pixels of the frame in either
// mode, so the cell is the one drawn under that pixel.
void TextPointerCell(int x, int y, int& row, int& col) {
  col = std::clamp(x / 8, 0, platform::kTextColumns - 1);
  row = std::clamp((y - kTextTopLine) / 16, 0, platform::kTextRows - 1);
}

void DrawTextPointer(const PcMemory& pc, const FrameOptions& options, Frame& frame, int x, int y) {
  int row = 0;
  int col = 0;
  TextPointerCell(x, y, row, col);
  const uint16_t cell = static_cast<uint16_t>(
      (pc.video.text_cells[row * platform::kTextColumns + col] & 0x77FF) ^ 0x7700);
  Pixel fg = 0;
  Pixel bg = 0;
  CellColours(cell, options.blink_on, fg, bg);
  DrawCell(frame, row, col, static_cast<uint8_t>(cell), fg, bg);
}

bool PointerShown(const PcMemory& pc, const FrameOptions& options) {
  return options.draw_pointer && pc.mouse.driver_present.load(std::memory_order_relaxed) != 0 &&
         pc.mouse.show_counter.load(std::memory_order_relaxed) == 0;
}

}  // namespace

const char* const kPointerShape[kPointerHeight] = {
    "B           ",  //
    "BB          ",  //
    "BWB         ",  //
    "BWWB        ",  //
    "BWWWB       ",  //
    "BWWWWB      ",  //
    "BWWWWWB     ",  //
    "BWWWWWWB    ",  //
    "BWWWWWWWB   ",  //
    "BWWWWWWWWB  ",  //
    "BWWWWWWWWWB ",  //
    "BWWWWWWBBBBB",  //
    "BWWWBWWB    ",  //
    "BWWBBWWB    ",  //
    "BWB  BWWB   ",  //
    "BB   BWWB   ",  //
    "B     BWWB  ",  //
    "      BWWB  ",  //
    "       BB   ",  //
};

Pixel TextColour(int attribute_colour) {
  const uint8_t* rgb = kTextDac[attribute_colour & 0x0F];
  return MakePixel(ScaleDacLevel(rgb[0]), ScaleDacLevel(rgb[1]), ScaleDacLevel(rgb[2]));
}

FrameOptions BlinkPhasesAt(int64_t elapsed_ms) {
  // One VGA frame at 70 Hz is 1000/70 ms; work in 1/70 s units to stay exact.
  const int64_t ms = elapsed_ms < 0 ? 0 : elapsed_ms;
  const int64_t frames = ms / 1000 * 70 + ms % 1000 * 70 / 1000;  // no overflow for any ms
  FrameOptions options;
  options.cursor_on = (frames / 8) % 2 == 0;
  options.blink_on = (frames / 16) % 2 == 0;
  return options;
}

int64_t NextBlinkPhaseMs(int64_t elapsed_ms) {
  const int64_t ms = elapsed_ms < 0 ? 0 : elapsed_ms;
  const int64_t frames = ms / 1000 * 70 + ms % 1000 * 70 / 1000;
  const int64_t next = (frames / 8 + 1) * 8;  // the cursor's phase turns every 8 frames
  // The first millisecond whose frame count reaches `next`: ceil(next * 1000 / 70).
  return next / 70 * 1000 + (next % 70 * 1000 + 69) / 70;
}

void RenderTextCell(const PcMemory& pc, const FrameOptions& options, Frame& frame, int row,
                    int col) {
  if (frame.pixels.size() != static_cast<size_t>(kFrameWidth * kFrameHeight) || row < 0 ||
      row >= platform::kTextRows || col < 0 || col >= platform::kTextColumns) {
    return;
  }
  const uint16_t cell = pc.video.text_cells[row * platform::kTextColumns + col];
  Pixel fg = 0;
  Pixel bg = 0;
  CellColours(cell, options.blink_on, fg, bg);
  DrawCell(frame, row, col, static_cast<uint8_t>(cell), fg, bg);
  if (pc.video.cursor_row == row && pc.video.cursor_col == col) DrawCursor(pc, options, frame);
  if (!PointerShown(pc, options)) return;
  const int x = pc.mouse.x.load(std::memory_order_relaxed);
  const int y = pc.mouse.y.load(std::memory_order_relaxed);
  int pointer_row = 0;
  int pointer_col = 0;
  TextPointerCell(x, y, pointer_row, pointer_col);
  if (pointer_row == row && pointer_col == col) DrawTextPointer(pc, options, frame, x, y);
}

void RenderFrame(const PcMemory& pc, const FrameOptions& options, Frame& frame) {
  if (frame.pixels.size() != static_cast<size_t>(kFrameWidth * kFrameHeight)) {
    frame.pixels.assign(static_cast<size_t>(kFrameWidth * kFrameHeight), 0);
  }
  const bool text = pc.video.mode.load(std::memory_order_relaxed) ==
                    static_cast<uint8_t>(platform::VideoMode::kText);
  if (text) {
    RenderText(pc, options, frame);
  } else {
    RenderGraphics(pc, frame);
  }
  if (!PointerShown(pc, options)) return;
  const int x = pc.mouse.x.load(std::memory_order_relaxed);
  const int y = pc.mouse.y.load(std::memory_order_relaxed);
  if (text) {
    DrawTextPointer(pc, options, frame, x, y);
  } else {
    DrawArrow(frame, x, y);
  }
}

}  // namespace pc
