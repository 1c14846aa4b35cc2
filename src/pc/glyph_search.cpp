// The search for the ROM font's glyphs on the 640 x 480 picture, in any two colours.
#include "pc/glyph_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/bios/rom_font.h"

namespace pc {
namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// A glyph whose set pixels all lie in one row or in one column is a stroke ("-", "_", "|", box
// lines): it matches every straight line drawn on the screen.
bool IsStroke(const uint8_t (&g)[kGlyphRows]) {
  int rows = 0;
  uint8_t columns = 0;
  for (uint8_t r : g) {
    if (r != 0) ++rows;
    columns |= r;
  }
  const bool one_column = columns != 0 && (columns & (columns - 1)) == 0;
  return rows <= 1 || one_column;
}

// A glyph row of one colour: blank, or all ink.
bool Uniform(uint8_t row) {
  return row == 0 || row == 0xFF;
}

// Where a row of 8 pixels changes colour: bit 6 set when pixels 0 and 1 differ, ... bit 0 when
// pixels 6 and 7 do. The same for a glyph row, its inverse and the two colours it is drawn in.
uint8_t Changes(uint8_t row) {
  return static_cast<uint8_t>(((row ^ (row << 1)) >> 1) & 0x7F);
}

// The font's usable glyphs of one kind (first and last rows each of one colour, or not), found by
// where four of their rows change colour: a key that holds for a glyph in any two colours and
// for its inverse, and that no more than four glyphs share. A bit per hash of the key says
// whether any glyph may have it, which rules out nearly every cell from a table that stays in the
// first-level cache; a small open-addressed table leads from a key to its glyphs. Where two
// characters share a pattern the lower code wins.
class GlyphIndex {
 public:
  struct Glyph {
    uint8_t rows[kGlyphRows]{};
    uint8_t character{0};
    // Looked at before the whole cell is, in any colours: the row outside the key where the
    // glyph changes colour most often along the row, and the pair of rows that differ in most
    // pixels (a stripe or a band ends there).
    uint8_t across_row{0};
    uint8_t across_changes{0};
    uint8_t down_row{0};  // differs from the row below it in down_changes
    uint8_t down_changes{0};
    uint8_t next_down_row{0};  // the next pair of rows that differ most (an edge has one only)
    uint8_t next_down_changes{0};
    uint8_t downs[kGlyphRows - 1]{};  // downs[r]: where row r differs from row r + 1
  };
  struct Span {
    uint16_t first{0};
    uint16_t count{0};
  };

  // The rows of the key, chosen so that few glyphs share one and few have none of them change.
  static constexpr int kKeyRows[4] = {2, 5, 7, 11};

