// Moving between the input fields of a form after RunForm has handed back a key.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

// Shift-Tab and Up move `index` to the previous input field whose character in `field_mask` is
// "X", Tab, Down and Enter to the next one, wrapping between FirstInput and LastInput; any other
// key leaves it as it is. A mask that opens no field leaves index as it is too. A click on a field
// (a FocusKey) moves index to that field when the mask opens it.
void NextField(int& index, const std::string& key, std::string_view field_mask);

}  // namespace launchr
