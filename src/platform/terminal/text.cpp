// Unicode to code page 437 for terminal cells, through one table built once.
#include "platform/terminal/text.h"

#include <algorithm>
#include <array>
#include <cstddef>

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
    {0x2501, '\xC4'}, {0x2503, '\xB3'}, {0x2504, '\xC4'}, {0x2505, '\xC4'}, {0x2506, '\xB3'},
    {0x2507, '\xB3'}, {0x2508, '\xC4'}, {0x2509, '\xC4'}, {0x250A, '\xB3'}, {0x250B, '\xB3'},
    {0x250D, '\xDA'}, {0x250E, '\xDA'}, {0x250F, '\xDA'}, {0x2511, '\xBF'}, {0x2512, '\xBF'},
    {0x2513, '\xBF'}, {0x2515, '\xC0'}, {0x2516, '\xC0'}, {0x2517, '\xC0'}, {0x2519, '\xD9'},
    {0x251A, '\xD9'}, {0x251B, '\xD9'}, {0x251D, '\xC3'}, {0x251E, '\xC3'}, {0x251F, '\xC3'},
    {0x2520, '\xC3'}, {0x2521, '\xC3'}, {0x2522, '\xC3'}, {0x2523, '\xC3'}, {0x2525, '\xB4'},
    {0x2526, '\xB4'}, {0x2527, '\xB4'}, {0x2528, '\xB4'}, {0x2529, '\xB4'}, {0x252A, '\xB4'},
    {0x252B, '\xB4'}, {0x252D, '\xC2'}, {0x252E, '\xC2'}, {0x252F, '\xC2'}, {0x2530, '\xC2'},
    {0x2531, '\xC2'}, {0x2532, '\xC2'}, {0x2533, '\xC2'}, {0x2535, '\xC1'}, {0x2536, '\xC1'},
    {0x2537, '\xC1'}, {0x2538, '\xC1'}, {0x2539, '\xC1'}, {0x253A, '\xC1'}, {0x253B, '\xC1'},
    {0x253D, '\xC5'}, {0x253E, '\xC5'}, {0x253F, '\xC5'}, {0x2540, '\xC5'}, {0x2541, '\xC5'},
    {0x2542, '\xC5'}, {0x2543, '\xC5'}, {0x2544, '\xC5'}, {0x2545, '\xC5'}, {0x2546, '\xC5'},
    {0x2547, '\xC5'}, {0x2548, '\xC5'}, {0x2549, '\xC5'}, {0x254A, '\xC5'}, {0x254B, '\xC5'},
    {0x254C, '\xC4'}, {0x254D, '\xC4'}, {0x254E, '\xB3'}, {0x254F, '\xB3'}, {0x256D, '\xDA'},
    {0x256E, '\xBF'}, {0x256F, '\xD9'}, {0x2570, '\xC0'}, {0x2574, '\xC4'}, {0x2575, '\xB3'},
    {0x2576, '\xC4'}, {0x2577, '\xB3'}, {0x2578, '\xC4'}, {0x2579, '\xB3'}, {0x257A, '\xC4'},
    {0x257B, '\xB3'}, {0x257C, '\xC4'}, {0x257D, '\xB3'}, {0x257E, '\xC4'}, {0x257F, '\xB3'},
    {0x2581, '\xDC'}, {0x2582, '\xDC'}, {0x2583, '\xDC'}, {0x2585, '\xDC'}, {0x2586, '\xDB'},
    {0x2587, '\xDB'}, {0x2589, '\xDB'}, {0x258A, '\xDB'}, {0x258B, '\xDD'}, {0x258D, '\xDD'},
    {0x258E, '\xDD'}, {0x258F, '\xDD'}, {0x2594, '\xDF'}, {0x2595, '\xDE'}, {0x25AA, '\xFE'},
    {0x25CF, '\x07'}, {0x25B6, '\x10'}, {0x25C0, '\x11'}, {0x25B8, '\x10'}, {0x25C2, '\x11'},
};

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
  return byte != 0 ? byte : kReplacement;
}

}  // namespace platform
