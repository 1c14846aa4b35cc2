#include "pc/screen_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace pc {
namespace {

constexpr int kH = platform::kScreenHeight;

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
  FindGlyphsInRows(pc.video.planes, 0, kH, hits);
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
    std::memcpy(planes_, pc.video.planes, sizeof(planes_));
    std::vector<GlyphHit> found;
    FindGlyphsInRows(planes_, 0, kH, found);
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
      uint8_t* seen = planes_[p];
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
      FindGlyphsInRows(planes_, y, end, found);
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
