// The window stack: each open form has a window picture of the screen beneath it and, from the
// second level on, a form-state file holding the FormState and table entries of the form beneath.
//
// Files of level k, in TempDir (LL = the last two digits of "0" + k):
//   window picture  "tmpvga" + LL + "." + NodeNumber   written at every level
//   form state      "tmpscr" + LL + "." + NodeNumber   written when k >= 2
// (both by ShowScreenFile and ShowScreenHeader)
//
// Form-state file (16-bit signed little-endian integers):
//   offset  0  2  Top of the form beneath
//           2  2  Left
//           4  2  Bottom
//           6  2  Right
//           8  2  FirstInput
//          10  2  LastInput
//          12  2  FieldCount
//          14  2  HeaderDigit
//          16  2  ShownGroup
//          18  2  n, the number of bytes that follow
//          20  n  FieldLine(1), byte 1, FieldValue(1), byte 1, FieldLine(2), byte 1, ...
// Bytes beyond 20 + n are ignored.
#pragma once

#include <string>
#include <string_view>

#include "launchr/forms/field_table.h"

namespace launchr {

inline constexpr char kKeptSeparator = '\x01';

// "01", "02", ... "10", ...: the last two digits of "0" followed by the level.
std::string LevelDigits(int level);
std::string WindowPictureName(int level);
std::string FormStateFileName(int level);

// Appends FieldLine(i) + byte 1 + FieldValue(i) + byte 1 to kept. A byte 1 inside the text would
// split the entry in two when it is read back, so it is kept as a blank.
void AppendKeptEntry(std::string& kept, int entry);

// The bytes of a form-state file. False when kept is too long for its 16-bit length.
bool EncodeFormState(const FormStateRecord& state, std::string_view kept, std::string& bytes);
// Restores FormState and the kept entries from the bytes of a form-state file. A file shorter than
// its header says changes nothing and gives false.
bool ApplyFormState(std::string_view bytes);

// Starts the record of what the form opening at ScreenLevel has saved: nothing yet.
void ForgetLevelFiles();

// Saves the screen area of a window about to be drawn at ScreenLevel (x in byte columns, y in
// pixels), and the form beneath (when ScreenLevel >= 2). What could not be written to its file is
// kept in memory instead, so CloseScreen at that level restores it all the same.
void SaveWindowPicture(int left, int y1, int right, int y2);
void SaveFormBeneath(std::string_view kept);

// Removes the form or message box on top: its window is cleared, the saved pixels come back, and
// at levels from 2 on the form beneath gets its FormState and entries back. ScreenLevel drops by 1.
// With no form open it does nothing.
void CloseScreen();

}  // namespace launchr
