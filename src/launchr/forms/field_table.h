// The shared table of the form on top: field lines, values, the form's geometry and the count of
// open forms.
//
// Field line columns (counted from 1), as screen-definition files write them:
//   1      entry type: "1" input field, "2" push button, other: kept, not interpreted
//   2-3    row            4-5    column of the first character
//   6-7    foreground     8-9    background (a button: the colour that erases it)
//   10-12  key code of a button        13-15  scan code of a button
//   16-18  display width  19-21  maximum length
//   22     kind           23     placeholder of the mask
//   24     not interpreted           25     auto-advance "1"
//   26-28  caret position at entry (a button: its group)
//   29     alignment "1" = right      30     protection: kNotProtected, kProtectedHidden or other
//   31-37  not interpreted
//   38..   mask (up to the first comma) or button caption; after the comma the help name
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "launchr/base/fixed_text.h"  // TrimTrailingBlanks

namespace launchr {

inline constexpr int kFieldEntries = 90;

// Entries 1 to 90; entry 0 is never used, so that indices read as the forms number them.
extern std::array<std::string, kFieldEntries + 1> FieldLine;
extern std::array<std::string, kFieldEntries + 1> FieldValue;

struct FormStateRecord {
  int16_t Top{0};
  int16_t Left{0};
  int16_t Bottom{0};
  int16_t Right{0};
  int16_t HeaderDigit{0};
  int16_t FirstInput{0};
  int16_t LastInput{0};
  int16_t FieldCount{0};
  int16_t ShownGroup{0};
};

extern FormStateRecord FormState;

// Number of forms and message boxes on the screen; 0 at start-up.
extern int16_t ScreenLevel;

// Palette attribute for a colour number written in a header line or field line.
int MapFormColour(int colour);

// Empties the table, FormState and ScreenLevel and forgets the forms' mouse, as at start-up.
void ResetFormEngine();

// ---- reading columns of a definition line
// --------------------------------------------------------

// Characters first..last (from 1) of a line; the part beyond the line's end is simply missing.
std::string_view LineColumns(std::string_view line, int first, int last);
// The character in column `column`, or a blank beyond the end.
char LineColumn(std::string_view line, int column);
// A numeric column: the number at its start with blanks ignored (an optional sign, then digits);
// a blank column, or one that starts with anything else, reads as 0.
int LineNumber(std::string_view line, int first, int last);

// The codes of FieldDefinition.protection. While field protection is in force, a field marked
// kNotProtected is edited as ever, one marked kProtectedHidden is drawn empty and passed over, and
// one with any other code is shown but passed over.
inline constexpr char kNotProtected = 'N';
inline constexpr char kProtectedHidden = 'P';

// Decoded columns of a field line.
struct FieldDefinition {
  char type{' '};
  int row{0};
  int column{0};
  int foreground{0};  // as written; callers map it with MapFormColour
  int background{0};
  int key_code{0};
  int scan_code{0};
  int width{0};
  int max_length{0};
  char kind{' '};
  char placeholder{' '};
  bool auto_advance{false};
  int caret_or_group{0};
  bool right_aligned{false};
  char protection{' '};
  std::string mask;       // column 38 to the first comma, trailing blanks removed
  std::string help_name;  // after the comma, trailing blanks removed
  std::string caption;    // column 38 to the end, trailing blanks removed (buttons)
};

FieldDefinition ParseFieldLine(std::string_view line);

}  // namespace launchr
