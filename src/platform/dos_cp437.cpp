// Code page 437 and UTF-8: the upper half of the code page as Unicode code points.
#include "platform/dos_cp437.h"

namespace platform {

namespace {

// Text is converted in both directions through this one table, whose index is the code page byte
// minus 0x80. Going to UTF-8 is a direct lookup, while the way back searches the table for the
// code point. Utf8ToCp437 carries an unfinished sequence over in `pending`, so each stream needs
// its own string, passed again with every chunk in order.
constexpr uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// ASCII maps to itself. For example, 0x00E9 is found at index 2 and gives byte 0x82.
char FromCodePoint(uint32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  for (int i = 0; i < 128; ++i) {
    if (kUpperHalf[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
  // C0 and C1 could only start overlong forms, and F5 upwards would lie beyond U+10FFFF, so none
  // of them counts as a lead byte.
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
    if (i + static_cast<size_t>(length) > in.size()) {
      // A cut-off tail waits only if everything after the lead is a continuation byte. Otherwise
      // more input could not complete it, and it falls through to be handled as invalid.
      bool continues = true;
      for (size_t k = i + 1; k < in.size(); ++k) {
        continues = continues && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80;
      }
      if (continues) {
        pending = in.substr(i);
        break;
      }
    }
    // The shift strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F
    // for three and 0x07 for four. C3 A9 thus gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t code_point = lead & (0xFF >> (length + 1));
    bool valid = i + static_cast<size_t>(length) <= in.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Only the lead is passed on; the bytes after it are examined afresh, as one may start a
      // character.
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
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  const uint32_t cp = kUpperHalf[byte - 0x80];
  std::string out;
  // Table values are 16 bits wide and none is below 0x80, so two or three bytes suffice: 0x2592
  // becomes E2 96 92.
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace platform
