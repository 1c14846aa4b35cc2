/*
 * Derives a widget's pixel box from its text cell and paints it from the outside in: frame, then
 * face, then caption or mark. That order matters because the face is a filled box that would cover
 * anything drawn there before it. Captions and field text are printed with a transparent
 * background, so the face shows through around the letters.
 */
#include "launchr/graphics/widgets.h"

#include <string>

#include "launchr/graphics/primitives.h"
#include "launchr/graphics/text_cells.h"

namespace launchr {

void DrawButton(int row, int column, int fg, int bg, std::string_view caption) {
  bool pressed = false;
  // The marker comes off before the caption is measured, so it adds nothing to the width.
  if (!caption.empty() && caption.back() == '~') {
    caption.remove_suffix(1);
    pressed = true;
  }
  const int x = CellX(column);
  const int y = CellY(row);
  const size_t first_bar = caption.find('|');
  int w = static_cast<int>(caption.size());
  int n = 1;
  if (first_bar != std::string_view::npos) {
    // The first line sets the width, with one more cell for the blank printed after it. "Save|all"
    // gives w = 5 and n = 2; at row 1, column 1 the box runs from (-3, 37) to (42, 74).
    w = static_cast<int>(first_bar) + 1;
    for (char c : caption) n += c == '|';
  }
  const int x1 = x - 3;
  const int x2 = x + 8 * w + 2;
  const int y1 = y - 3;
  const int y2 = y + 16 * (n - 1) + 18;
  // Erasing covers the outline's whole box, corners included, and returns before the text colours
  // or cursor are touched.
  if (fg == Transparent) {
    DrawLine(x1, y1, x2, y2, bg, kLineFilledBox);
    return;
  }
  // Black outline with open corners.
  DrawLine(x1 + 1, y1, x2 - 1, y1, 0, kLineStraight);
  DrawLine(x1, y1 + 1, x1, y2 - 1, 0, kLineStraight);
  DrawLine(x1 + 1, y2, x2 - 1, y2, 0, kLineStraight);
  DrawLine(x2, y1 + 1, x2, y2 - 1, 0, kLineStraight);
  // Swapping the two greys turns the light round, so the button looks pushed in.
  const int light = pressed ? 3 : 7;
  const int dark = pressed ? 7 : 3;
  // Light edge along the top and left, two pixels wide.
  DrawLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1, light, kLineStraight);
  // The inner lines stop a pixel short, here at x2 - 2 and at the bottom from x1 + 2, so light and
  // dark meet along a diagonal in the two shared corners.
  DrawLine(x1 + 1, y1 + 2, x2 - 2, y1 + 2, light, kLineStraight);
  DrawLine(x1 + 1, y1 + 3, x1 + 1, y2 - 2, light, kLineStraight);
  DrawLine(x1 + 2, y1 + 3, x1 + 2, y2 - 3, light, kLineStraight);
  // Dark edge along the bottom and right, two pixels wide.
  DrawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1, dark, kLineStraight);
  DrawLine(x1 + 2, y2 - 2, x2 - 1, y2 - 2, dark, kLineStraight);
  DrawLine(x2 - 1, y1 + 2, x2 - 1, y2 - 3, dark, kLineStraight);
  DrawLine(x2 - 2, y1 + 3, x2 - 2, y2 - 3, dark, kLineStraight);
  // The face is exactly the caption's cells: x1 + 3 is x, and x2 - 3 is x + 8 * w - 1.
  DrawLine(x1 + 3, y1 + 3, x2 - 3, y2 - 3, bg, kLineFilledBox);
  SetTextColour(fg, Transparent);
  if (first_bar == std::string_view::npos) {
    SetTextCursor(row, column);
    PrintText(caption);
    return;
  }
  // Every line but the last is printed with one blank after it.
  int k = 0;
  size_t start = 0;
  for (;;) {
    const size_t bar = caption.find('|', start);
    SetTextCursor(row + k, column);
    if (bar == std::string_view::npos) {
      // After a closing "|", start equals the caption's length, for which substr gives an empty
      // piece instead of throwing.
      PrintText(caption.substr(start));
      break;
    }
    std::string line(caption.substr(start, bar - start));
    line += ' ';
    PrintText(line);
    start = bar + 1;
    ++k;
  }
}

void DrawField(int row, int column, int width, int fg, int bg, std::string_view text, int style,
               int kind) {
  const int x = CellX(column);
  const int y = CellY(row);
  // The side edges lie one pixel outside the text cells, but top and bottom lie within the cell's
  // 16 rows, so fields on neighbouring rows do not overlap.
  const int x1 = x - 1;
  const int x2 = x + 8 * width;
  const int y1 = y;
  const int y2 = y + 15;
  const int top_left = 0;
  const int bottom_right = style == kFieldSunken ? 7 : 0;
  if (kind == kFieldText || kind == kFieldCheckBox) {
    DrawLine(x1, y1, x2, y1, top_left, kLineStraight);
    DrawLine(x1, y1, x1, y2, top_left, kLineStraight);
    // Starts at x1 + 1, as the right edge starts at y1 + 1, to leave the bottom left and top right
    // corners black.
    DrawLine(x1 + 1, y2, x2, y2, bottom_right, kLineStraight);
    DrawLine(x2, y1 + 1, x2, y2, bottom_right, kLineStraight);
    DrawLine(x1 + 1, y1 + 1, x2 - 1, y2 - 1, bg, kLineFilledBox);
  }
  if (kind == kFieldText) {
    SetTextCursor(row, column);
    SetTextColour(fg, Transparent);
    PrintText(text);
  } else if (kind == kFieldCheckBox) {
    if (!text.empty()) {
      // Each diagonal of the cross is three lines set a pixel apart, which makes the stroke
      // thicker.
      DrawLine(x1 + 4, y1 + 2, x2 - 3, y2 - 3, fg, kLineStraight);
      DrawLine(x1 + 3, y1 + 2, x2 - 3, y2 - 2, fg, kLineStraight);
      DrawLine(x1 + 3, y1 + 3, x2 - 4, y2 - 2, fg, kLineStraight);
      DrawLine(x1 + 3, y2 - 3, x2 - 4, y1 + 2, fg, kLineStraight);
      DrawLine(x1 + 3, y2 - 2, x2 - 3, y1 + 2, fg, kLineStraight);
      DrawLine(x1 + 4, y2 - 2, x2 - 3, y1 + 3, fg, kLineStraight);
    }
  } else if (kind == kFieldRadioButton) {
    // Size and place come from the cell alone; width and style have no effect on a radio button.
    const int cx = x1 + 8;
    const int cy = y1 + 8;
    DrawCircle(cx, cy, 7, top_left);
    for (int r = 1; r <= 6; ++r) DrawCircle(cx, cy, r, bg);
    // With empty text the dot's circles are drawn in bg and blend into the face.
    const int dot = text.empty() ? bg : fg;
    for (int r = 1; r <= 4; ++r) DrawCircle(cx, cy, r, dot);
  }
}

}  // namespace launchr