  explicit GlyphIndex(bool uniform_edges) {
    struct Entry {
      uint32_t key;
      Glyph glyph;
    };
    std::vector<Entry> entries;
    for (int c = 1; c <= 255; ++c) {
      const uint8_t(&bits)[kGlyphRows] = platform::kRomFont8x16[c];
      bool blank = true;
      bool solid = true;
      for (uint8_t r : bits) {
        if (r != 0) blank = false;
        if (r != 0xFF) solid = false;
      }
      if (blank || solid) continue;
      stroke_[c] = IsStroke(bits);
      // Box-drawing and block characters are pictures, not text.
      if (c >= 0xB0 && c <= 0xDF) continue;
      if ((Uniform(bits[0]) && Uniform(bits[kGlyphRows - 1])) != uniform_edges) continue;
      Glyph glyph;
      std::memcpy(glyph.rows, bits, kGlyphRows);
      glyph.character = static_cast<uint8_t>(c);
      for (int r = 0; r + 1 < kGlyphRows; ++r) {
        glyph.downs[r] = static_cast<uint8_t>(bits[r] ^ bits[r + 1]);
      }
      int most = -1;
      for (int r = 0; r < kGlyphRows; ++r) {
        if (std::find(std::begin(kKeyRows), std::end(kKeyRows), r) != std::end(kKeyRows)) continue;
        const int changes = std::popcount(Changes(bits[r]));
        if (changes > most) {
          most = changes;
          glyph.across_row = static_cast<uint8_t>(r);
          glyph.across_changes = Changes(bits[r]);
        }
      }
      for (const bool next : {false, true}) {
        most = -1;
        for (int r = 0; r + 1 < kGlyphRows; ++r) {
          const uint8_t changes = static_cast<uint8_t>(bits[r] ^ bits[r + 1]);
          if (std::popcount(changes) <= most || (next && r == glyph.down_row)) continue;
          most = std::popcount(changes);
          (next ? glyph.next_down_row : glyph.down_row) = static_cast<uint8_t>(r);
          (next ? glyph.next_down_changes : glyph.down_changes) = changes;
        }
      }
      const bool seen = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return std::memcmp(e.glyph.rows, glyph.rows, kGlyphRows) == 0;
      });
      if (!seen) entries.push_back(Entry{KeyOf(bits), glyph});  // codes rise: the first one stays
    }
    uint32_t steady = (1u << (kGlyphRows - 1)) - 1;
    for (const Entry& e : entries) {
      for (int r = 0; r + 1 < kGlyphRows; ++r) {
        if (e.glyph.downs[r] != 0) steady &= ~(1u << r);
      }
    }
    for (int r = 0; r + 1 < kGlyphRows; ++r) {
      if (steady >> r & 1) steady_rows_.push_back(r);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& l, const Entry& r) { return l.key < r.key; });
    for (size_t i = 0; i < entries.size(); ++i) {
      const uint32_t key = entries[i].key;
      glyphs_.push_back(entries[i].glyph);
      if (key == 0) unchanging_keys_.push_back(entries[i].glyph);
      if (i > 0 && entries[i - 1].key == key) {
        ++spans_[SlotOf(key)].count;
        continue;
      }
      const uint32_t bit = Bit(key);
      key_bits_[bit >> 6] |= uint64_t{1} << (bit & 63);
      size_t slot = Hash(key);
      while (spans_[slot].count != 0) slot = (slot + 1) % kSlots;
      keys_[slot] = key;
      spans_[slot] = Span{static_cast<uint16_t>(i), 1};
    }
  }

  // The key of four rows' changes (each 7 bits).
  static uint32_t Key(uint32_t c2, uint32_t c5, uint32_t c7, uint32_t c11) {
    return c2 << 21 | c5 << 14 | c7 << 7 | c11;
  }
  // False for a key no glyph has (true for a few that none has, too).
  bool MayHave(uint32_t key) const {
    const uint32_t bit = Bit(key);
    return (key_bits_[bit >> 6] >> (bit & 63)) & 1;
  }
  // The glyphs with `key` (none when no glyph has it).
  Span Glyphs(uint32_t key) const {
    const size_t slot = SlotOf(key);
    return slot < kSlots ? spans_[slot] : Span{};
  }
  const Glyph& At(size_t i) const { return glyphs_[i]; }
  // The glyphs whose four key rows are each of one colour (a cell of such rows is common beside
  // text and pictures: it is ruled out a word at a time unless one of these may be there).
  const std::vector<Glyph>& UnchangingKeys() const { return unchanging_keys_; }
  bool Stroke(uint8_t c) const { return stroke_[c]; }
  // The rows r that every glyph has the same as row r + 1.
  const std::vector<int>& SteadyRows() const { return steady_rows_; }

 private:
  static uint32_t KeyOf(const uint8_t* rows) {
    return Key(Changes(rows[kKeyRows[0]]), Changes(rows[kKeyRows[1]]), Changes(rows[kKeyRows[2]]),
               Changes(rows[kKeyRows[3]]));
  }
  static constexpr size_t kSlots = 1024;  // a few times the number of keys
  static uint32_t Bit(uint32_t key) { return (key * 0x9E3779B1u) >> 16; }
  static size_t Hash(uint32_t key) { return ((key * 0x85EBCA6Bu) >> 16) % kSlots; }
  // The slot holding `key`, or kSlots when no glyph has it.
  size_t SlotOf(uint32_t key) const {
    for (size_t slot = Hash(key);; slot = (slot + 1) % kSlots) {
      if (spans_[slot].count == 0) return kSlots;
      if (keys_[slot] == key) return slot;
    }
  }

  std::array<uint64_t, 65536 / 64> key_bits_{};
  std::array<uint32_t, kSlots> keys_{};
  std::array<Span, kSlots> spans_{};
  std::vector<Glyph> glyphs_;
  std::vector<Glyph> unchanging_keys_;
  std::vector<int> steady_rows_;
  std::array<bool, 256> stroke_{};
};

