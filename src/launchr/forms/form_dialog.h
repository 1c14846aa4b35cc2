// The dialog a form screen runs once its fields are shown: RunForm on the focused field, then Esc
// to leave (asking first when a value changed), F8 for the DOS shell, F10 to save, and any other
// key moving between the open fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launchr {

enum class FormDialogEnd { kCancelled, kSaved };

struct FormDialog {
  // The field RunForm edits first, then the focused one; NextField moves it by field_mask.
  int field{1};
  std::string field_mask{};
  // Null: Esc leaves at once. Otherwise the values from CopyFieldValues as the form opened, and Esc
  // leaves only when CancelConfirmed agrees.
  const std::vector<std::string>* values_before{nullptr};
  // The password the DOS shell asks for on F8 (HotKeyDosShell); empty asks for none.
  std::string shell_password{};
  // A key the screen acts on itself before F10 and NextField see it (never Esc or F8); true when it
  // took the key. It may move the focused field.
  bool (*screen_key)(int& field, const std::string& key){nullptr};
  // Whether the focused field may be left, by F10 or a key that moves on; null: always.
  bool (*field_passes)(int field){nullptr};
};

// Opens a settings form from its screen-definition file: every entry of the form beneath kept,
// protected fields closed, every value empty and the buttons of group 1 shown. The caller fills
// in the values and shows the fields.
void OpenFormScreen(std::string_view file_name);

// Runs the dialog until Esc leaves (kCancelled) or F10 is pressed on a field that passes
// (kSaved). The caller saves, from the values still in the form, and closes the screen.
FormDialogEnd RunFormDialog(FormDialog& dialog);

}  // namespace launchr
