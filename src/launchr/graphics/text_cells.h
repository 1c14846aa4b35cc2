// The text cells over the graphics screen: 80 columns of 8 pixels and rows of 16 pixels, row 1
// starting at pixel row 40 (below the top banner), so that rows 1 to 25 end at pixel row 439.
#pragma once

namespace launchr {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kFirstRowY = 40;

// The top-left pixel of the cell in text column `column` and text row `row` (both from 1).
constexpr int CellX(int column) {
  return (column - 1) * kCellWidth;
}
constexpr int CellY(int row) {
  return (row - 1) * kCellHeight + kFirstRowY;
}

// The cell holding a pixel; pixels left of or above the cells give columns and rows below 1.
struct TextCell {
  int row{0};
  int column{0};
};
constexpr TextCell CellAt(int x, int y) {
  const auto floor_div = [](int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
  };
  return TextCell{floor_div(y - kFirstRowY, kCellHeight) + 1, floor_div(x, kCellWidth) + 1};
}

}  // namespace launchr
