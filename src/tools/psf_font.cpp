#include "tools/psf_font.h"

#include <zlib.h>

#include <cstring>

namespace tools {

const uint16_t kCp437ToUnicode[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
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

namespace {

constexpr size_t kMaxFontFileBytes = 16u << 20;

uint32_t Le16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

uint32_t Le32(std::string_view b, size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

// PSF1 header: offset 0 magic 36 04 (2), 2 mode (1), 3 glyph height in bytes (1); glyphs follow
// at offset 4, 8 pixels wide. Mode bit 0: 512 glyphs instead of 256; bits 1 and 2: a unicode
// table follows the glyphs, per glyph 16-bit code points, FFFE before each sequence, FFFF at the
// end.
bool ParsePsf1(std::string_view b, PsfFont& font, std::string& error) {
  if (b.size() < 4) {
    error = "PSF1 header is truncated";
    return false;
  }
  const uint8_t mode = static_cast<uint8_t>(b[2]);
  font.width = 8;
  font.bytes_per_row = 1;
  font.height = static_cast<uint8_t>(b[3]);
  font.glyph_count = (mode & 0x01) ? 512 : 256;
  font.has_unicode_table = (mode & 0x06) != 0;
  const size_t glyph_bytes = static_cast<size_t>(font.glyph_count) * font.height;
  if (font.height == 0 || b.size() - 4 < glyph_bytes) {
    error = "PSF1 glyph data is truncated";
    return false;
  }
  font.glyphs.assign(b.begin() + 4, b.begin() + 4 + static_cast<std::ptrdiff_t>(glyph_bytes));
  font.unicode.assign(static_cast<size_t>(font.glyph_count), {});
  if (!font.has_unicode_table) return true;
  size_t at = 4 + glyph_bytes;
  for (int g = 0; g < font.glyph_count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > b.size()) {
        error = "PSF1 unicode table is truncated";
        return false;
      }
      const uint32_t u = Le16(b, at);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) {
        in_sequence = true;
      } else if (!in_sequence) {
        font.unicode[static_cast<size_t>(g)].push_back(u);
      }
    }
  }
  return true;
}

// Decodes one UTF-8 character at `at`; false for a malformed one.
bool NextUtf8(std::string_view b, size_t& at, uint32_t& code) {
  const uint8_t lead = static_cast<uint8_t>(b[at]);
  int extra = 0;
  if (lead < 0x80) {
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  if (at + 1 + static_cast<size_t>(extra) > b.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    const uint8_t c = static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    if ((c & 0xC0) != 0x80) return false;
    code = code << 6 | (c & 0x3F);
  }
  at += 1 + static_cast<size_t>(extra);
  return true;
}

// PSF2 header, 32-bit little-endian fields: 0 magic 72 B5 4A 86, 4 version, 8 header size,
// 12 flags (bit 0: unicode table), 16 glyph count, 20 bytes per glyph, 24 height, 28 width.
// Glyphs start at the header size; the unicode table follows them, per glyph UTF-8 characters,
// FE before each sequence, FF at the end.
bool ParsePsf2(std::string_view b, PsfFont& font, std::string& error) {
  if (b.size() < 32) {
    error = "PSF2 header is truncated";
    return false;
  }
  const uint32_t header_size = Le32(b, 8);
  const uint32_t flags = Le32(b, 12);
  const uint32_t count = Le32(b, 16);
  const uint32_t glyph_size = Le32(b, 20);
  const uint32_t height = Le32(b, 24);
  const uint32_t width = Le32(b, 28);
  if (width == 0 || width > 64 || height == 0 || height > 64 || count == 0 || count > 65536) {
    error = "PSF2 header has impossible dimensions";
    return false;
  }
  const uint32_t row_bytes = (width + 7) / 8;
  if (glyph_size != row_bytes * height) {
    error = "PSF2 glyph size does not match its width and height";
    return false;
  }
  const uint64_t glyph_bytes = static_cast<uint64_t>(count) * glyph_size;
  if (header_size < 32 || header_size > b.size() || b.size() - header_size < glyph_bytes) {
    error = "PSF2 glyph data is truncated";
    return false;
  }
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  font.bytes_per_row = static_cast<int>(row_bytes);
  font.glyph_count = static_cast<int>(count);
  font.has_unicode_table = (flags & 1) != 0;
  font.glyphs.assign(b.begin() + header_size,
                     b.begin() + header_size + static_cast<std::ptrdiff_t>(glyph_bytes));
  font.unicode.assign(count, {});
  if (!font.has_unicode_table) return true;
  size_t at = header_size + static_cast<size_t>(glyph_bytes);
  for (uint32_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at >= b.size()) {
        error = "PSF2 unicode table is truncated";
        return false;
      }
      const uint8_t c = static_cast<uint8_t>(b[at]);
      if (c == 0xFF) {
        ++at;
        break;
      }
      if (c == 0xFE) {
        ++at;
        in_sequence = true;
        continue;
      }
      uint32_t code = 0;
      if (!NextUtf8(b, at, code)) {
        error = "PSF2 unicode table holds malformed UTF-8";
        return false;
      }
      if (!in_sequence) font.unicode[g].push_back(code);
    }
  }
  return true;
}

}  // namespace

bool ReadFontFile(const std::string& path, std::string& bytes, std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged too
  if (file == nullptr) {
    error = "cannot open " + path;
    return false;
  }
  bytes.clear();
  char chunk[16384];
  for (;;) {
    const int got = gzread(file, chunk, sizeof chunk);
    if (got < 0) {
      error = "cannot read " + path + " (damaged compressed data)";
      gzclose(file);
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
    if (bytes.size() > kMaxFontFileBytes) {
      error = path + " is too large to be a console font";
      gzclose(file);
      return false;
    }
  }
  gzclose(file);
  return true;
}

bool ParsePsf(std::string_view bytes, PsfFont& font, std::string& error) {
  font = PsfFont{};
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0x36 &&
      static_cast<uint8_t>(bytes[1]) == 0x04) {
    return ParsePsf1(bytes, font, error);
  }
  if (bytes.size() >= 4 && Le32(bytes, 0) == 0x864AB572u) return ParsePsf2(bytes, font, error);
  error = "not a PSF1 or PSF2 font";
  return false;
}

bool BuildCp437Font(const PsfFont& font, uint8_t out[256][16], int& from_table,
                    std::string& error) {
  from_table = 0;
  if (font.width != 8 || font.height != 16) {
    error = "the font is " + std::to_string(font.width) + " x " + std::to_string(font.height) +
            ", not 8 x 16";
    return false;
  }
  for (int c = 0; c < 256; ++c) {
    int glyph = c < font.glyph_count ? c : -1;
    const uint32_t wanted = kCp437ToUnicode[c];
    if (font.has_unicode_table && wanted != 0) {
      for (int g = 0; g < font.glyph_count; ++g) {
        bool match = false;
        for (uint32_t u : font.unicode[static_cast<size_t>(g)]) match = match || u == wanted;
        if (match) {
          glyph = g;
          ++from_table;
          break;
        }
      }
    }
    if (glyph < 0) {
      std::memset(out[c], 0, 16);
    } else {
      std::memcpy(out[c], font.glyphs.data() + static_cast<size_t>(glyph) * 16, 16);
    }
  }
  return true;
}

}  // namespace tools
