#include "launchr/forms/form_dialog.h"

#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/forms/form_changes.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/run_form.h"

namespace launchr {

FormDialogEnd RunFormDialog(FormDialog& dialog) {
  std::string key;
  for (;;) {
    RunForm(dialog.field, key, 0);
    if (IsCharacterKey(key, kEsc)) {
      if (dialog.values_before == nullptr || CancelConfirmed(*dialog.values_before)) {
        return FormDialogEnd::kCancelled;
      }
      continue;
    }
    if (IsExtendedKey(key, kScanF8)) {
      HotKeyDosShell(dialog.shell_password);  // it puts the drive and directory back
      continue;
    }
    if (dialog.screen_key != nullptr && dialog.screen_key(dialog.field, key)) continue;
    if (dialog.field_passes != nullptr && !dialog.field_passes(dialog.field)) continue;
    if (IsExtendedKey(key, kScanF10)) return FormDialogEnd::kSaved;
    NextField(dialog.field, key, dialog.field_mask);
  }
}

}  // namespace launchr
