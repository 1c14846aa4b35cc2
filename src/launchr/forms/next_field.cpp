#include "launchr/forms/next_field.h"

#include "launchr/base/key_names.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_mouse.h"

namespace launchr {
namespace {

bool FieldOpen(std::string_view field_mask, int index) {
  return index >= 1 && static_cast<size_t>(index) <= field_mask.size() &&
         field_mask[static_cast<size_t>(index - 1)] == kFieldOpen;
}

}  // namespace

std::string OpenFieldMask(int count) {
  return std::string(static_cast<size_t>(count > 0 ? count : 0), kFieldOpen);
}

void NextField(int& index, const std::string& key, std::string_view field_mask) {
  // A click on a field: the focus goes there when the mask opens it.
  if (const int clicked = FocusKeyField(key); clicked != 0) {
    if (clicked >= FormState.FirstInput && clicked <= FormState.LastInput &&
        FieldOpen(field_mask, clicked)) {
      index = clicked;
    }
    return;
  }
  int step = 0;
  if (IsExtendedKey(key, kScanShiftTab) || IsExtendedKey(key, kScanUp)) step = -1;
  if (key == CharacterKey(kTab) || key == CharacterKey(kEnter) || IsExtendedKey(key, kScanDown))
    step = 1;
  if (step == 0) return;

  const int first = FormState.FirstInput;
  const int last = FormState.LastInput;
  if (last < first) return;
  // Each field is tried at most once, so a mask that opens none leaves the index alone.
  int candidate = index;
  for (int tries = last - first + 1; tries > 0; --tries) {
    candidate += step;
    if (candidate < first) candidate = last;
    if (candidate > last) candidate = first;
    if (FieldOpen(field_mask, candidate)) {
      index = candidate;
      return;
    }
  }
}

}  // namespace launchr
