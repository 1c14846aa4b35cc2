#include "pc/screen_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/rom_font.h"

namespace pc {
namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;
constexpr int kGlyphRows = 16;

using GlyphBits = std::array<uint8_t, kGlyphRows>;

struct GlyphBitsHash {
  size_t operator()(const GlyphBits& g) const {
    uint64_t a = 0;
    uint64_t b = 0;
    std::memcpy(&a, g.data(), 8);
    std::memcpy(&b, g.data() + 8, 8);
    return static_cast<size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull));
  }
};

// A glyph whose set pixels all lie in one row or in one column is a stroke ("-", "_", "|", box
// lines): it matches every straight line drawn on the screen.
bool IsStroke(const GlyphBits& g) {
  int rows = 0;
  uint8_t columns = 0;
  for (uint8_t r : g) {
    if (r != 0) ++rows;
    columns |= r;
  }
  const bool one_column = columns != 0 && (columns & (columns - 1)) == 0;
  return rows <= 1 || one_column;
}

// The font's usable glyphs by their bit pattern. Where two characters share a pattern the lower
// code wins.
struct GlyphIndex {
  std::unordered_map<GlyphBits, uint8_t, GlyphBitsHash> by_bits;
  std::array<bool, 256> stroke{};
  // Rows 5 and 9 of every glyph as a 16-bit key: a cell whose key is not here needs no look-up.
  std::vector<uint8_t> has_key = std::vector<uint8_t>(65536, 0);
  static uint16_t Key(const GlyphBits& g) { return static_cast<uint16_t>(g[5] << 8 | g[9]); }
  GlyphIndex() {
    for (int c = 255; c >= 1; --c) {
      GlyphBits bits{};
      std::memcpy(bits.data(), platform::kRomFont8x16[c], kGlyphRows);
      bool blank = true;
      bool solid = true;
      for (uint8_t r : bits) {
        if (r != 0) blank = false;
        if (r != 0xFF) solid = false;
      }
      if (blank || solid) continue;
      stroke[c] = IsStroke(bits);
      // Box-drawing and block characters are pictures, not text.
      if (c >= 0xB0 && c <= 0xDF) continue;
      by_bits[bits] = static_cast<uint8_t>(c);
      has_key[Key(bits)] = 1;
    }
  }
};

