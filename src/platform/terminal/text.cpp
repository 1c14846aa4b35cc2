// Unicode to code page 437 for terminal cells, through one table built once, then a table of
// look-alikes, then iconv's transliteration.
#include "platform/terminal/text.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <string>

#include "platform/core/cp437.h"
#include "platform/core/cp437_glyphs.h"

namespace platform {

namespace {

constexpr uint8_t kReplacement = '?';
// Box drawing, blocks and the geometric shapes the code page's own glyphs come from: U+2500 up to
// U+25FF, looked up directly; every other code point goes through the code page's table.
constexpr uint32_t kBoxFirst = 0x2500;
constexpr uint32_t kBoxLast = 0x25FF;

struct LookAlike {
  uint32_t code_point;
  char cp437;  // a code page 437 byte, written as a char literal
};

// Box lines of other weights and shapes, drawn with the code page's single or double lines.
constexpr LookAlike kBoxLookAlikes[] = {
    {0x2501, '\xC4'},
    {0x2503, '\xB3'},
    {0x2504, '\xC4'},
    {0x2505, '\xC4'},
    {0x2506, '\xB3'},
    {0x2507, '\xB3'},
    {0x2508, '\xC4'},
    {0x2509, '\xC4'},
    {0x250A, '\xB3'},
    {0x250B, '\xB3'},
    {0x250D, '\xDA'},
    {0x250E, '\xDA'},
    {0x250F, '\xDA'},
    {0x2511, '\xBF'},
    {0x2512, '\xBF'},
    {0x2513, '\xBF'},
    {0x2515, '\xC0'},
    {0x2516, '\xC0'},
    {0x2517, '\xC0'},
    {0x2519, '\xD9'},
    {0x251A, '\xD9'},
    {0x251B, '\xD9'},
    {0x251D, '\xC3'},
    {0x251E, '\xC3'},
    {0x251F, '\xC3'},
    {0x2520, '\xC3'},
    {0x2521, '\xC3'},
    {0x2522, '\xC3'},
    {0x2523, '\xC3'},
    {0x2525, '\xB4'},
    {0x2526, '\xB4'},
    {0x2527, '\xB4'},
    {0x2528, '\xB4'},
    {0x2529, '\xB4'},
    {0x252A, '\xB4'},
    {0x252B, '\xB4'},
    {0x252D, '\xC2'},
    {0x252E, '\xC2'},
    {0x252F, '\xC2'},
    {0x2530, '\xC2'},
    {0x2531, '\xC2'},
    {0x2532, '\xC2'},
    {0x2533, '\xC2'},
    {0x2535, '\xC1'},
    {0x2536, '\xC1'},
    {0x2537, '\xC1'},
    {0x2538, '\xC1'},
    {0x2539, '\xC1'},
    {0x253A, '\xC1'},
    {0x253B, '\xC1'},
    {0x253D, '\xC5'},
    {0x253E, '\xC5'},
    {0x253F, '\xC5'},
    {0x2540, '\xC5'},
    {0x2541, '\xC5'},
    {0x2542, '\xC5'},
    {0x2543, '\xC5'},
    {0x2544, '\xC5'},
    {0x2545, '\xC5'},
    {0x2546, '\xC5'},
    {0x2547, '\xC5'},
    {0x2548, '\xC5'},
    {0x2549, '\xC5'},
    {0x254A, '\xC5'},
    {0x254B, '\xC5'},
    {0x254C, '\xC4'},
    {0x254D, '\xC4'},
    {0x254E, '\xB3'},
    {0x254F, '\xB3'},
    {0x256D, '\xDA'},
    {0x256E, '\xBF'},
    {0x256F, '\xD9'},
    {0x2570, '\xC0'},
    {0x2574, '\xC4'},
    {0x2575, '\xB3'},
    {0x2576, '\xC4'},
    {0x2577, '\xB3'},
    {0x2578, '\xC4'},
    {0x2579, '\xB3'},
    {0x257A, '\xC4'},
    {0x257B, '\xB3'},
    {0x257C, '\xC4'},
    {0x257D, '\xB3'},
    {0x257E, '\xC4'},
    {0x257F, '\xB3'},
    {0x2581, '\xDC'},
    {0x2582, '\xDC'},
    {0x2583, '\xDC'},
    {0x2585, '\xDC'},
    {0x2586, '\xDB'},
    {0x2587, '\xDB'},
    {0x2589, '\xDB'},
    {0x258A, '\xDB'},
    {0x258B, '\xDD'},
    {0x258D, '\xDD'},
    {0x258E, '\xDD'},
    {0x258F, '\xDD'},
    {0x2594, '\xDF'},
    {0x2595, '\xDE'},
    {0x25AA, '\xFE'},
    {0x25CF, '\x07'},
    {0x25B6, '\x10'},
    {0x25C0, '\x11'},
    {0x25B8, '\x10'},
    {0x25C2, '\x11'},
    // Triangles of other sizes and outlines, as the code page's solid ones (sort marks, folds).
    {0x25B3, '\x1E'},
    {0x25B4, '\x1E'},
    {0x25B5, '\x1E'},
    {0x25B7, '\x10'},
    {0x25B9, '\x10'},
    {0x25BB, '\x10'},
    {0x25BD, '\x1F'},
    {0x25BE, '\x1F'},
    {0x25BF, '\x1F'},
    {0x25C1, '\x11'},
    {0x25C3, '\x11'},
    {0x25C5, '\x11'},
};

// Punctuation and symbols outside the code page, as a reader expects them in one cell: hyphens
// and dashes as "-", typographic quotes as ' and ", an ellipsis as ".", odd spaces as blanks,
// arrows as the code page's own, check marks as its root sign. Sorted by code point; where iconv's
// transliteration gives one fitting character it needs no row here, but the rows say it plainly.
constexpr LookAlike kPunctuationLookAlikes[] = {
    {0x2000, ' '},    {0x2001, ' '},    {0x2002, ' '},    {0x2003, ' '},    {0x2004, ' '},
    {0x2005, ' '},    {0x2006, ' '},    {0x2007, ' '},    {0x2008, ' '},    {0x2009, ' '},
    {0x200A, ' '},    {0x2010, '-'},    {0x2011, '-'},    {0x2012, '-'},    {0x2013, '-'},
    {0x2014, '-'},    {0x2015, '-'},    {0x2018, '\''},   {0x2019, '\''},   {0x201A, '\''},
    {0x201B, '\''},   {0x201C, '"'},    {0x201D, '"'},    {0x201E, '"'},    {0x201F, '"'},
    {0x2023, '\x10'}, {0x2026, '.'},    {0x202F, ' '},    {0x2032, '\''},   {0x2033, '"'},
    {0x2039, '<'},    {0x203A, '>'},    {0x2043, '-'},    {0x205F, ' '},    {0x21D0, '\x1B'},
    {0x21D1, '\x18'}, {0x21D2, '\x1A'}, {0x21D3, '\x19'}, {0x21D4, '\x1D'}, {0x21D5, '\x12'},
    {0x21E6, '\x1B'}, {0x21E7, '\x18'}, {0x21E8, '\x1A'}, {0x21E9, '\x19'}, {0x2212, '-'},
    {0x22EF, '.'},    {0x2713, '\xFB'}, {0x2714, '\xFB'}, {0x2717, 'x'},    {0x2718, 'x'},
    {0x2794, '\x1A'}, {0x279C, '\x1A'}, {0x27A1, '\x1A'}, {0x2B05, '\x1B'}, {0x2B06, '\x18'},
    {0x2B07, '\x19'},
};

// iconv's transliteration into the code page, where it gives exactly one character: letters of
// other Latin alphabets without their marks (ő, ł, č), more punctuation. Longer results ("(C)",
// "EUR") fit no cell and count as none. 0 when it has nothing.
uint8_t Transliterated(uint32_t code_point) {
  std::string utf8;
  AppendUtf8(utf8, code_point);
  // The C library transliterates by the thread's character locale, whose tables only the UTF-8
  // one of C holds whatever the user's language; the program's own locale stays as it is.
  static const locale_t kTransliterating = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  const locale_t previous =
      kTransliterating != nullptr ? uselocale(kTransliterating) : static_cast<locale_t>(nullptr);
  iconv_t converter = iconv_open("CP437//TRANSLIT", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    if (previous != nullptr) uselocale(previous);
    return 0;
  }
  char out[8] = {};
  char* in_at = utf8.data();
  size_t in_left = utf8.size();
  char* out_at = out;
  size_t out_left = sizeof out;
  const size_t converted = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (previous != nullptr) uselocale(previous);
  const size_t length = sizeof out - out_left;
  if (converted == static_cast<size_t>(-1) || in_left != 0 || length != 1 || out[0] == '?') {
    return 0;
  }
  return static_cast<uint8_t>(out[0]);
}

// What iconv said for each code point of the basic plane: 0 not asked yet, else 0x100 | the byte
// (0x100 alone: nothing). Asked once per code point, by whichever thread meets it first.
std::array<std::atomic<uint16_t>, 0x10000> g_transliterated{};

uint8_t CachedTransliteration(uint32_t code_point) {
  if (code_point > 0xFFFF) return Transliterated(code_point);
  std::atomic<uint16_t>& known = g_transliterated[code_point];
  uint16_t value = known.load(std::memory_order_relaxed);
  if (value == 0) {
    value = static_cast<uint16_t>(0x100 | Transliterated(code_point));
    known.store(value, std::memory_order_relaxed);
  }
  return static_cast<uint8_t>(value & 0xFF);
}

// Latin-1 letters the code page lacks, shown without their accents.
constexpr char kLatin1Letters[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"   // U+00C0..U+00DF
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0..U+00FF

struct OtherGlyph {
  uint16_t code_point{0};
  uint8_t byte{0};
};

// Glyphs for U+0000..U+00FF and for U+2500..U+25FF; 0 where the code page has none. The code
// page's glyphs outside both ranges (arrows, Greek letters, maths, card suits) in code point
// order.
struct Cp437Table {
  std::array<uint8_t, 0x100> latin{};
  std::array<uint8_t, kBoxLast - kBoxFirst + 1> box{};
  std::array<OtherGlyph, 256> others{};
  size_t other_count{0};

  Cp437Table() {
    for (uint32_t c = 0x20; c < 0x7F; ++c) latin[c] = static_cast<uint8_t>(c);
    for (uint32_t c = 0xC0; c <= 0xFF; ++c)
      latin[c] = static_cast<uint8_t>(kLatin1Letters[c - 0xC0]);
    for (const LookAlike& look : kBoxLookAlikes) {
      box[look.code_point - kBoxFirst] = static_cast<uint8_t>(look.cp437);
    }
    // The code page's own glyphs last, so that they win over every look-alike.
    for (int byte = 1; byte < 256; ++byte) {
      const uint32_t glyph = kCp437Glyphs[byte];
      if (glyph < latin.size()) {
        latin[glyph] = static_cast<uint8_t>(byte);
      } else if (glyph >= kBoxFirst && glyph <= kBoxLast) {
        box[glyph - kBoxFirst] = static_cast<uint8_t>(byte);
      } else {
        others[other_count++] = {static_cast<uint16_t>(glyph), static_cast<uint8_t>(byte)};
      }
    }
    // Sorted by code point; of two bytes with one glyph the lower one is kept first, as a search
    // of the code page from its start would find it.
    std::stable_sort(
        others.begin(), others.begin() + static_cast<std::ptrdiff_t>(other_count),
        [](const OtherGlyph& a, const OtherGlyph& b) { return a.code_point < b.code_point; });
    latin[0] = ' ';
  }

  uint8_t Other(uint32_t code_point) const {
    const auto end = others.begin() + static_cast<std::ptrdiff_t>(other_count);
    const auto found = std::lower_bound(
        others.begin(), end, code_point,
        [](const OtherGlyph& glyph, uint32_t wanted) { return glyph.code_point < wanted; });
    return found != end && found->code_point == code_point ? found->byte : 0;
  }
};

const Cp437Table& Table() {
  static const Cp437Table table;
  return table;
}

}  // namespace

uint8_t TerminalCharacterToCp437(uint32_t code_point) {
  const Cp437Table& table = Table();
  uint8_t byte = 0;
  if (code_point < table.latin.size()) {
    byte = table.latin[code_point];
  } else if (code_point >= kBoxFirst && code_point <= kBoxLast) {
    byte = table.box[code_point - kBoxFirst];
  } else if (code_point <= 0xFFFF) {
    byte = table.Other(code_point);
  }
  if (byte != 0) return byte;
  const auto look = std::lower_bound(
      std::begin(kPunctuationLookAlikes), std::end(kPunctuationLookAlikes), code_point,
      [](const LookAlike& row, uint32_t wanted) { return row.code_point < wanted; });
  if (look != std::end(kPunctuationLookAlikes) && look->code_point == code_point) {
    return static_cast<uint8_t>(look->cp437);
  }
  // Control characters and the ones that combine with the cell before get no guess.
  if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return kReplacement;
  byte = CachedTransliteration(code_point);
  return byte != 0 ? byte : kReplacement;
}

}  // namespace platform
