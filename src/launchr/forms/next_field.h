// Moving between the input fields of a form after RunForm has handed back a key.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

// A field mask holds one character per input field from field 1; a field whose character is
// kFieldOpen can be reached by NextField, any other is passed over.
inline constexpr char kFieldOpen = 'X';

// A mask that opens fields 1 to `count` (none for a count below 1).
std::string OpenFieldMask(int count);

// Shift-Tab and Up move `index` to the previous input field whose character in `field_mask` is
// kFieldOpen, Tab, Down and Enter to the next one, wrapping between FirstInput and LastInput; any
// other key leaves it as it is. A mask that opens no field leaves index as it is too. A click on a
// field (a FocusKey) moves index to that field when the mask opens it.
void NextField(int& index, const std::string& key, std::string_view field_mask);

}  // namespace launchr
