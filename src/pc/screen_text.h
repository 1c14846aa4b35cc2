// Reads back the text a person sees on the PC's screen.
//
// Text mode: the characters of the 80 x 25 cells. Graphics mode: the ROM font's glyphs found at
// any pixel position in any two colours; glyphs side by side 8 pixels apart make a run, and runs at
// about the same height make a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/glyph_search.h"
#include "platform/core/pc_memory.h"

namespace pc {

// Every glyph cell of the ROM font on the 640 x 480 picture, in reading order (top to bottom, left
// to right). Blank and solid glyphs, and the box-drawing and block characters, are never reported:
// they cannot be told from empty or drawn areas. Lines read as runs of stroke glyphs; only runs
// that hold some other glyph count as text.
std::vector<GlyphHit> FindGlyphs(const platform::PcMemory& pc);

// The screen's text as lines of code page 437 bytes, trailing blanks removed. Text mode gives all
// 25 rows; graphics mode one line per band of text found, columns kept as a person would read them.
std::vector<std::string> ReadScreenLines(const platform::PcMemory& pc);

// ReadScreenLines for a screen read again and again: it keeps the last picture and the glyphs
// found on it, and on each reading searches again only the cells over pixel rows that changed,
// so that a reading of a screen that changed a little (a clock ticking) costs next to nothing.
// Glyphs are searched on its own copy of the picture, never on the live planes: a program drawing
// during a reading would otherwise leave text found on newer pixels than the copy holds, and once
// the pixels went back to what the copy holds the reader would never look at those rows again.
class ScreenReader {
 public:
  const std::vector<std::string>& Read(const platform::PcMemory& pc);

 private:
  bool valid_{false};  // planes_ and rows_ describe the last graphics picture read
  uint8_t planes_[4][platform::kPlaneBytes]{};
  std::vector<std::vector<GlyphHit>> rows_;  // the glyphs found, by the pixel row of their top
  std::vector<std::string> lines_;
};

// True when `text` (code page 437) appears on a line of the screen; a '\n' in it stands for the
// end of one line and the start of the next.
bool ScreenShows(const std::vector<std::string>& lines, std::string_view text);

}  // namespace pc
