// Push buttons, input fields, check boxes and radio buttons, built from lines and circles.
//
// Their 3-D edges use the attributes 0 (black), 3 (dark grey) and 7 (white).
#pragma once

#include <string_view>

namespace launchr {

// A 3-D push button whose caption starts at text cell (row, column). A caption ending in "~" is
// drawn pressed (the "~" is not shown); each "|" starts a new caption line, and the button is as
// wide as the text before the first "|". fg = Transparent erases the button with bg instead.
// Leaves TextColours at (fg, Transparent) and TextCursor after the last caption line.
void DrawButton(int row, int column, int fg, int bg, std::string_view caption);

// Styles of DrawField: the field being edited is sunken, every other one flat.
inline constexpr int kFieldSunken = 2;
inline constexpr int kFieldFlat = 3;
// Kinds of DrawField: a text field showing text; a check box, crossed when text is not empty; a
// radio button, dotted when text is not empty (no frame).
inline constexpr int kFieldText = 0;
inline constexpr int kFieldCheckBox = 1;
inline constexpr int kFieldRadioButton = 2;

// A framed field at text cell (row, column), width characters wide, in a style and of a kind.
void DrawField(int row, int column, int width, int fg, int bg, std::string_view text, int style,
               int kind);

}  // namespace launchr
