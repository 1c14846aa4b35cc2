/*
 * Asks for a password on a form of its own and records the outcome in PasswordState, which the
 * form code reads to decide whether protected fields are open. RunForm is called again until
 * Enter, F10 or Esc ends the prompt, and the typed text is compared before CloseScreen brings back
 * the entries of the form beneath.
 */
#include "launchr/forms/password_prompt.h"

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"

namespace launchr {
namespace {

bool EndsPrompt(const std::string& key) {
  return key == CharacterKey(kEsc) || key == CharacterKey(kEnter) || key == ExtendedKey(kScanF10);
}

}  // namespace

void PasswordPrompt(std::string& answer) {
  answer.clear();
  PasswordState = kPromptOnScreen;
  ShowScreenFile(kPasswordScreen, kKeepEveryEntry);

  // Without its input field the prompt cannot ask, and what it cannot ask it refuses, saying why.
  std::string key;
  const bool can_ask = FormState.LastInput >= 1;
  if (can_ask) {
    ShowFields(0, 0);
    do {
      RunForm(1, key, kHideTypedText);
    } while (!EndsPrompt(key));
  }

  // Set before the comparison, so that only a match below can lift the protection.
  PasswordState = kProtectionInForce;
  // key is still empty when the prompt could not ask, so FieldValue[1] is not compared then.
  if (key == CharacterKey(kEnter) || key == ExtendedKey(kScanF10)) {
    const std::string typed = TrimTrailingBlanks(FieldValue[1]);
    for (const std::string& accepted : AcceptedPasswords) {
      if (typed == TrimTrailingBlanks(accepted)) {
        answer = "Y";
        PasswordState = kPasswordGiven;
        break;
      }
    }
  }
  CloseScreen();
  if (!can_ask) {
    std::string text = std::string(kMsgScreenUnusable) + kPasswordScreen + " ";
    MessageBox(text, "", kMessageNotice);
  }
}

}  // namespace launchr
