// Opening a form: the window with its title, body text and separators, its fields and buttons.
#pragma once

#include <string>
#include <string_view>

#include "launchr/forms/field_table.h"

namespace launchr {

// The keep value of ShowScreen that keeps every entry the new form overwrites.
inline constexpr int kKeepEveryEntry = 99;

// Opens a form one level above the current one. `source` is a screen-definition file name, or a
// header line when it is longer than 15 characters. keep: with a file, kKeepEveryEntry keeps every
// entry the new form overwrites and n < 99 entries 1 to n; with a header line, the number of
// entries from 1 that the caller is about to overwrite.
//
// A file that is missing or has no header line draws nothing and gives an empty form (no entries);
// the entries 1 to keep of the form beneath are kept all the same, so whatever the caller writes
// into them comes back at CloseScreen. A file that ends early draws and loads what it holds.
void ShowScreen(std::string_view source, int keep);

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
