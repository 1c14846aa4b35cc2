// The text-mode console over the PC's text cells.
#include "platform/bios/console.h"

#include <algorithm>

#include "platform/bios/speaker.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"

namespace platform {
namespace {

constexpr int kTabWidth = 8;

// Kept in this process, not in the PC's video state, where the cursor lives.
uint8_t g_attribute = 0x07;

// A cell holds the attribute in its high byte and the character in its low byte: attribute 07h
// gives 0720h.
uint16_t Blank() {
  return static_cast<uint16_t>(g_attribute << 8 | ' ');
}

bool InTextMode() {
  return GetVideoMode() == VideoMode::kText;
}

void ScrollUp(VideoState& video) {
  // The ranges overlap, which std::copy allows here because the destination starts before the
  // source.
  std::copy(video.text_cells + kTextColumns, video.text_cells + kTextRows * kTextColumns,
            video.text_cells);
  std::fill(video.text_cells + (kTextRows - 1) * kTextColumns,
            video.text_cells + kTextRows * kTextColumns, Blank());
}

// The teletype's position, with values from shared memory brought back onto the screen.
struct Cursor {
  int row{0};
  int col{0};
};

Cursor LoadCursor(const VideoState& video) {
  Cursor cursor;
  cursor.row = std::min<int>(video.cursor_row, kTextRows - 1);
  cursor.col = std::min<int>(video.cursor_col, kTextColumns - 1);
  return cursor;
}

// The column is left alone, so a bare LF continues below the current position.
void LineFeed(VideoState& video, Cursor& cursor) {
  if (cursor.row == kTextRows - 1) {
    ScrollUp(video);
  } else {
    ++cursor.row;
  }
}

void PutGlyph(VideoState& video, Cursor& cursor, uint8_t byte) {
  video.text_cells[cursor.row * kTextColumns + cursor.col] =
      static_cast<uint16_t>(g_attribute << 8 | byte);
  // The wrap happens as soon as the last column is filled, so a glyph in the bottom right cell
  // scrolls the screen at once.
  if (++cursor.col == kTextColumns) {
    cursor.col = 0;
    LineFeed(video, cursor);
  }
}

}  // namespace

void ConsoleWrite(std::string_view bytes) {
  if (!InTextMode() || bytes.empty()) return;
  VideoState& video = Pc().video;
  // The loop moves a local copy; the shared cursor is stored once, after the last byte.
  Cursor cursor = LoadCursor(video);
  bool changed = false;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    switch (byte) {
      case '\r':
        cursor.col = 0;
        break;
      case '\n':
        LineFeed(video, cursor);
        break;
      case '\b':
        if (cursor.col > 0) --cursor.col;
        break;
      case '\t':
        // At least one blank is written, so a TAB at column 8 goes on to 16. From column 79 it
        // wraps to column 0 of the next row, which ends the loop.
        do {
          PutGlyph(video, cursor, ' ');
        } while (cursor.col % kTabWidth != 0);
        break;
      case 0x07:
        // This only logs the tone, without waiting for it, and logs nothing while the last one
        // still sounds, so a run of BELs does not pile up.
        SpeakerBell();
        break;
      default:
        PutGlyph(video, cursor, byte);
        break;
    }
    changed = true;
  }
  video.cursor_row = static_cast<uint8_t>(cursor.row);
  video.cursor_col = static_cast<uint8_t>(cursor.col);
  if (changed) MarkVideoChanged();
}

void ConsoleClear() {
  if (!InTextMode()) return;
  VideoState& video = Pc().video;
  std::fill(std::begin(video.text_cells), std::end(video.text_cells), Blank());
  video.cursor_row = 0;
  video.cursor_col = 0;
  MarkVideoChanged();
}

void ConsoleSetCursor(int row, int col) {
  VideoState& video = Pc().video;
  // Clamped before narrowing: 256 cast straight to a byte would turn into row 0. There is no text
  // mode check, so the cursor also moves in graphics mode.
  video.cursor_row = static_cast<uint8_t>(std::clamp(row, 0, kTextRows - 1));
  video.cursor_col = static_cast<uint8_t>(std::clamp(col, 0, kTextColumns - 1));
  MarkVideoChanged();
}

void ConsoleGetCursor(int& row, int& col) {
  // Reports the position the next write would start from, leaving an off-screen value in shared
  // memory uncorrected.
  const Cursor cursor = LoadCursor(Pc().video);
  row = cursor.row;
  col = cursor.col;
}

void ConsoleSetAttribute(uint8_t attribute) {
  g_attribute = attribute;
}

uint8_t ConsoleAttribute() {
  return g_attribute;
}

}  // namespace platform
