#include "launchr/shell/main_menu.h"

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/shell/launch_batch.h"
#include "launchr/shell/launch_entry.h"
#include "launchr/shell/main_screen.h"
#include "launchr/shell/menu_checks.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/menu_wait.h"

namespace launchr {

namespace {

// Leaving for good once the batch file runs nothing after LAUNCHR. A launch form that stayed would
// run the last program again and restart LAUNCHR, so LAUNCHR stays on the menu instead.
ChoiceOutcome Leave() {
  if (EndBatchForGood()) return ChoiceOutcome::kLeave;
  HotKeyShowNotice(kLaunchFileNotWritten, SaveFailureLine2(LastBatchError));
  return ChoiceOutcome::kStay;
}

}  // namespace

ChoiceOutcome ActOnChoice(int choice) {
  if (choice == kLeaveChoice) return Leave();
  // Rows after the appended entry are blank, whatever their records hold.
  if (choice < 1 || choice > MenuPanel.EntryCount) return ChoiceOutcome::kStay;
  const MenuEntry& entry = EntryOf(CurrentMenuRecord, choice);
  switch (entry.Kind) {
    case kEntryExitToDos:
      if (SettingPasswordCheck(RawFixedText(Settings.ExitPassword, sizeof Settings.ExitPassword))) {
        return Leave();
      }
      return ChoiceOutcome::kStay;
    case kEntryPreviousMenu:
      CurrentMenu = MenuPanel.ParentMenu;
      CurrentEntry = MenuPanel.ParentEntry;
      // A parent link that leads nowhere goes back to the main menu.
      if (CurrentMenu < 1 || (CurrentMenu != 1 && !MenuRecordInFile(CurrentMenu))) {
        CurrentMenu = 1;
        CurrentEntry = 1;
      }
      MenuPanel.FirstVisible = FirstVisibleFor(CurrentEntry);
      ShowMenu();
      return ChoiceOutcome::kStay;
    case kEntrySubMenu:
    case kEntryProgram:
    case kEntryCommandList:
      break;
    default:
      return ChoiceOutcome::kStay;
  }
  if (!EntryPasswordCheck(entry)) return ChoiceOutcome::kStay;
  if (entry.Kind == kEntrySubMenu) {
    // A sub-menu link that names no record (0, negative) stays where it is.
    if (entry.SubMenu < 1) return ChoiceOutcome::kStay;
    CurrentMenu = entry.SubMenu;
    CurrentEntry = 1;
    MenuPanel.FirstVisible = 1;
    ShowMenu();
    return ChoiceOutcome::kStay;
  }
  if (entry.Kind == kEntryProgram) {
    return LaunchEntry(choice) ? ChoiceOutcome::kLaunched : ChoiceOutcome::kStay;
  }
  return ChoiceOutcome::kStay;
}

int EnterMainMenu() {
  OpenMainScreen();
  DrawMainScreen();
  MenuPanel.FirstVisible = FirstVisibleFor(CurrentEntry);
  ShowMenu();
  for (;;) {
    switch (ActOnChoice(WaitForChoice())) {
      case ChoiceOutcome::kStay:
        break;
      case ChoiceOutcome::kLeave:
      case ChoiceOutcome::kLaunched:
        EndLaunchr();
        CloseMenuFile();
        return 0;
    }
  }
}

}  // namespace launchr
