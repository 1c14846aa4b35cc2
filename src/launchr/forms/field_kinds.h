// The kinds of input field (column 22 of a field line): what each accepts as it is typed and how
// its value is normalised when the field is left.
//   "A" any text                "N" a number: digits, "+", "-" and "."
//   "F" digits, and "-" when right-aligned      "L" capital letters      "Y" "Y" or "N"
//   "C" a check box             "1" to "9" a radio button of that group
// Any other kind accepts everything, as "A" does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "launchr/forms/field_table.h"

namespace launchr {

// The codes of FieldDefinition.kind.
inline constexpr char kKindAnyText = 'A';
inline constexpr char kKindNumber = 'N';
inline constexpr char kKindDigits = 'F';
inline constexpr char kKindLetters = 'L';
inline constexpr char kKindYesNo = 'Y';
inline constexpr char kKindCheckBox = 'C';
inline constexpr char kKindFirstRadioGroup = '1';
inline constexpr char kKindLastRadioGroup = '9';

// The value of a check box that is ticked and of the radio button selected in its group; a field
// that is not marked is empty.
inline constexpr std::string_view kFieldMarked = "X";

bool IsCheckBoxKind(char kind);
bool IsRadioButtonKind(char kind);

// Whether a typed character (before it is put in upper case) goes into the field.
bool KindAccepts(const FieldDefinition& f, char c);

// The value as stored when the field is left: a number field's rounded to two decimals, then
// every kind's without leading and trailing blanks.
std::string NormalisedValue(char kind, std::string_view value);

// What a calculator result makes of the field's value: only an empty field of kind "A", "N" or
// "F" takes one, and only one it can hold; nothing otherwise. A number field whose mask has
// decimals holds the number without its point, so that the mask shows it with those decimals.
std::optional<std::string> PastedValue(const FieldDefinition& f, std::string_view mask,
                                       std::string_view value, std::string_view result);

}  // namespace launchr