const GlyphIndex& Glyphs() {
  static const GlyphIndex index;
  return index;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::vector<std::string> TextModeLines(const platform::PcMemory& pc) {
  std::vector<std::string> lines;
  for (int row = 0; row < platform::kTextRows; ++row) {
    std::string line(platform::kTextColumns, ' ');
    for (int col = 0; col < platform::kTextColumns; ++col) {
      const uint8_t ch =
          static_cast<uint8_t>(pc.video.text_cells[row * platform::kTextColumns + col] & 0xFF);
      line[col] = ch == 0 ? ' ' : static_cast<char>(ch);
    }
    lines.push_back(TrimRight(line));
  }
  return lines;
}

// The glyphs whose cells start on pixel rows `top_begin` to `top_end` - 1, in reading order,
// appended to `hits`. Only the rows those cells cover are looked at.
void FindGlyphsInRows(const platform::PcMemory& pc, int top_begin, int top_end,
                      std::vector<GlyphHit>& hits) {
  top_begin = std::max(top_begin, 0);
  top_end = std::min(top_end, kH - kGlyphRows + 1);
  if (top_begin >= top_end) return;
  const int row_begin = top_begin;
  const int rows = top_end - 1 + kGlyphRows - row_begin;
  const auto& planes = pc.video.planes;
  // same[c]: for colour c, one bit per pixel set where the pixel has that colour, in the planes'
  // layout (a spare byte ends each row), so that the 8 pixels of a cell row at any x compare
  // with a glyph row in a couple of shifts.
  constexpr int kRowBytes = platform::kPlaneBytesPerRow + 1;
  thread_local std::vector<uint8_t> same;
  same.assign(static_cast<size_t>(16) * rows * kRowBytes, 0);
  // Eight bytes at a time: the masks are byte-wise, so the words' byte order does not matter.
  static_assert(platform::kPlaneBytesPerRow % 8 == 0);
  for (int y = 0; y < rows; ++y) {
    const int at0 = (row_begin + y) * platform::kPlaneBytesPerRow;
    for (int b = 0; b < platform::kPlaneBytesPerRow; b += 8) {
      uint64_t p[4];
      for (int i = 0; i < 4; ++i) std::memcpy(&p[i], &planes[i][at0 + b], 8);
      for (int c = 0; c < 16; ++c) {
        const uint64_t bits = (c & 1 ? p[0] : ~p[0]) & (c & 2 ? p[1] : ~p[1]) &
                              (c & 4 ? p[2] : ~p[2]) & (c & 8 ? p[3] : ~p[3]);
        std::memcpy(&same[(static_cast<size_t>(c) * rows + y) * kRowBytes + b], &bits, 8);
      }
    }
  }
  // edges: one bit per pixel set where the pixel differs in colour from its right or its lower
  // neighbour, in the same layout; band[top] ORs the edges of the 16 rows from `top`. A cell whose
  // band bits are all clear holds one colour and is no glyph, which rules out most of a screen
  // at the cost of a couple of shifts per cell.
  thread_local std::vector<uint8_t> edges;
  thread_local std::vector<uint8_t> band;
  edges.assign(static_cast<size_t>(rows) * kRowBytes, 0);
  for (int y = 0; y < rows; ++y) {
    const int at = (row_begin + y) * platform::kPlaneBytesPerRow;
    const bool last = row_begin + y + 1 >= kH;
    uint8_t* out = &edges[static_cast<size_t>(y) * kRowBytes];
    for (int p = 0; p < 4; ++p) {
      const uint8_t* row = &planes[p][at];
      for (int b = 0; b < platform::kPlaneBytesPerRow; ++b) {
        const uint8_t next = b + 1 < platform::kPlaneBytesPerRow ? row[b + 1] : row[b];
        const uint8_t right = static_cast<uint8_t>(row[b] << 1 | next >> 7);
        const uint8_t below = last ? row[b] : row[b + platform::kPlaneBytesPerRow];
        out[b] |= static_cast<uint8_t>((row[b] ^ right) | (row[b] ^ below));
      }
    }
  }
  const int tops = top_end - top_begin;
  band.assign(static_cast<size_t>(tops) * kRowBytes, 0);
  for (int t = 0; t < tops; ++t) {
    uint8_t* out = &band[static_cast<size_t>(t) * kRowBytes];
    for (int r = 0; r < kGlyphRows; ++r) {
      const uint8_t* in = &edges[static_cast<size_t>(t + r) * kRowBytes];
      for (int b = 0; b < kRowBytes; ++b) out[b] |= in[b];
    }
  }

  auto cell_row = [&](int colour, int y, int x) {
    const uint8_t* row = &same[(static_cast<size_t>(colour) * rows + (y - row_begin)) * kRowBytes];
    const int b = x >> 3;
    const int shift = x & 7;
    return static_cast<uint8_t>(((row[b] << 8 | row[b + 1]) << shift) >> 8);
  };
  auto colour_at = [&](int x, int y) {
    const int at = y * platform::kPlaneBytesPerRow + x / 8;
    const int s = 7 - x % 8;
    return ((planes[0][at] >> s) & 1) | (((planes[1][at] >> s) & 1) << 1) |
           (((planes[2][at] >> s) & 1) << 2) | (((planes[3][at] >> s) & 1) << 3);
  };

  const GlyphIndex& glyphs = Glyphs();
  const auto& index = glyphs.by_bits;
  for (int y = top_begin; y < top_end; ++y) {
    const uint8_t* edge = &band[static_cast<size_t>(y - top_begin) * kRowBytes];
    for (int x = 0; x + 8 <= kW; ++x) {
      const int eb = x >> 3;
      if ((x & 7) == 0 && edge[eb] == 0 && edge[eb + 1] == 0) {
        x += 7;  // this cell and the seven after it hold one colour each
        continue;
      }
      if (static_cast<uint8_t>(((edge[eb] << 8 | edge[eb + 1]) << (x & 7)) >> 8) == 0) continue;
      // The cell must hold exactly two colours: a (its top-left pixel's) and one other, b. Two
      // of its rows first tell whether any glyph (in either colour) could be there at all.
      const int a = colour_at(x, y);
      const uint16_t key =
          static_cast<uint16_t>(cell_row(a, y + 5, x) << 8 | cell_row(a, y + 9, x));
      if (!glyphs.has_key[key] && !glyphs.has_key[static_cast<uint16_t>(~key)]) continue;
      int b = -1;
      GlyphBits mask_a{};
      bool two = true;
      for (int r = 0; r < kGlyphRows && two; ++r) {
        const uint8_t m = cell_row(a, y + r, x);
        mask_a[r] = m;
        if (m == 0xFF) continue;
        if (b < 0) {
          int i = 0;
          while (m & (0x80 >> i)) ++i;
          b = colour_at(x + i, y + r);
        }
        two = cell_row(b, y + r, x) == static_cast<uint8_t>(~m);
      }
      if (!two || b < 0) continue;  // more colours, or a cell of one colour
      GlyphBits mask_b{};
      for (int r = 0; r < kGlyphRows; ++r) mask_b[r] = static_cast<uint8_t>(~mask_a[r]);
      // Either colour may be the ink; a glyph whose inverse is also a glyph takes the lower code.
      const bool maybe_a = glyphs.has_key[GlyphIndex::Key(mask_a)];
      const bool maybe_b = glyphs.has_key[GlyphIndex::Key(mask_b)];
      if (!maybe_a && !maybe_b) continue;
      auto found_a = maybe_a ? index.find(mask_a) : index.end();
      auto found_b = maybe_b ? index.find(mask_b) : index.end();
      int ch = -1;
      if (found_a != index.end()) ch = found_a->second;
      if (found_b != index.end() && (ch < 0 || found_b->second < ch)) ch = found_b->second;
      if (ch < 0) continue;
      hits.push_back(GlyphHit{x, y, static_cast<uint8_t>(ch), glyphs.stroke[ch]});
    }
  }
}

// Glyph hits in reading order as lines of text.
std::vector<std::string> LinesFromGlyphs(const std::vector<GlyphHit>& hits) {
  // Runs: glyphs on one pixel row, each 8 pixels right of the one before. Hits come in reading
  // order, so a run grows at its right end only.
  struct Run {
    int x{0};
    int y{0};
    std::string text;
    bool all_strokes{true};
  };
  std::vector<Run> all_runs;
  std::unordered_map<int64_t, size_t> run_ending_at;  // (y, x after the run) -> run
  for (const GlyphHit& h : hits) {
    const int64_t key = static_cast<int64_t>(h.y) * 1024 + h.x;
    auto open = run_ending_at.find(key);
    size_t r = 0;
    if (open != run_ending_at.end()) {
      r = open->second;
      run_ending_at.erase(open);
      all_runs[r].text += static_cast<char>(h.character);
    } else {
      r = all_runs.size();
      all_runs.push_back(Run{h.x, h.y, std::string(1, static_cast<char>(h.character))});
    }
    all_runs[r].all_strokes = all_runs[r].all_strokes && h.stroke;
    run_ending_at[key + 8] = r;
  }
  // Runs of strokes alone are lines drawn on the screen, not text.
  std::vector<Run> runs;
  for (Run& run : all_runs) {
    if (!run.all_strokes) runs.push_back(std::move(run));
  }
  // Cells of real text never overlap. A small glyph seen again a few rows off (the dot of "."
  // with the paper below it is also a "∙") makes a run that overlaps the real one: the longer
  // run stays, and between equals the first in reading order.
  std::vector<bool> dropped(runs.size(), false);
  for (size_t a = 0; a < runs.size(); ++a) {
    for (size_t b = a + 1; b < runs.size() && runs[b].y - runs[a].y < kGlyphRows; ++b) {
      if (dropped[a] || dropped[b]) continue;
      const int a_end = runs[a].x + static_cast<int>(runs[a].text.size()) * 8;
      const int b_end = runs[b].x + static_cast<int>(runs[b].text.size()) * 8;
      if (runs[b].x >= a_end || runs[a].x >= b_end) continue;
      if (runs[b].text.size() > runs[a].text.size()) {
        dropped[a] = true;
      } else {
        dropped[b] = true;
      }
    }
  }
  size_t kept = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    if (dropped[r]) continue;
    if (kept != r) runs[kept] = std::move(runs[r]);
    ++kept;
  }
  runs.resize(kept);

  // Lines: runs whose tops lie within half a glyph of the line's first run.
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < runs.size()) {
    const int top = runs[i].y;
    size_t end = i;
    while (end < runs.size() && runs[end].y - top < kGlyphRows / 2) ++end;
    std::vector<Run> line_runs(runs.begin() + static_cast<std::ptrdiff_t>(i),
                               runs.begin() + static_cast<std::ptrdiff_t>(end));
    std::sort(line_runs.begin(), line_runs.end(),
              [](const Run& l, const Run& r) { return l.x < r.x; });
    // Columns of 8 pixels counted from the line's first run, so that words drawn in one string
    // keep their single blanks wherever the string starts.
    const int x0 = line_runs.front().x;
    std::string line;
    for (const Run& run : line_runs) {
      int column = (x0 + 4) / 8 + (run.x - x0 + 4) / 8;
      const int at_least = line.empty() ? 0 : static_cast<int>(line.size()) + 1;
      column = std::max(column, at_least);
      line.resize(static_cast<size_t>(column), ' ');
      line += run.text;
    }
    lines.push_back(line);
    i = end;
  }
  return lines;
}

}  // namespace

