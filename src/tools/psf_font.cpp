/*
 * Turns a console font file into a 256-entry table of 8 x 16 glyphs in three steps run in this
 * order: ReadFontFile loads the bytes, ParsePsf chooses a parser by the magic number and fills a
 * PsfFont, and BuildCp437Font chooses a glyph for each code page position. The two parsers leave
 * the same glyph and code point layout, so the last step needs no knowledge of the format.
 * Failures come back as false with a message, and the output may then be partly filled.
 */
#include "tools/psf_font.h"

#include <zlib.h>

#include <cstring>

#include "platform/core/cp437_glyphs.h"

namespace tools {

namespace {

// 16 MiB, counted after inflation: a small gzip file can inflate to far more than its size on
// disk.
constexpr size_t kMaxFontFileBytes = 16u << 20;

// The caller must have checked that at + 1 lies inside b, as operator[] checks nothing. The casts
// through uint8_t keep a byte such as 0xFF from being sign-extended where char is signed.
uint32_t Le16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

// Bytes 72 B5 4A 86 give 0xB572 and 0x864A, joined as 0x864AB572, the value ParsePsf compares
// with.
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
  // A height of 0 would need no glyph bytes and pass the size test, so it is refused by itself.
  // With 512 glyphs of 16 rows, 8192 bytes must follow the header.
  if (font.height == 0 || b.size() - 4 < glyph_bytes) {
    error = "PSF1 glyph data is truncated";
    return false;
  }
  font.glyphs.assign(b.begin() + 4, b.begin() + 4 + static_cast<std::ptrdiff_t>(glyph_bytes));
  // One list per glyph exists even without a table, so indexing by glyph stays valid.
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
        // Stays set until the glyph's FFFF, so the code points of later sequences are skipped too;
        // single code points count while they stand before the first FFFE.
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
  // E2 96 88 starts with code 2 and extra 2, and the loop below takes it to 0x96, then 0x2588. On
  // failure `at` stays where it was.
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
  // These limits also keep the 32-bit product below small: at most 8 row bytes times 64 rows, 512
  // bytes a glyph.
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
  // header_size is compared with the file size before the subtraction, which would otherwise wrap
  // to a huge unsigned number.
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
      // FF and FE are tested before decoding because NextUtf8 refuses both as lead bytes.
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
    // Checked after each chunk, so the buffer passes the limit by at most 16384 bytes before
    // reading stops.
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
    // A font of fewer than 256 glyphs leaves the higher positions at -1, which become blank unless
    // the table names a glyph for them.
    int glyph = c < font.glyph_count ? c : -1;
    const uint32_t wanted = platform::kCp437Glyphs[c];
    if (font.has_unicode_table && wanted != 0) {
      for (int g = 0; g < font.glyph_count; ++g) {
        bool match = false;
        for (uint32_t u : font.unicode[static_cast<size_t>(g)]) match = match || u == wanted;
        // The first glyph listing the code point wins, and the break counts a position once, so
        // from_table is at most 256.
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
      // The offset glyph * 16 holds because 8 x 16 was required above and both parsers then store
      // one byte per row.
      std::memcpy(out[c], font.glyphs.data() + static_cast<size_t>(glyph) * 16, 16);
    }
  }
  return true;
}

}  // namespace tools
