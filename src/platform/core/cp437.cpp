// Code page 437 and UTF-8 for host programs' text: ASCII stays as it is (control codes keep their
// meaning), the upper half maps through the glyph table.
#include "platform/core/cp437.h"

#include "platform/core/cp437_glyphs.h"

namespace platform {

namespace {

// Searches only the upper half of the table, so a character whose glyph sits below 0x80 there,
// such as a smiling face, becomes "?" instead of turning into a control code.
char FromCodePoint(uint32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  for (int i = 0; i < 128; ++i) {
    if (kCp437Glyphs[0x80 + i] == code_point) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
  // C0 and C1 could only start overlong forms of ASCII, and leads above F4 would pass U+10FFFF, so
  // neither counts as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string Utf8ToCp437(std::string_view bytes, std::string& pending) {
  std::string in = pending + std::string(bytes);
  pending.clear();
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const unsigned char lead = static_cast<unsigned char>(in[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const int length = SequenceLength(lead);
    if (length == 0) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // A cut-off sequence is held back only while the bytes after its lead are all continuation
    // bytes. Otherwise more input could not complete it, and it falls through to be handled as
    // invalid.
    if (i + static_cast<size_t>(length) > in.size()) {
      bool continues = true;
      for (size_t k = i + 1; k < in.size(); ++k) {
        continues = continues && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80;
      }
      if (continues) {
        pending = in.substr(i);
        break;
      }
    }
    // Keeps the lead's payload bits, then adds six per continuation byte: E2 82 AC gives 0x2, 0x82
    // and 0x20AC, the euro sign.
    uint32_t code_point = lead & (0xFF >> (length + 1));
    bool valid = i + static_cast<size_t>(length) <= in.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Only the lead is consumed, so the byte that broke the sequence is examined afresh: E2 41
    // yields E2 and then "A".
    if (!valid) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    out += FromCodePoint(code_point);
    i += static_cast<size_t>(length);
  }
  return out;
}

std::string Cp437ToUtf8(uint8_t byte) {
  std::string out;
  // Bytes below 0x80 bypass the glyph table, so 0x0A stays a line feed.
  AppendUtf8(out, byte < 0x80 ? byte : kCp437Glyphs[byte]);
  return out;
}

void AppendUtf8(std::string& out, uint32_t code_point) {
  if (code_point > 0x10FFFF) code_point = 0xFFFD;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+2588, for example, splits into 0x2, 0x16 and 0x08 and is written as E2 96 88.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace platform
