// Message boxes: a small framed box in the middle of the screen with one or two lines of text, or
// the lines of a help or text file, a separator and a row of buttons.
//
// Modes:
//   1   text1 and text2, buttons [Yes] [No] [Esc]; waits for Y, N or Esc
//   2   text1 and text2, button [Hit Any Key To Continue]; waits for any key
//   3   the help file text1 + ".HLP" (upper-case names), centred; waits for any key
//   4   text1 and text2, button [ESC-Cancel]; returns at once and leaves the box on the screen
//       for the caller's CloseScreen
//   13  the text file named text1, from the left edge; waits for any key
// In the waiting modes text1 receives the key that closed the box, in upper case (an extended
// key's scan code is left as it is). A help or text file that does not exist shows nothing and
// leaves text1 as it was; one that is empty shows a box holding only its button. Texts of modes
// 1, 2 and 4 are cut to 78 characters, the widest box the screen holds.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

inline constexpr int kMessageYesNo = 1;
inline constexpr int kMessageNotice = 2;
inline constexpr int kMessageHelpFile = 3;
inline constexpr int kMessageShowOnly = 4;
inline constexpr int kMessageTextFile = 13;

void MessageBox(std::string& text1, std::string_view text2, int mode);

// Geometry of a box for W characters of text and L lines (modes 3 and 13; modes 1, 2 and 4 use
// rows 10 to 15 whatever L is).
struct MessageBoxGeometry {
  int top{0};
  int left{0};
  int bottom{0};
  int right{0};
  int button_row{0};
};
MessageBoxGeometry MessageBoxLayout(int mode, int width, int lines);

// Centres text in `width` characters: (width - n) / 2 blanks before it, halves going to the even
// number, then cut or padded to the width.
std::string CentreText(std::string_view text, int width);

}  // namespace launchr
