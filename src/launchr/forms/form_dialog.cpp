/*
 * Opens a form with empty values and runs its key loop until it is cancelled or saved. Each pass
 * lets RunForm edit the focused field and then offers the key to one handler after another; the
 * handler order decides who sees a key first.
 */
#include "launchr/forms/form_dialog.h"

#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_changes.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"

namespace launchr {

void OpenFormScreen(std::string_view file_name) {
  ShowScreenFile(file_name, kKeepEveryEntry);
  PasswordState = kProtectionInForce;
  for (int i = 1; i <= FormState.FieldCount; ++i) FieldValue[static_cast<size_t>(i)].clear();
  ShowButtonGroup(1);
}

FormDialogEnd RunFormDialog(FormDialog& dialog) {
  std::string key;
  for (;;) {
    RunForm(dialog.field, key, 0);
    if (IsCharacterKey(key, kEsc)) {
      if (dialog.values_before == nullptr || CancelConfirmed(*dialog.values_before)) {
        return FormDialogEnd::kCancelled;
      }
      // A refused cancel goes back to the same field with the values as they are.
      continue;
    }
    if (IsExtendedKey(key, kScanF8)) {
      HotKeyDosShell(dialog.shell_password);  // it puts the drive and directory back
      continue;
    }
    // The screen's own handler runs before the field check, so it can take a key even while the
    // focused field would not pass.
    if (dialog.screen_key != nullptr && dialog.screen_key(dialog.field, key)) continue;
    // A field that fails keeps the focus, and F10 cannot save past it.
    if (dialog.field_passes != nullptr && !dialog.field_passes(dialog.field)) continue;
    if (IsExtendedKey(key, kScanF10)) return FormDialogEnd::kSaved;
    NextField(dialog.field, key, dialog.field_mask);
  }
}

}  // namespace launchr