// Built before main() runs, so that the first reading costs no more than any other. Nearly every
// glyph has a first and a last row of one colour each; the few others are kept apart, so that a
// cell is looked up only among the glyphs its own first and last rows allow.
const GlyphIndex g_uniform_edged(true);
const GlyphIndex g_other_edged(false);

// Bits of a row of pixels as 64-bit words, pixel 0 the top bit of word 0.
constexpr int kWords = kW / 64;
static_assert(kW % 64 == 0);
uint64_t Word(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  return __builtin_bswap64(word);
}
// Rows that are shifted are kept with a zero word after their last, so that shifting the next
// word in needs no test.
constexpr int kStride = kWords + 1;
// Word w of `row` (kStride words) shifted left by `n` (0 to 63) bits, the next word's top bits
// coming in.
uint64_t ShiftedIn(const uint64_t* row, int w, int n) {
  return row[w] << n | (row[w + 1] >> 1) >> (63 - n);
}

}  // namespace

void FindGlyphsInRows(const uint8_t (*planes)[platform::kPlaneBytes], int top_begin, int top_end,
                      std::vector<GlyphHit>& hits) {
  top_begin = std::max(top_begin, 0);
  top_end = std::min(top_end, kH - kGlyphRows + 1);
  if (top_begin >= top_end) return;
  const int row_begin = top_begin;
  const int rows = top_end - 1 + kGlyphRows - row_begin;
  // Per pixel row, as bits of 64-bit words: across[x] is set where pixel x differs from pixel
  // x + 1, down[x] where it differs from the pixel below, edge[x] where either holds. Per cell
  // position: uniform[x] where the row's 8 pixels from x have one colour, steady[x] where they are
  // the same as the 8 below them, and band[x] (for a cell's top row) where the 8 x 16 pixels from x
  // hold any edge; a cell without one has one colour and is no glyph, which rules out most of a
  // screen a word at a time.
  thread_local std::vector<uint64_t> across;
  thread_local std::vector<uint64_t> down;
  thread_local std::vector<uint64_t> uniform;
  thread_local std::vector<uint64_t> steady;
  thread_local std::vector<uint64_t> edge;
  thread_local std::vector<uint64_t> band;
  across.assign(static_cast<size_t>(rows) * kStride, 0);
  down.assign(static_cast<size_t>(rows) * kStride, 0);
  uniform.assign(static_cast<size_t>(rows) * kWords, 0);
  steady.assign(static_cast<size_t>(rows) * kWords, 0);
  edge.assign(static_cast<size_t>(rows) * kWords, 0);
  for (int y = 0; y < rows; ++y) {
    const int at = (row_begin + y) * platform::kPlaneBytesPerRow;
    const bool last = row_begin + y + 1 >= kH;
    uint64_t* changes = &across[static_cast<size_t>(y) * kStride];
    uint64_t* downs = &down[static_cast<size_t>(y) * kStride];
    uint64_t* edges = &edge[static_cast<size_t>(y) * kWords];
    for (int p = 0; p < 4; ++p) {
      uint64_t row[kStride];
      for (int w = 0; w < kWords; ++w) row[w] = Word(&planes[p][at + w * 8]);
      row[kWords] = 0;
      for (int w = 0; w < kWords; ++w) {
        // The last pixel has no right neighbour: it is compared with itself.
        const uint64_t right = w + 1 < kWords ? ShiftedIn(row, w, 1) : row[w] << 1 | (row[w] & 1);
        const uint64_t below =
            last ? row[w] : Word(&planes[p][at + platform::kPlaneBytesPerRow + w * 8]);
        changes[w] |= row[w] ^ right;
        downs[w] |= row[w] ^ below;
        edges[w] |= (row[w] ^ right) | (row[w] ^ below);
      }
    }
    uint64_t* out = &uniform[static_cast<size_t>(y) * kWords];
    for (int w = 0; w < kWords; ++w) {
      uint64_t any = 0;
      for (int n = 0; n < 7; ++n) any |= ShiftedIn(changes, w, n);
      out[w] = ~any;
    }
    uint64_t* still = &steady[static_cast<size_t>(y) * kWords];
    for (int w = 0; w < kWords; ++w) {
      uint64_t any = 0;
      for (int n = 0; n < 8; ++n) any |= ShiftedIn(downs, w, n);
      still[w] = ~any;
    }
  }
  const int tops = top_end - top_begin;
  band.assign(static_cast<size_t>(tops) * kWords, 0);
  for (int t = 0; t < tops; ++t) {
    uint64_t rows_or[kStride] = {};
    for (int r = 0; r < kGlyphRows; ++r) {
      const uint64_t* in = &edge[static_cast<size_t>(t + r) * kWords];
      for (int w = 0; w < kWords; ++w) rows_or[w] |= in[w];
    }
    uint64_t* out = &band[static_cast<size_t>(t) * kWords];
    for (int w = 0; w < kWords; ++w) {
      for (int n = 0; n < 8; ++n) out[w] |= ShiftedIn(rows_or, w, n);
    }
  }

  // The changes of the 8 pixels from x on pixel row y.
  auto changes_at = [&](int y, int w, int k) {
    return static_cast<uint32_t>(
        ShiftedIn(&across[static_cast<size_t>(y - row_begin) * kStride], w, k) >> 57);
  };
  // Which of the 8 pixels from x on row y differ from the pixel below.
  auto down_at = [&](int y, int w, int k) {
    return static_cast<uint8_t>(
        ShiftedIn(&down[static_cast<size_t>(y - row_begin) * kStride], w, k) >> 56);
  };
  // For each cell position of word w: whether down_at(y, ...) is `changes` there.
  auto downs_are = [&](int y, int w, uint8_t changes) {
    const uint64_t* row = &down[static_cast<size_t>(y - row_begin) * kStride];
    uint64_t same = ~uint64_t{0};
    for (int i = 0; i < 8; ++i) {
      const uint64_t pixel_i = ShiftedIn(row, w, i);
      same &= (changes >> (7 - i)) & 1 ? pixel_i : ~pixel_i;
    }
    return same;
  };
  // The 8 pixels from x on row y, one bit each set where the pixel has `colour`.
  auto cell_row = [&](int colour, int y, int x) {
    const int at = y * platform::kPlaneBytesPerRow;
    const int b = x >> 3;
    const int shift = x & 7;
    uint8_t bits = 0xFF;
    for (int p = 0; p < 4; ++p) {
      const uint8_t* row = &planes[p][at];
      const int next = b + 1 < platform::kPlaneBytesPerRow ? row[b + 1] : 0;
      const uint8_t pixels = static_cast<uint8_t>(((row[b] << 8 | next) << shift) >> 8);
      bits &= (colour >> p) & 1 ? pixels : static_cast<uint8_t>(~pixels);
    }
    return bits;
  };
  auto colour_at = [&](int x, int y) {
    const int at = y * platform::kPlaneBytesPerRow + x / 8;
    const int s = 7 - x % 8;
    return ((planes[0][at] >> s) & 1) | (((planes[1][at] >> s) & 1) << 1) |
           (((planes[2][at] >> s) & 1) << 2) | (((planes[3][at] >> s) & 1) << 3);
  };

  // A cell that starts past x = 632 would leave the screen.
  constexpr uint64_t kLastWordCells = ~uint64_t{0} << 7;
  constexpr const int* kKey = GlyphIndex::kKeyRows;
  for (int y = top_begin; y < top_end; ++y) {
    const uint64_t* bands = &band[static_cast<size_t>(y - top_begin) * kWords];
    const uint64_t* first_row = &uniform[static_cast<size_t>(y - row_begin) * kWords];
    const uint64_t* last_row =
        &uniform[static_cast<size_t>(y + kGlyphRows - 1 - row_begin) * kWords];
    for (int w = 0; w < kWords; ++w) {
      const uint64_t both = bands[w] & first_row[w] & last_row[w];
      uint64_t cells = bands[w] & (first_row[w] | last_row[w]);
      // A cell with one uniform edge can hold only a glyph of the other kind, which keeps some
      // rows the same as the row below.
      uint64_t other_kind = ~uint64_t{0};
      for (const int r : g_other_edged.SteadyRows()) {
        other_kind &= steady[static_cast<size_t>(y + r - row_begin) * kWords + w];
      }
      cells &= both | other_kind;
      if (cells == 0) continue;
      uint64_t unchanging_key = ~uint64_t{0};
      for (const int r : GlyphIndex::kKeyRows) {
        unchanging_key &= uniform[static_cast<size_t>(y + r - row_begin) * kWords + w];
      }
      if ((cells & unchanging_key) != 0) {
        uint64_t allowed = 0;
        for (const GlyphIndex* index : {&g_uniform_edged, &g_other_edged}) {
          for (const GlyphIndex::Glyph& glyph : index->UnchangingKeys()) {
            allowed |= downs_are(y + glyph.down_row, w, glyph.down_changes) &
                       downs_are(y + glyph.next_down_row, w, glyph.next_down_changes);
          }
        }
        cells &= ~unchanging_key | allowed;
      }
      if (w == kWords - 1) cells &= kLastWordCells;
      while (cells != 0) {
        const int k = __builtin_clzll(cells);
        const uint64_t bit = uint64_t{1} << (63 - k);
        cells &= ~bit;
        const int x = w * 64 + k;
        const GlyphIndex& glyphs = (both & bit) != 0 ? g_uniform_edged : g_other_edged;
        // Where four rows change colour first tells whether any glyph could be here at all.
        const uint32_t key =
            GlyphIndex::Key(changes_at(y + kKey[0], w, k), changes_at(y + kKey[1], w, k),
                            changes_at(y + kKey[2], w, k), changes_at(y + kKey[3], w, k));
        // A framed cell (both edge rows of one colour) may also hold a glyph whose ink reaches
        // into an edge row, merged with the frame there.
        if (!glyphs.MayHave(key) && ((both & bit) == 0 || !g_other_edged.MayHave(key))) continue;
        // The pixels of colour a (the cell's top-left pixel's) are either a glyph's ink or its
        // paper; the cell is read in colour a once some glyph's probes have matched.
        // The cell's rows in colour a, read as the comparisons need them.
        int a = -1;
        uint8_t mask_a[kGlyphRows];
        uint32_t have_rows = 0;
        auto row_a = [&](int r) {
          if ((have_rows >> r & 1) == 0) {
            mask_a[r] = cell_row(a, y + r, x);
            have_rows |= 1u << r;
          }
          return mask_a[r];
        };
        // Either colour may be the ink; a glyph whose inverse is also a glyph takes the lower code.
        int ch = -1;
        const GlyphIndex::Span span = glyphs.Glyphs(key);
        bool across_seen = false;  // some glyph's probe along a row held
        for (int i = span.first; i < span.first + span.count; ++i) {
          const GlyphIndex::Glyph& glyph = glyphs.At(static_cast<size_t>(i));
          if (changes_at(y + glyph.across_row, w, k) != glyph.across_changes) continue;
          across_seen = true;
          if (down_at(y + glyph.down_row, w, k) != glyph.down_changes ||
              down_at(y + glyph.next_down_row, w, k) != glyph.next_down_changes) {
            continue;
          }
          // In a cell of two colours a pixel differs from the one below exactly where the
          // glyph's do: a cheap test that rules out a glyph of few strokes (an "_") found along
          // a line drawn in more colours before its rows are read.
          int r = 0;
          while (r + 1 < kGlyphRows && down_at(y + r, w, k) == glyph.downs[r]) ++r;
          if (r + 1 < kGlyphRows) continue;
          if (a < 0) a = colour_at(x, y);
          // Pixel (0, 0) has colour a: a is the glyph's ink where the glyph's own top-left pixel
          // is set, else its paper. Rows are compared until one differs.
          const uint8_t flip = glyph.rows[0] & 0x80 ? 0 : 0xFF;
          r = 0;
          while (r < kGlyphRows && (row_a(r) ^ flip) == glyph.rows[r]) ++r;
          if (r == kGlyphRows && (ch < 0 || glyph.character < ch)) ch = glyph.character;
        }
        // A framed field draws its frame over its cells' first and last pixel rows: a cell whose
        // two edge rows are each of one colour is read on rows 1 to 14 alone. A glyph that leaves
        // its edge rows blank is preferred to one that reaches into them (its ink merges with the
        // frame there), then the lower code.
        int first = 0;
        int last = kGlyphRows - 1;
        // A frame row differs from the row inside it across the whole cell (the row inside is
        // blank paper for nearly every glyph); plain text on one paper never does.
        const auto frame_row = [&](int pair) { return down_at(y + pair, w, k) == 0xFF; };
        // Kept out of line: it is seldom needed, and the search above is the hot loop.
        const auto read_framed = [&]() __attribute__((noinline)) {
          bool framed_rows = false;  // mask_a holds rows 1 to 14 in the colour of row 1's first
          bool blank_edges = false;
          // The edge rows are each of one colour, as a blank glyph row is, so the probe along a
          // row holds anywhere; a probe of a pair of rows holds only between rows 1 and 14.
          const auto inner = [](int row) { return row >= 1 && row + 1 <= kGlyphRows - 2; };
          // Glyphs that reach into an edge row are kept with those of other edges. The glyphs of
          // the cell's own kind are looked at only when one of them held along a row above.
          for (const GlyphIndex* index : {&g_uniform_edged, &g_other_edged}) {
            if (index == &g_uniform_edged ? !across_seen : !index->MayHave(key)) continue;
            const GlyphIndex::Span found = index->Glyphs(key);
            for (int i = found.first; i < found.first + found.count; ++i) {
              const GlyphIndex::Glyph& glyph = index->At(static_cast<size_t>(i));
              const bool blank = glyph.rows[0] == 0 && glyph.rows[kGlyphRows - 1] == 0;
              if (ch >= 0 && (blank_edges && !blank)) continue;
              if (ch >= 0 && blank_edges == blank && glyph.character >= ch) continue;
              if ((inner(glyph.across_row) &&
                   changes_at(y + glyph.across_row, w, k) != glyph.across_changes) ||
                  (inner(glyph.down_row) &&
                   down_at(y + glyph.down_row, w, k) != glyph.down_changes) ||
                  (inner(glyph.next_down_row) &&
                   down_at(y + glyph.next_down_row, w, k) != glyph.next_down_changes)) {
                continue;
              }
              int r = 1;
              while (r < kGlyphRows - 2 && down_at(y + r, w, k) == glyph.downs[r]) ++r;
              if (r < kGlyphRows - 2) continue;
              if (!framed_rows) {
                a = colour_at(x, y + 1);
                for (int row = 1; row <= kGlyphRows - 2; ++row)
                  mask_a[row] = cell_row(a, y + row, x);
                framed_rows = true;
              }
              const uint8_t flip = glyph.rows[1] & 0x80 ? 0 : 0xFF;
              r = 1;
              while (r <= kGlyphRows - 2 && (mask_a[r] ^ flip) == glyph.rows[r]) ++r;
              if (r <= kGlyphRows - 2) continue;
              ch = glyph.character;
              blank_edges = blank;
            }
          }
          if (ch >= 0) {
            first = 1;
            last = kGlyphRows - 2;
          }
        };
        // Cells whose key rows are each of one colour (stripes, bars, the lines of pictures) are
        // left to the reading above: in a frame they would mostly be strokes or noise.
        if (ch < 0 && key != 0 && (both & bit) != 0 &&
            (across_seen || g_other_edged.MayHave(key)) &&
            (frame_row(0) || frame_row(kGlyphRows - 2))) {
          read_framed();
        }
        if (ch < 0) continue;
        // The cell's rows read must hold exactly two colours: a and one other, b, on every pixel
        // not a.
        int b = -1;
        bool two = true;
        for (int r = first; r <= last && two; ++r) {
          const uint8_t m = mask_a[r];
          if (m == 0xFF) continue;
          if (b < 0) {
            int i = 0;
            while (m & (0x80 >> i)) ++i;
            b = colour_at(x + i, y + r);
          }
          two = cell_row(b, y + r, x) == static_cast<uint8_t>(~m);
        }
        if (!two || b < 0) continue;
        hits.push_back(
            GlyphHit{x, y, static_cast<uint8_t>(ch), glyphs.Stroke(static_cast<uint8_t>(ch))});
      }
    }
  }
}

}  // namespace pc
