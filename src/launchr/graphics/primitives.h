// The drawing primitives every screen of LAUNCHR draws with, and their shared state.
//
// Coordinates: pixels (x 0 to 639, y 0 to 479); text cells (row, column from 1) whose top-left
// pixel is x = (column - 1) * 8, y = (row - 1) * 16 + 40; byte columns 1 to 80 (an 8-pixel column,
// byte column c coinciding with text column c) for region and picture operations. Colours are
// palette attributes 0 to 15 (their low four bits are used); 99 is Transparent. Nothing drawn past
// the screen's edge appears; nothing is checked beyond that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launchr {

// As a text background: paint no background. As a button foreground: erase the button.
inline constexpr int Transparent = 99;

inline constexpr size_t kWorkBufferBytes = 32010;
inline constexpr size_t kCursorBufferBytes = 300;

struct TextCursorRecord {
  int16_t row{1};
  int16_t column{1};
};

struct TextColoursRecord {
  int16_t foreground{7};
  int16_t background{0};
};

// Where PrintText writes next, and the colours it uses.
extern TextCursorRecord TextCursor;
extern TextColoursRecord TextColours;
// Region buffers (layout in raster.h): WorkBuffer for screen copies, scrolling and picture
// transfer, 32010 bytes; CursorBuffer for the pixels under the form engine's caret, 300 bytes,
// filled with blanks at start-up.
extern std::string WorkBuffer;
extern std::string CursorBuffer;

// Puts TextCursor, TextColours and both buffers back as at start-up.
void ResetDrawingState();

// Modes of DrawLine, compared in upper case: the straight line between the points, the outline of
// the rectangle with opposite corners (x1, y1) and (x2, y2), or that rectangle filled; a mode
// that is neither "B" nor "BF" draws the line. Both end points are included.
inline constexpr std::string_view kLineStraight = "";
inline constexpr std::string_view kLineBox = "B";
inline constexpr std::string_view kLineFilledBox = "BF";
void DrawLine(int x1, int y1, int x2, int y2, int colour, std::string_view mode);
// Outline of the circle centred on (x, y): the pixels whose distance from the centre rounds to
// radius, so that circles of radius 1, 2, ... r together cover a whole disc (the smallest one
// takes the centre pixel too). A negative radius draws nothing.
void DrawCircle(int x, int y, int radius, int colour);
void PlotPoint(int x, int y, int colour);
// Sounds the speaker for a duration in clock ticks of 1/18.2 s, and waits until it has finished.
void PlaySound(int frequency_hz, float duration_ticks);

// Fills the text's cells with bg unless bg is Transparent, then draws its glyphs in fg when the
// text without trailing blanks is not empty. x need not be a multiple of 8.
void DrawText(std::string_view text, int x, int y, int fg, int bg);
void SetTextCursor(int row, int column);
void SetTextColour(int fg, int bg);
// DrawText at TextCursor in TextColours; the column then moves on by the text's length (no
// wrapping; the row stays).
void PrintText(std::string_view text);

// Copies byte columns x1..x2 of pixel rows y1..y2 into buffer (refused, false, when it would not
// fit: the buffer is never written past its length).
bool GetRegion(int x1, int y1, int x2, int y2, std::string& buffer);
// Copies the region held in buffer back with its top-left corner at byte column x, pixel row y.
bool PutRegion(int x, int y, const std::string& buffer);
// Draws the picture file named by path (trailing blanks removed; empty or ending in "\") followed
// by name, at byte column x, pixel row y, through WorkBuffer. A missing file draws nothing.
bool LoadPicture(std::string_view path, std::string_view name, int x, int y);
// Writes byte columns x1..x2 of pixel rows y1..y2 to the picture file path + name.
bool SavePicture(std::string_view path, std::string_view name, int x1, int y1, int x2, int y2);

// Moves the block of byte columns x1..x2 and text rows row1..row2 by `amount` text rows (negative
// = up) along axis 2 (vertical; other axes do nothing), in chunks that fit WorkBuffer, taken from
// the leading edge so that no chunk's source is overwritten before it is copied. The rows the
// move uncovers keep their old pixels.
void ScrollRegion(int x1, int row1, int x2, int row2, int axis, int amount);

}  // namespace launchr
