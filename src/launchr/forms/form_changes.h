// The change test behind Esc on a form that edits stored data.
#pragma once

#include <string>
#include <vector>

namespace launchr {

// Forms keep at most this many values for the change test.
inline constexpr int kChangeTestFields = 80;

// The values of the form's input fields (1 to LastInput, at most 80) as they are now; entry 0 of
// the copy is field 1.
std::vector<std::string> CopyFieldValues();
// Whether any input field differs from the copy (leading and trailing blanks aside, which the form
// engine removes when a field is left).
bool FieldValuesChanged(const std::vector<std::string>& copy);
// Esc on a screen that edits stored data: true to leave. Nothing changed leaves at once; otherwise
// " Are you sure you wish to cancel? " must be answered "Y".
bool CancelConfirmed(const std::vector<std::string>& copy);

}  // namespace launchr