std::vector<GlyphHit> FindGlyphs(const platform::PcMemory& pc) {
  std::vector<GlyphHit> hits;
  FindGlyphsInRows(pc, 0, kH, hits);
  return hits;
}

std::vector<std::string> ReadScreenLines(const platform::PcMemory& pc) {
  if (pc.video.mode.load() != static_cast<uint8_t>(platform::VideoMode::kGraphics)) {
    return TextModeLines(pc);
  }
  return LinesFromGlyphs(FindGlyphs(pc));
}

const std::vector<std::string>& ScreenReader::Read(const platform::PcMemory& pc) {
  const bool graphics =
      pc.video.mode.load() == static_cast<uint8_t>(platform::VideoMode::kGraphics);
  if (!graphics) {
    valid_ = false;
    lines_ = TextModeLines(pc);
    return lines_;
  }
  if (!valid_) {
    rows_.assign(kH, {});
    std::memcpy(planes_.data(), pc.video.planes, sizeof(pc.video.planes));
    std::vector<GlyphHit> found;
    FindGlyphsInRows(pc, 0, kH, found);
    for (const GlyphHit& hit : found) rows_[static_cast<size_t>(hit.y)].push_back(hit);
    valid_ = true;
  } else {
    // A changed pixel row r touches the cells that start on rows r - 15 to r; runs of such rows
    // are searched again together.
    constexpr int kRowBytes = platform::kPlaneBytesPerRow;
    std::array<bool, kH> dirty{};
    bool any = false;
    for (int p = 0; p < 4; ++p) {
      const uint8_t* now = pc.video.planes[p];
      uint8_t* seen = planes_.data() + static_cast<size_t>(p) * platform::kPlaneBytes;
      for (int y = 0; y < kH; ++y) {
        const size_t at = static_cast<size_t>(y) * kRowBytes;
        if (std::memcmp(now + at, seen + at, kRowBytes) == 0) continue;
        std::memcpy(seen + at, now + at, kRowBytes);
        for (int top = std::max(0, y - kGlyphRows + 1); top <= y; ++top) dirty[top] = true;
        any = true;
      }
    }
    if (!any) return lines_;
    for (int y = 0; y < kH;) {
      if (!dirty[y]) {
        ++y;
        continue;
      }
      int end = y;
      while (end < kH && dirty[end]) ++end;
      std::vector<GlyphHit> found;
      FindGlyphsInRows(pc, y, end, found);
      for (int top = y; top < end; ++top) rows_[static_cast<size_t>(top)].clear();
      for (const GlyphHit& hit : found) rows_[static_cast<size_t>(hit.y)].push_back(hit);
      y = end;
    }
  }
  std::vector<GlyphHit> hits;
  for (const std::vector<GlyphHit>& row : rows_) hits.insert(hits.end(), row.begin(), row.end());
  lines_ = LinesFromGlyphs(hits);
  return lines_;
}

bool ScreenShows(const std::vector<std::string>& lines, std::string_view text) {
  if (text.empty()) return true;
  if (text.find('\n') == std::string_view::npos) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string screen;
  for (const std::string& line : lines) screen += line + '\n';
  return screen.find(text) != std::string::npos;
}

}  // namespace pc
