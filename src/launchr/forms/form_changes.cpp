/*
 * Tells whether the input fields still hold the values copied earlier, and asks before a cancel
 * would drop a change. The copy is taken as the form opens, and the same form must be on top when
 * it is compared.
 */
#include "launchr/forms/form_changes.h"

#include <algorithm>
#include <string_view>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/message_box.h"

namespace launchr {
namespace {

constexpr std::string_view kCancelQuestion = " Are you sure you wish to cancel? ";

// The limit is clamped to 0 to 80: a LastInput of 85 compares 80 fields, a negative one none.
int ComparedFields() {
  return std::clamp<int>(FormState.LastInput, 0, std::min(kChangeTestFields, kFieldEntries));
}

}  // namespace

std::vector<std::string> CopyFieldValues() {
  std::vector<std::string> copy;
  for (int i = 1; i <= ComparedFields(); ++i) copy.push_back(FieldValue[static_cast<size_t>(i)]);
  return copy;
}

bool FieldValuesChanged(const std::vector<std::string>& copy) {
  // The shorter count wins, so the index never runs past the copy.
  const int count = std::min(ComparedFields(), static_cast<int>(copy.size()));
  for (int i = 1; i <= count; ++i) {
    if (TrimBlanks(FieldValue[static_cast<size_t>(i)]) !=
        TrimBlanks(copy[static_cast<size_t>(i - 1)])) {
      return true;
    }
  }
  return false;
}

bool CancelConfirmed(const std::vector<std::string>& copy) {
  if (!FieldValuesChanged(copy)) return true;
  std::string answer(kCancelQuestion);
  // The box replaces the question in answer with the key pressed, so N and Esc both mean staying
  // on the form.
  MessageBox(answer, "", kMessageYesNo);
  return answer == "Y";
}

}  // namespace launchr
