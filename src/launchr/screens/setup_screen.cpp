#include "launchr/screens/setup_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_changes.h"
#include "launchr/forms/form_dialog.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/screens/document_printing.h"

namespace launchr {
namespace {

constexpr std::string_view kInvalidAlarmTime = " Invalid Alarm Time ";

constexpr int kCompanyNameField = 1;

// The record field that form field i edits.
template <typename Char>
struct RecordField {
  // Points into the record itself, so it must not outlive it; a one-character flag is passed as a
  // width of 1.
  Char* text;
  size_t width;
};

// Const and non-const records alike.
template <typename Record>
auto FieldOf(Record& r, int field)
    -> RecordField<std::conditional_t<std::is_const_v<Record>, const char, char>> {
  switch (field) {
    case 1:
      return {r.CompanyName, sizeof r.CompanyName};
    case 2:
      return {r.RunPassword, sizeof r.RunPassword};
    case 3:
      return {r.ExitPassword, sizeof r.ExitPassword};
    case 4:
      return {r.ShellPassword, sizeof r.ShellPassword};
    case 5:
      return {r.MaintenancePassword, sizeof r.MaintenancePassword};
    case 6:
      return {r.SaverMinutes, sizeof r.SaverMinutes};
    case 7:
      return {&r.PauseAfterRun, 1};
    case 8:
      return {&r.StayInDos, 1};
    case 9:
      return {&r.AlarmOn, 1};
    case 10:
      return {r.AlarmTime, sizeof r.AlarmTime};
    case 11:
      return {&r.AlarmAm, 1};
    case 12:
      return {&r.SpareFlag, 1};
    case 13:
      return {&r.ShowKeyBar, 1};
    default:
      // Callers test for this null: an unknown field number reads as empty text and stores
      // nothing.
      return {nullptr, 0};
  }
}

// Only the alarm time is checked, and only while it has the focus.
bool FocusedFieldPasses(int field) {
  // On failure the key loop neither saves nor moves on, but enters RunForm again for the same
  // field.
  if (field != kAlarmTimeField || AlarmTimePasses(FieldValue[kAlarmTimeField])) return true;
  std::string message(kInvalidAlarmTime);
  MessageBox(message, "", kMessageNotice);
  return false;
}

// F9 opens the printing screen over the setup form.
bool PrintingKey(int& /*field*/, const std::string& key) {
  if (!IsExtendedKey(key, kScanF9)) return false;
  DocumentPrinting();
  return true;
}

void Save() {
  // All 13 fields are written, changed or not, so FieldValue must have been filled for each of
  // them beforehand.
  for (int field = 1; field <= kSetupFields; ++field) {
    StoreSetupField(Settings, field, FieldValue[static_cast<size_t>(field)]);
  }
  SaveSettings();
}

}  // namespace

std::string SetupFieldText(const SettingsRecord& record, int field) {
  const auto f = FieldOf(record, field);
  if (f.text == nullptr) return {};
  return FixedText(f.text, f.width);
}

void StoreSetupField(SettingsRecord& record, int field, std::string_view value) {
  const auto f = FieldOf(record, field);
  if (f.text == nullptr) return;
  const std::string text =
      field == kCompanyNameField ? TrimTrailingBlanks(value) : std::string(value);
  PutFixedText(f.text, f.width, text);
}

bool AlarmTimePasses(std::string_view value) {
  // A field holding only blanks becomes empty here and so counts as no alarm time.
  const std::string text = TrimTrailingBlanks(value);
  if (text.empty()) return true;
  const std::string_view view(text);
  const int hour = LeadingNumber(view.substr(0, 2));
  // The size test also keeps substr from throwing on a single character. "0730" gives 7 and 30,
  // "12" gives 12 and 0, and "1300" fails on its hour.
  const int minute = view.size() > 2 ? LeadingNumber(view.substr(2, 2)) : 0;
  return hour >= 1 && hour <= 12 && minute >= 0 && minute <= 59;
}

void SetupScreen() {
  OpenFormScreen(kSetupScreenFile);
  ReloadSettings();
  // The password fields open to the maintenance password, which the owner gave to get here.
  const std::string maintenance =
      RawFixedText(Settings.MaintenancePassword, sizeof Settings.MaintenancePassword);
  SetAcceptedPasswords(maintenance, maintenance);
  const int fields = std::min<int>(FormState.LastInput, kSetupFields);
  for (int field = 1; field <= fields; ++field) {
    FieldValue[static_cast<size_t>(field)] = SetupFieldText(Settings, field);
  }
  const std::vector<std::string> copy = CopyFieldValues();
  ShowFields(0, 0);

  // A form without all its fields (a missing or broken screen file) could not show what it saves.
  if (FormState.LastInput >= kSetupFields) {
    FormDialog dialog{.field_mask = OpenFieldMask(FormState.LastInput),
                      .values_before = &copy,
                      .screen_key = PrintingKey,
                      .field_passes = FocusedFieldPasses};
    if (RunFormDialog(dialog) == FormDialogEnd::kSaved) Save();
  }
  CloseScreen();
}

}  // namespace launchr
