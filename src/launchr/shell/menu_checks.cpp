/*
 * Puts password checks in front of menu actions and shows an entry's help. Both checks first see
 * whether a password is set at all and, if so, hand the accepted pair to one shared prompt that
 * yields yes or no. Help travels through a temporary file: the lines are written out, then the
 * message box is given the file's name.
 */
#include "launchr/shell/menu_checks.h"

#include <climits>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/help_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/password_prompt.h"
#include "launchr/shell/mouse.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {

namespace {

// The accepted passwords are set first because PasswordPrompt itself receives just the answer
// string. Anything but exactly "Y", an empty answer included, counts as a refusal.
bool Prompt(const std::string& first, const std::string& second) {
  SetAcceptedPasswords(first, second);
  std::string answer;
  MouseHide();
  PasswordPrompt(answer);
  MouseShow();
  return answer == "Y";
}

}  // namespace

PasswordPair EntryPasswordPair(std::string_view run_password, std::string_view entry_password) {
  const bool run_set = !IsBlankText(run_password);
  const bool entry_set = !IsBlankText(entry_password);
  if (run_set && entry_set) {
    return PasswordPair{true, std::string(run_password), std::string(entry_password)};
  }
  // The prompt takes two passwords, so a lone one fills both places and no blank is handed over as
  // an accepted password.
  if (run_set) return PasswordPair{true, std::string(run_password), std::string(run_password)};
  if (entry_set) {
    return PasswordPair{true, std::string(entry_password), std::string(entry_password)};
  }
  return PasswordPair{};
}

bool SettingPasswordCheck(std::string_view setting) {
  if (IsBlankText(setting)) return true;
  return Prompt(std::string(setting), std::string(setting));
}

bool EntryPasswordCheck(const MenuEntry& entry) {
  const PasswordPair pair =
      EntryPasswordPair(RawFixedText(Settings.RunPassword, sizeof Settings.RunPassword),
                        RawFixedText(entry.Password, sizeof entry.Password));
  if (!pair.prompt) return true;
  return Prompt(pair.first, pair.second);
}

std::string TempHelpName() {
  return "TMPHELP." + NodeNumber;
}

int WriteTempHelp(int menu, int entry) {
  const std::vector<std::string> lines = ReadHelpLines(menu, entry, INT_MAX);
  std::string text;
  for (const std::string& line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  // An entry without lines still writes an empty file and returns 0. A failed save is reported
  // here, so ShowEntryHelp can leave silently on either result.
  const int error = SaveWholeFile(TempHelpName(), text);
  if (error != platform::kDosOk) {
    ReportSaveFailure(SavedFile::kHelpCopy, error);
    return -1;
  }
  return static_cast<int>(lines.size());
}

void ShowEntryHelp() {
  if (!FlagSet(EntryOf(CurrentMenuRecord, CurrentEntry).HasHelp)) return;
  if (WriteTempHelp(CurrentMenu, CurrentEntry) <= 0) return;
  std::string name = TempHelpName();
  MouseHide();
  MessageBox(name, "", kMessageTextFile);
  MouseShow();
}

}  // namespace launchr
