// make_pictures: draws the installation's pictures as indexed PNG files in the program palette:
// the banners TITLE1 and TITLE2 (640 x 40), the calendar digits number0 to number9 (32 x 44), and
// the desktop icon lnrpc (64 x 64), drawn from the top banner's art.
//
//   make_pictures OUTPUT_DIR
//
// The build turns them into picture files with vgaconv.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "launchr/graphics/program_palette.h"
#include "platform/bios/rom_font.h"
#include "tools/picture_convert.h"
#include "tools/png_image.h"

namespace {

// Attributes of the program palette.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kGrey5 = 5;
constexpr uint8_t kPage = 6;  // the calendar page's face
constexpr uint8_t kWhite = 7;
constexpr uint8_t kDarkBlue = 8;
constexpr uint8_t kLightBlue = 9;
constexpr uint8_t kLightCyan = 11;
constexpr uint8_t kDarkRed = 15;

struct Canvas {
  int width{0};
  int height{0};
  std::vector<uint8_t> pixels;

  Canvas(int w, int h, uint8_t colour)
      : width(w), height(h), pixels(static_cast<size_t>(w * h), colour) {}
  void Set(int x, int y, uint8_t colour) {
    if (x >= 0 && x < width && y >= 0 && y < height)
      pixels[static_cast<size_t>(y * width + x)] = colour;
  }
  uint8_t Get(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// 4 x 4 ordered dither threshold (0 to 15).
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

using Bits = std::vector<std::vector<bool>>;  // rows of pixels

// A bitmap doubled in both directions with edge smoothing (EPX).
Bits DoubleSmooth(const Bits& small) {
  const int h = static_cast<int>(small.size());
  const int w = h > 0 ? static_cast<int>(small[0].size()) : 0;
  const auto bit = [&](int x, int y) {
    return x >= 0 && x < w && y >= 0 && y < h &&
           small[static_cast<size_t>(y)][static_cast<size_t>(x)];
  };
  Bits big(static_cast<size_t>(2 * h), std::vector<bool>(static_cast<size_t>(2 * w), false));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool p = bit(x, y), a = bit(x, y - 1), b = bit(x + 1, y), cc = bit(x - 1, y),
                 d = bit(x, y + 1);
      bool e1 = p, e2 = p, e3 = p, e4 = p;
      if (cc == a && cc != d && a != b) e1 = a;
      if (a == b && a != cc && b != d) e2 = b;
      if (d == cc && d != b && cc != a) e3 = cc;
      if (b == d && b != a && d != cc) e4 = d;
      big[static_cast<size_t>(2 * y)][static_cast<size_t>(2 * x)] = e1;
      big[static_cast<size_t>(2 * y)][static_cast<size_t>(2 * x + 1)] = e2;
      big[static_cast<size_t>(2 * y + 1)][static_cast<size_t>(2 * x)] = e3;
      big[static_cast<size_t>(2 * y + 1)][static_cast<size_t>(2 * x + 1)] = e4;
    }
  return big;
}

// A glyph of the ROM font doubled in both directions with edge smoothing, as 16 x 32 bits.
Bits BigGlyph(uint8_t c) {
  Bits glyph(16, std::vector<bool>(8, false));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      glyph[static_cast<size_t>(y)][static_cast<size_t>(x)] =
          (platform::kRomFont8x16[c][y] >> (7 - x) & 1) != 0;
  return DoubleSmooth(glyph);
}

// Large lettering: a black shadow, then the letters white above and light cyan below.
void BigText(Canvas& canvas, const std::string& text, int x, int y) {
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < text.size(); ++i) {
      const auto big = BigGlyph(static_cast<uint8_t>(text[i]));
      for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 16; ++c) {
          if (!big[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
          const int px = x + static_cast<int>(i) * 17 + c;
          if (pass == 0) {
            canvas.Set(px + 2, y + r + 2, kBlack);
          } else {
            canvas.Set(px, y + r,
                       r < 15   ? kWhite
                       : r < 18 ? (c % 2 ? kWhite : kLightCyan)
                                : kLightCyan);
          }
        }
    }
}

// The banners' ground: dark blue, dithered into black towards the outer edge.
void BannerGround(Canvas& canvas, bool dark_at_top) {
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const int depth = dark_at_top ? y : canvas.height - 1 - y;  // 0 at the outer edge
      const int level = std::min(16, depth * 16 / 22);            // share of blue, 0 to 16
      canvas.Set(x, y, level > kBayer[y % 4][x % 4] ? kDarkBlue : kBlack);
    }
}

// Streaks that run towards the title, as if it were taking off.
void Streaks(Canvas& canvas, int from_x, int to_x, int direction) {
  const int rows[] = {9, 14, 19, 24, 29};
  const int lengths[] = {120, 190, 240, 170, 100};
  for (int k = 0; k < 5; ++k) {
    const int y = rows[k];
    for (int i = 0; i < lengths[k]; ++i) {
      const int x = to_x - direction * i;
      if ((direction > 0 && x < from_x) || (direction < 0 && x > from_x)) break;
      const uint8_t colour =
          i < lengths[k] / 3 ? kLightCyan : (i < lengths[k] * 2 / 3 ? kLightBlue : kDarkBlue);
      if (i >= lengths[k] * 2 / 3 && (x + y) % 2 != 0) continue;  // thinning out
      canvas.Set(x, y, colour);
    }
  }
}

Canvas TopBanner() {
  Canvas c(640, 40, kBlack);
  BannerGround(c, true);
  const std::string title = "LAUNCHR";
  const int width = static_cast<int>(title.size()) * 17 - 1;
  const int x = (640 - width) / 2;
  Streaks(c, 8, x - 14, 1);
  Streaks(c, 631, x + width + 14, -1);
  BigText(c, title, x, 3);
  for (int px = 0; px < 640; ++px) {
    c.Set(px, 37, kLightBlue);
    c.Set(px, 38, kLightCyan);
    c.Set(px, 39, kBlack);
  }
  return c;
}

// The bottom banner stays under every screen the main menu opens, where Enter and F10 mean other
// things, so it promises no keys: the ground and the lines that close it at the top.
Canvas BottomBanner() {
  Canvas c(640, 40, kBlack);
  BannerGround(c, false);
  for (int px = 0; px < 640; ++px) {
    c.Set(px, 0, kBlack);
    c.Set(px, 1, kLightCyan);
    c.Set(px, 2, kLightBlue);
  }
  return c;
}

// The desktop icon: the banner's ground and streaks behind its lettering's "L", four times the
// font's size, in the banner's colours, over the banner's closing lines.
Canvas Icon() {
  constexpr int kSize = 64;
  Canvas c(kSize, kSize, kBlack);
  BannerGround(c, true);
  const Bits letter = DoubleSmooth(BigGlyph('L'));  // 32 x 64, ink in rows 8 to 55
  const int left = 18;
  const int top = -2;
  const int rows[] = {14, 22, 30, 38};
  const int lengths[] = {16, 24, 20, 12};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < lengths[k]; ++i) {
      const int x = left + 6 - i;
      const uint8_t colour =
          i < lengths[k] / 3 ? kLightCyan : (i < lengths[k] * 2 / 3 ? kLightBlue : kDarkBlue);
      if (i >= lengths[k] * 2 / 3 && (x + rows[k]) % 2 != 0) continue;  // thinning out
      c.Set(x, rows[k], colour);
    }
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < 64; ++r)
      for (int col = 0; col < 32; ++col) {
        if (!letter[static_cast<size_t>(r)][static_cast<size_t>(col)]) continue;
        if (pass == 0) {
          c.Set(left + col + 3, top + r + 3, kBlack);
        } else {
          c.Set(left + col, top + r,
                r < 30   ? kWhite
                : r < 36 ? (col % 2 ? kWhite : kLightCyan)
                         : kLightCyan);
        }
      }
  for (int px = 0; px < kSize; ++px) {
    c.Set(px, kSize - 5, kLightBlue);
    c.Set(px, kSize - 4, kLightCyan);
    c.Set(px, kSize - 3, kBlack);
  }
  return c;
}

