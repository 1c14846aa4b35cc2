/*
 * Turns drawing requests in pixels, text cells or byte columns into calls on the raster, glyph and
 * picture-file routines, then marks the video as changed so the result gets shown. Text flows from
 * the cursor and colour records through PrintText into DrawText, which advances nothing itself.
 * Region copies, scrolling and picture transfer share WorkBuffer, so a region held there lasts
 * only until the next scroll or copy into it. Those operations also blacken pixel (0, 0) before
 * doing their own work.
 */
#include "launchr/graphics/primitives.h"

#include <cmath>
#include <cstdlib>

#include "launchr/graphics/glyphs.h"
#include "launchr/graphics/picture_file.h"
#include "launchr/graphics/raster.h"
#include "launchr/graphics/text_cells.h"
#include "platform/bios/speaker.h"
#include "platform/bios/vga.h"

namespace launchr {

TextCursorRecord TextCursor;
TextColoursRecord TextColours;
// The length matters as much as the contents: picture transfer takes it as the limit on each
// plane's packets, so code that shrinks this string makes larger pictures fail.
std::string WorkBuffer(kWorkBufferBytes, '\0');
std::string CursorBuffer(kCursorBufferBytes, ' ');

namespace {

// The raster routines behind regions, pictures and glyphs first plot the pixel (0, 0) in colour 0,
// as a line of no length, exactly as the program always has.
void PlotOrigin() {
  SetPixel(0, 0, 0);
}

void StraightLine(int x1, int y1, int x2, int y2, int colour) {
  if (y1 == y2 || x1 == x2) {
    FillRectangle(x1, y1, x2, y2, colour);
    return;
  }
  // Bresenham, from the first point to the second.
  const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t dy = -std::llabs(static_cast<int64_t>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // dy is kept negative, so one error term serves both axes and all directions. From (0, 0) to (4,
  // 2), dx = 4, dy = -2 and error starts at 2; the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4,
  // 2).
  int64_t error = dx + dy;
  int64_t x = x1;
  int64_t y = y1;
  for (;;) {
    SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    if (x == x2 && y == y2) break;
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

std::string_view TrimTrailing(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string PictureName(std::string_view path, std::string_view name) {
  std::string full(TrimTrailing(path));
  full += name;
  return full;
}

// Largest d >= 0 with d * d <= v (v >= 0).
int64_t IntSqrt(int64_t v) {
  // The double root can be off by one or more for large v, since a double holds 53 bits exactly;
  // the two loops correct it in either direction.
  int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (d * d > v) --d;
  while ((d + 1) * (d + 1) <= v) ++d;
  return d;
}

}  // namespace

void ResetDrawingState() {
  TextCursor = TextCursorRecord{};
  TextColours = TextColoursRecord{};
  WorkBuffer.assign(kWorkBufferBytes, '\0');
  CursorBuffer.assign(kCursorBufferBytes, ' ');
}

void DrawLine(int x1, int y1, int x2, int y2, int colour, std::string_view mode) {
  const bool box = mode.size() == 1 && (mode[0] == 'B' || mode[0] == 'b');
  const bool filled =
      mode.size() == 2 && (mode[0] == 'B' || mode[0] == 'b') && (mode[1] == 'F' || mode[1] == 'f');
  if (filled) {
    FillRectangle(x1, y1, x2, y2, colour);
  } else if (box) {
    FillRectangle(x1, y1, x2, y1, colour);
    FillRectangle(x1, y2, x2, y2, colour);
    FillRectangle(x1, y1, x1, y2, colour);
    FillRectangle(x2, y1, x2, y2, colour);
  } else {
    StraightLine(x1, y1, x2, y2, colour);
  }
  platform::MarkVideoChanged();
}

void DrawCircle(int x, int y, int radius, int colour) {
  if (radius < 0) return;
  // Row dy holds the pixels with (2r - 1)^2 <= 4 (dx^2 + dy^2) < (2r + 1)^2.
  const int64_t r = radius;
  const int64_t outer = (2 * r + 1) * (2 * r + 1);
  const int64_t inner = r == 0 ? 0 : (2 * r - 1) * (2 * r - 1);
  // Clipping the rows first keeps a huge circle to at most one pass per screen row.
  const int64_t dy_first = std::max<int64_t>(-r, -static_cast<int64_t>(y));
  const int64_t dy_last =
      std::min<int64_t>(r, platform::kScreenHeight - 1 - static_cast<int64_t>(y));
  for (int64_t dy = dy_first; dy <= dy_last; ++dy) {
    const int64_t a = outer - 4 * dy * dy;  // 4 dx^2 < a
    if (a <= 0) continue;
    const int64_t dx_max = IntSqrt((a - 1) / 4);
    const int64_t b = inner - 4 * dy * dy;  // 4 dx^2 >= b
    // Smallest dx with 4 dx^2 >= b, found as the root of one less than b / 4 rounded up, plus one.
    // For radius 3 and dy = 2, a = 33 gives dx_max = 2 and b = 9 gives dx_min = 2, so one pixel is
    // drawn on each side.
    int64_t dx_min = b <= 0 ? 0 : IntSqrt((b + 3) / 4 - 1) + 1;
    // Row dy = 0 would otherwise start at dx = 1 and leave the centre pixel bare.
    if (radius == 1) dx_min = 0;
    if (dx_min > dx_max) continue;
    const int64_t row = y + dy;
    const auto span = [&](int64_t from, int64_t to) {
      // Ends are cut to one pixel beyond either edge, so they fit an int; a span wholly outside
      // comes out with lo > hi and is dropped.
      const int64_t lo = std::max<int64_t>(from, -1);
      const int64_t hi = std::min<int64_t>(to, platform::kScreenWidth);
      if (lo <= hi)
        FillRectangle(static_cast<int>(lo), static_cast<int>(row), static_cast<int>(hi),
                      static_cast<int>(row), colour);
    };
    if (dx_min == 0) {
      span(x - dx_max, x + dx_max);
    } else {
      span(x - dx_max, x - dx_min);
      span(x + dx_min, x + dx_max);
    }
  }
  platform::MarkVideoChanged();
}

void PlotPoint(int x, int y, int colour) {
  SetPixel(x, y, colour);
  platform::MarkVideoChanged();
}

void PlaySound(int frequency_hz, float duration_ticks) {
  // 18.2 ticks make 1000 ms, 9.1 ticks 500 ms.
  const double ms = std::round(static_cast<double>(duration_ticks) * 1000.0 / 18.2);
  // A negative or absurd duration is no tone and a day at most.
  const double clamped = std::isfinite(ms) ? std::min(std::max(ms, 0.0), 86400000.0) : 0.0;
  const uint32_t frequency = frequency_hz > 0 ? static_cast<uint32_t>(frequency_hz) : 0;
  platform::SpeakerTone(frequency, static_cast<uint32_t>(clamped));
}

void DrawText(std::string_view text, int x, int y, int fg, int bg) {
  // Blanks count here, so a text of spaces erases its cells although no glyphs follow. Three
  // characters at x = 16 fill x 16 to 39.
  if (bg != Transparent && !text.empty()) {
    const int64_t right = static_cast<int64_t>(x) + 8 * static_cast<int64_t>(text.size()) - 1;
    FillRectangle(x, y, static_cast<int>(std::min<int64_t>(right, 1 << 20)), y + 15, bg);
  }
  if (!TrimTrailing(text).empty()) {
    PlotOrigin();
    DrawGlyphs(text, x, y, fg);
  }
  platform::MarkVideoChanged();
}

void SetTextCursor(int row, int column) {
  TextCursor.row = static_cast<int16_t>(row);
  TextCursor.column = static_cast<int16_t>(column);
}

void SetTextColour(int fg, int bg) {
  TextColours.foreground = static_cast<int16_t>(fg);
  TextColours.background = static_cast<int16_t>(bg);
}

void PrintText(std::string_view text) {
  DrawText(text, CellX(TextCursor.column), CellY(TextCursor.row), TextColours.foreground,
           TextColours.background);
  TextCursor.column = static_cast<int16_t>(TextCursor.column + static_cast<int>(text.size()));
}

bool GetRegion(int x1, int y1, int x2, int y2, std::string& buffer) {
  // Plotted before the copy, so a region that includes pixel (0, 0) captures it in colour 0.
  PlotOrigin();
  const bool ok = CopyRegionOut(x1, y1, x2, y2, buffer);
  platform::MarkVideoChanged();
  return ok;
}

bool PutRegion(int x, int y, const std::string& buffer) {
  PlotOrigin();
  const bool ok = CopyRegionIn(x, y, buffer);
  platform::MarkVideoChanged();
  return ok;
}

bool LoadPicture(std::string_view path, std::string_view name, int x, int y) {
  PlotOrigin();
  const bool ok = ReadPictureFile(PictureName(path, name), x, y, WorkBuffer);
  platform::MarkVideoChanged();
  return ok;
}

bool SavePicture(std::string_view path, std::string_view name, int x1, int y1, int x2, int y2) {
  PlotOrigin();
  platform::MarkVideoChanged();
  // The planes are encoded straight from the screen; WorkBuffer lends only its length, and its
  // contents stay as they were.
  return WritePictureFile(PictureName(path, name), x1, y1, x2, y2, WorkBuffer);
}

void ScrollRegion(int x1, int row1, int x2, int row2, int axis, int amount) {
  if (axis != 2 || amount == 0) return;
  const int top = CellY(row1);
  // Last pixel row of text row row2: its cell top plus 15, so row 25 ends at 439.
  const int bottom = row2 * 16 + 39;
  const int w = x2 - x1 + 1;
  if (w <= 0 || top > bottom) return;
  // A chunk of r rows is limited when its planes, 4 * r * w bytes, exceed 32000.
  constexpr int64_t kChunkLimit = 32000;
  const int64_t limit_rows = kChunkLimit / w / 4;
  // Above 8000 byte columns a chunk would have zero rows and the loops below would never advance.
  if (limit_rows == 0) return;  // not even one row fits
  const auto too_big = [&](int64_t a, int64_t b) { return 4 * (b - a + 1) * w > kChunkLimit; };
  // Moving up, chunks run from the top, so each lands on rows already copied or above the block.
  // With 80 columns a chunk is 100 rows: text rows 1 to 25 go as 40 to 139, 140 to 239, and so on
  // to 439.
  if (amount < 0) {
    int64_t a = top;
    for (;;) {
      int64_t b = bottom;
      if (too_big(a, b)) b = a + limit_rows - 1;
      GetRegion(x1, static_cast<int>(a), x2, static_cast<int>(b), WorkBuffer);
      PutRegion(x1, static_cast<int>(a + 16 * static_cast<int64_t>(amount)), WorkBuffer);
      if (b == bottom) break;
      a = b + 1;
    }
  } else {
    // Moving down mirrors this from the bottom, 340 to 439 first, and the last chunk takes
    // whatever rows remain at the top.
    int64_t b = bottom;
    for (;;) {
      int64_t a = top;
      if (too_big(a, b)) a = b - limit_rows + 1;
      GetRegion(x1, static_cast<int>(a), x2, static_cast<int>(b), WorkBuffer);
      PutRegion(x1, static_cast<int>(a + 16 * static_cast<int64_t>(amount)), WorkBuffer);
      if (a == top) break;
      b = a - 1;
    }
  }
}

}  // namespace launchr
