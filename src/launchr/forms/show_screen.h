// Opening a form: the window with its title, body text and separators, its fields and buttons.
#pragma once

#include <string>
#include <string_view>

#include "launchr/forms/field_table.h"
#include "launchr/graphics/program_palette.h"

namespace launchr {

// The colours every window has whatever its file says: the outline, the light bevel and the upper
// half of a separator, the dark bevel and the lower half; and a push button's text and face.
inline constexpr int kFrameOutline = kBlack;
inline constexpr int kFrameLight = kWhite;
inline constexpr int kFrameDark = kGrey4;
inline constexpr int kButtonText = kBlack;
inline constexpr int kButtonFace = kGrey5;

// The keep value of ShowScreenFile that keeps every entry the new form overwrites.
inline constexpr int kKeepEveryEntry = 99;

// Opens the form of a screen-definition file (ScreenFilePrefix + file_name) one level above the
// current one: its window, body text, separators, entries and the buttons of group 0. keep:
// kKeepEveryEntry keeps every entry of the form beneath that the new form overwrites, n < 99
// entries 1 to n.
//
// A file that is missing or has no header line draws nothing and gives an empty form (no entries);
// the entries 1 to keep of the form beneath are kept all the same, so whatever the caller writes
// into them comes back at CloseScreen. A file that ends early draws and loads what it holds.
void ShowScreenFile(std::string_view file_name, int keep);

// Opens an empty window one level above the current one from a header line alone (as a message
// box builds it); keep is the number of entries from 1 that the caller is about to overwrite.
void ShowScreenHeader(std::string_view header_line, int keep);

// Draws input fields first to last with their values, inactive; first = 0 draws them all.
void ShowFields(int first, int last);

// Hides the buttons of the group on screen (unless it is 0) and shows those of `group`.
void ShowButtonGroup(int group);

// The characters a text field is shown across by ShowFields, and while protection keeps it
// closed: its mask's length, or without a mask the smaller of its width and maximum length.
int ShownFieldWidth(const FieldDefinition& f);

// Whether protected fields are closed: the password prompt has not opened them and the master
// password was not given.
bool FieldProtectionInForce();

// The field's display text: the mask with the value merged into its placeholder positions, from
// the right for a right-aligned field, from the left otherwise. Characters for which no position
// is left are dropped; positions without a character show a blank.
std::string MergeIntoMask(std::string_view mask, char placeholder, std::string_view value,
                          bool right_aligned);

}  // namespace launchr