// ---- digits: strokes of round pens along lines, arcs and curves
// ----------------------------------

struct Point {
  double x{0};
  double y{0};
};
using Path = std::vector<Point>;

Path Line(Point a, Point b) {
  return {a, b};
}

// Arc of the circle or ellipse centred on c, from angle a0 to a1 in degrees (0 = right, 90 =
// down, as on the screen).
Path Arc(Point c, double rx, double ry, double a0, double a1) {
  Path p;
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const double a = (a0 + (a1 - a0) * i / steps) * 3.14159265358979 / 180.0;
    p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return p;
}

Path Curve(Point a, Point control, Point b) {
  Path p;
  for (int i = 0; i <= 32; ++i) {
    const double t = i / 32.0;
    p.push_back({(1 - t) * (1 - t) * a.x + 2 * (1 - t) * t * control.x + t * t * b.x,
                 (1 - t) * (1 - t) * a.y + 2 * (1 - t) * t * control.y + t * t * b.y});
  }
  return p;
}

std::vector<Path> DigitStrokes(int d) {
  switch (d) {
    case 0:
      return {Arc({12, 20}, 8.5, 16.5, 0, 360)};
    case 1:
      return {Line({13, 3.5}, {13, 36.5}), Line({13, 3.5}, {6.5, 9.5}),
              Line({6, 36.5}, {20, 36.5})};
    case 2:
      return {Arc({12, 11.5}, 8.5, 8, 190, 370), Curve({20.5, 11.5}, {20, 20}, {3.5, 36.5}),
              Line({3.5, 36.5}, {21, 36.5})};
    case 3:
      return {Arc({12, 11}, 8, 7.5, -160, 90), Arc({12, 27.5}, 9, 9, -90, 160)};
    case 4:
      return {Line({16, 3.5}, {2.5, 27}), Line({2.5, 27}, {22, 27}), Line({16, 12}, {16, 36.5})};
    case 5:
      return {Line({20, 3.5}, {5.5, 3.5}), Line({5.5, 3.5}, {4.5, 17.5}),
              Arc({12, 26.5}, 9.5, 10, -140, 155)};
    case 6:
      return {Arc({12, 27.5}, 9, 9, 0, 360), Curve({19, 4}, {4, 8}, {3, 27.5})};
    case 7:
      return {Line({3, 3.5}, {21, 3.5}), Line({21, 3.5}, {9, 36.5})};
    case 8:
      return {Arc({12, 11}, 7.5, 7.5, 0, 360), Arc({12, 28}, 9, 8.5, 0, 360)};
    default:
      return {Arc({12, 12.5}, 9, 9, 0, 360), Curve({21, 12.5}, {20, 32}, {5, 36})};
  }
}

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Whether the pixel at (x, y) of the digit's box is inked: more than half of it lies within the
// pen's radius of a stroke (4 x 4 samples).
bool Inked(const std::vector<Path>& strokes, int x, int y, double pen) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const Point p{x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0};
      bool hit = false;
      for (const Path& path : strokes)
        for (size_t i = 0; i + 1 < path.size() && !hit; ++i)
          hit = DistanceToSegment(p, path[i], path[i + 1]) <= pen;
      inside += hit;
    }
  return inside > 8;
}

