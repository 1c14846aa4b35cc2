#include "launchr/forms/field_kinds.h"

#include <algorithm>
#include <cstddef>

#include "launchr/base/fixed_text.h"
#include "launchr/forms/decimal_rounding.h"

namespace launchr {

bool IsCheckBoxKind(char kind) {
  return kind == kKindCheckBox;
}

bool IsRadioButtonKind(char kind) {
  return kind >= kKindFirstRadioGroup && kind <= kKindLastRadioGroup;
}

bool KindAccepts(const FieldDefinition& f, char c) {
  switch (f.kind) {
    case kKindNumber:
      return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    case kKindDigits:
      return (c >= '0' && c <= '9') || (f.right_aligned && c == '-');
    case kKindLetters:
      return c >= 'A' && c <= 'Z';
    case kKindYesNo:
      return c == 'Y' || c == 'N';
    default:
      return true;
  }
}

std::string NormalisedValue(char kind, std::string_view value) {
  std::string normalised(value);
  if (kind == kKindNumber && !IsBlankText(normalised)) normalised = RoundedNumberValue(normalised);
  return TrimBlanks(normalised);
}

std::optional<std::string> PastedValue(const FieldDefinition& f, std::string_view mask,
                                       std::string_view value, std::string_view result) {
  if (result.empty() || (f.kind != kKindAnyText && f.kind != kKindNumber && f.kind != kKindDigits))
    return std::nullopt;
  if (static_cast<int>(result.size()) > f.max_length || !value.empty()) return std::nullopt;
  const size_t point = mask.find('.');
  if (f.kind == kKindAnyText || point == std::string_view::npos) return std::string(result);
  const int decimals = static_cast<int>(
      std::count(mask.begin() + static_cast<std::ptrdiff_t>(point) + 1, mask.end(), f.placeholder));
  std::string scaled = ScaledInteger(result, decimals);
  // A number the field cannot hold would show with its leading digits missing.
  if (static_cast<int>(scaled.size()) > f.max_length) return std::nullopt;
  return scaled;
}

}  // namespace launchr
