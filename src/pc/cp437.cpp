/*
 * Converts text between code page 437 and UTF-8 through one glyph table. GlyphOf reads that table
 * for both directions: Cp437ToUtf8 encodes the glyph of each byte, and Utf8ToCp437 decodes a
 * character and searches for the byte with that glyph. Neither keeps state between calls.
 */
#include "pc/cp437.h"

#include <cstdint>

#include "platform/core/cp437.h"
#include "platform/core/cp437_glyphs.h"

namespace pc {
namespace {

// NUL shows nothing on the screen; a dump shows it as a blank.
char16_t GlyphOf(uint8_t byte) {
  return byte == 0 ? u' ' : static_cast<char16_t>(platform::kCp437Glyphs[byte]);
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) platform::AppendUtf8(out, GlyphOf(static_cast<uint8_t>(b)));
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    uint32_t code = 0;
    size_t length = 0;
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      code = b & 0x1F;
      length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      code = b & 0x0F;
      length = 3;
    } else if ((b & 0xF8) == 0xF0) {
      code = b & 0x07;
      length = 4;
    }
    // A stray continuation byte leaves length 0, and a sequence cut off by the end of the text
    // fails the size test, so the loop below never reads past the end.
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const uint8_t c = static_cast<uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (c & 0x3F);
    }
    if (!valid) {
      out += static_cast<char>(b);  // not UTF-8: a code page 437 byte as it stands
      ++i;
      continue;
    }
    i += length;
    char mapped = '?';
    // Byte 0 is left out because GlyphOf gives it a blank. For example, C3 A9 decodes to 0xE9,
    // which is found at byte 0x82.
    for (int byte = 1; byte < 256; ++byte) {
      if (byte >= 0x20 && byte < 0x7F) continue;
      if (GlyphOf(static_cast<uint8_t>(byte)) == code) {
        mapped = static_cast<char>(byte);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

}  // namespace pc