// A calendar digit: dark red on the page's grey, with a soft grey shadow; 32 x 44 pixels.
Canvas Digit(int d) {
  Canvas c(32, 44, kPage);
  const std::vector<Path> strokes = DigitStrokes(d);
  constexpr int kLeft = 4;  // the digit's box of 24 x 40 sits 4 pixels in and 2 down
  constexpr int kTop = 2;
  std::vector<bool> ink(32 * 44, false);
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 32; ++x)
      ink[static_cast<size_t>(y * 32 + x)] = Inked(strokes, x - kLeft, y - kTop, 3.1);
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 32; ++x) {
      if (ink[static_cast<size_t>(y * 32 + x)]) {
        c.Set(x, y, kDarkRed);
      } else if (x > 0 && y > 0 && ink[static_cast<size_t>((y - 1) * 32 + x - 1)]) {
        c.Set(x, y, kGrey5);
      } else if (x > 1 && y > 1 && ink[static_cast<size_t>((y - 2) * 32 + x - 2)] &&
                 (x + y) % 2 == 0) {
        c.Set(x, y, kGrey5);
      }
    }
  return c;
}

bool Save(const Canvas& canvas, const std::string& path) {
  uint8_t palette[16][3] = {};
  for (int a = 0; a < 16; ++a)
    for (int k = 0; k < 3; ++k) palette[a][k] = tools::Level8(launchr::kProgramPalette[a][k]);
  std::string error;
  if (!tools::WriteIndexedPng(path, canvas.width, canvas.height, canvas.pixels, palette, 16,
                              error)) {
    std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Save(TopBanner(), dir + "/TITLE1.png") && Save(BottomBanner(), dir + "/TITLE2.png") &&
            Save(Icon(), dir + "/lnrpc.png");
  for (int d = 0; d < 10 && ok; ++d)
    ok = Save(Digit(d), dir + "/number" + std::to_string(d) + ".png");
  return ok ? 0 : 1;
}
