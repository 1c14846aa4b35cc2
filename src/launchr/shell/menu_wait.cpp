#include "launchr/shell/menu_wait.h"

#include <string_view>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_index.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/screen_saver.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/calculator.h"
#include "launchr/screens/colour_setup.h"
#include "launchr/screens/date_time.h"
#include "launchr/screens/menu_maintenance.h"
#include "launchr/screens/setup_screen.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/dos_shell.h"
#include "launchr/shell/find_line.h"
#include "launchr/shell/main_screen.h"
#include "launchr/shell/menu_checks.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/mouse.h"
#include "launchr/shell/program_screen.h"
#include "launchr/shell/startup.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/core/pc_memory.h"

namespace launchr {

MenuWaitRecord MenuWait;

namespace {

constexpr double kTickSeconds = 0.5;

// The wait's own clock readings.
struct WaitTimes {
  IdleTimerRecord idle;
  double last_tick{0};
};

// Runs a screen with the pointer hidden around it.
template <typename Screen>
void WithPointerHidden(Screen screen) {
  MouseHide();
  screen();
  MouseShow();
}

// DosShell puts the drive and directory back as they were.
void RunDosShell() {
  MouseHide();
  DosShell(RawFixedText(Settings.ShellPassword, sizeof Settings.ShellPassword));
  // The shell changed the display mode, which resets the pointer's limits.
  MouseLimits(1, 1, 25, 80);
  MouseShow();
}

bool MaintenancePasswordPassed() {
  return SettingPasswordCheck(
      RawFixedText(Settings.MaintenancePassword, sizeof Settings.MaintenancePassword));
}

// A setup screen may have opened the DOS shell, whose display mode resets the pointer's limits.
void RunOwnerScreen(void (*screen)()) {
  MouseHide();
  screen();
  MouseLimits(1, 1, 25, 80);
  MouseShow();
}

// The whole screen is drawn again when what it shows changed: the company name and the key bar
// after setup, the colours after colour setup. The saver delay and the alarm count from the
// next idle period by themselves.
void RunSetup() {
  if (!MaintenancePasswordPassed()) return;
  const std::string company = RawFixedText(Settings.CompanyName, sizeof Settings.CompanyName);
  const char key_bar = Settings.ShowKeyBar;
  RunOwnerScreen(SetupScreen);
  if (company != RawFixedText(Settings.CompanyName, sizeof Settings.CompanyName) ||
      key_bar != Settings.ShowKeyBar) {
    DrawMainScreen();
    ShowMenu();
  }
}

void RunColourSetup() {
  if (!MaintenancePasswordPassed()) return;
  const MenuColours colours = MenuColoursOf(Settings);
  RunOwnerScreen(ColourSetup);
  if (!(colours == MenuColoursOf(Settings))) {
    DrawMainScreen();
    ShowMenu();
  }
}

void RunCalculator() {
  std::string result;
  WithPointerHidden([&] { Calculator(result); });
}

// Acts on one key; sets result when the wait is over.
void ActOnKey(const std::string& key, int& result) {
  if (key.size() == 2 && key[0] == kExtendedKey) {
    switch (static_cast<unsigned char>(key[1])) {
      case kScanF1:
        ShowEntryHelp();
        break;
      case kScanF2:
        if (SettingPasswordCheck(
                RawFixedText(Settings.MaintenancePassword, sizeof Settings.MaintenancePassword))) {
          WithPointerHidden([] { MenuMaintenance(); });
          CurrentMenu = 1;
          CurrentEntry = 1;
          MenuPanel.FirstVisible = 1;
          ShowMenu();
        }
        break;
      case kScanF3:
        RunSetup();
        break;
      case kScanF4:
        RunColourSetup();
        break;
      case kScanF8:
        RunDosShell();
        break;
      case kScanF10:
        if (SettingPasswordCheck(
                RawFixedText(Settings.ExitPassword, sizeof Settings.ExitPassword))) {
          result = kLeaveChoice;
        }
        break;
      case kScanUp:
        MoveEntry(-1);
        break;
      case kScanDown:
        MoveEntry(+1);
        break;
      case kScanPgUp:
        PageMenu(ListKey::kPageUp);
        break;
      case kScanPgDn:
        PageMenu(ListKey::kPageDown);
        break;
      case kScanHome:
        PageMenu(ListKey::kHome);
        break;
      case kScanEnd:
        PageMenu(ListKey::kEnd);
        break;
      default:
        break;
    }
    return;
  }
  if (key.size() != 1) return;
  switch (key[0]) {
    case kEsc:
      if (CurrentMenu != 1) result = MenuPanel.EntryCount;
      break;
    case kEnter:
      result = CurrentEntry;
      break;
    case kCtrlC:
      RunCalculator();
      break;
    case kCtrlD:
      WithPointerHidden([] { DateScreen(); });
      break;
    case kCtrlT:
      WithPointerHidden([] { TimeScreen(); });
      break;
    case kCtrlO:
      ShowProgramScreen();
      break;
    default:
      if (OpensFindLine(key)) OpenFindLine(key);
      break;
  }
}

// A sub-menu whose record is gone, or holds another menu now (an import lays its menus out
// afresh), gives way to the main menu.
void ShowChangedMenu() {
  // A tree applied from its text is a new file put in place of the one this LAUNCHR opened.
  ReopenMenuFileIfReplaced();
  const MenuPosition position = ClampMenuPosition(MenuPosition{CurrentMenu, CurrentEntry});
  const bool same_menu = position.menu == CurrentMenu &&
                         (CurrentMenu == 1 || std::string_view(CurrentMenuRecord.Title,
                                                               sizeof CurrentMenuRecord.Title) ==
                                                  ReadMenuTitle(CurrentMenu));
  if (!same_menu) {
    CurrentMenu = 1;
    CurrentEntry = 1;
    MenuPanel.FirstVisible = 1;
  }
  ShowMenu();
}

// A click on the clock or the calendar opens a screen; the idle time starts again when it returns.
void ActOnClick(int row, int column, WaitTimes& times, int& result) {
  const ClickAction action =
      ClickActionAt(row, column, FlagSet(Settings.ShowKeyBar), MenuPanel.FirstVisible);
  switch (action.kind) {
    case ClickKind::kTimeScreen:
      WithPointerHidden([] { TimeScreen(); });
      NoteActivity(times.idle);
      break;
    case ClickKind::kDateScreen:
      WithPointerHidden([] { DateScreen(); });
      NoteActivity(times.idle);
      break;
    case ClickKind::kKey:
      MenuWait.PendingKey = action.key;
      break;
    case ClickKind::kChoose:
      result = action.entry;
      break;
    case ClickKind::kNothing:
      break;
  }
}

// The saver with the pointer hidden; the idle time starts again when it ends.
void RunSaver(WaitTimes& times) {
  WithPointerHidden([] { ScreenSaver(); });
  NoteActivity(times.idle);
}

}  // namespace

ClickAction ClickActionAt(int row, int column, bool show_key_bar, int first_visible) {
  if (column >= kClockFirstColumn && row <= kClockLastRow) {
    return ClickAction{ClickKind::kTimeScreen, "", 0};
  }
  if (column <= kCalendarLastColumn && row <= kClockLastRow) {
    return ClickAction{ClickKind::kDateScreen, "", 0};
  }
  if (column <= kKeyBarLastColumn && show_key_bar) {
    for (const KeyBarButton& button : kKeyBar) {
      if (row == button.row) return ClickAction{ClickKind::kKey, ExtendedKey(button.scan), 0};
    }
  }
  // Right of the key bar: the title pages up, below the last entry row pages down, and an entry
  // row chooses its entry.
  if (column < kEntryColumn) return ClickAction{};
  if (row <= kTitleRow + 1) return ClickAction{ClickKind::kKey, ExtendedKey(kScanPgUp), 0};
  if (row > kLastEntryRow) return ClickAction{ClickKind::kKey, ExtendedKey(kScanPgDn), 0};
  if (row >= kFirstEntryRow && (row - kFirstEntryRow) % kEntryRowStep == 0) {
    return ClickAction{ClickKind::kChoose, "",
                       first_visible + (row - kFirstEntryRow) / kEntryRowStep};
  }
  return ClickAction{};
}

int WaitForChoice() {
  int result = 0;
  WaitTimes times;
  NoteActivity(times.idle);
  times.last_tick = times.idle.last_activity;
  uint32_t menu_changes = platform::Pc().machine.menu_changes.load(std::memory_order_acquire);
  while (result == 0) {
    // A tool changed the menu file (lnrmenu import): the menu shown is read again, or the main
    // menu when the one shown is gone.
    const uint32_t changes = platform::Pc().machine.menu_changes.load(std::memory_order_acquire);
    if (changes != menu_changes) {
      menu_changes = changes;
      // What the find line found came from the file as it was.
      CloseFindLine();
      DropMenuIndex();
      ShowChangedMenu();
    }
    std::string key = MenuWait.PendingKey.empty() ? ReadKey() : MenuWait.PendingKey;
    MenuWait.PendingKey.clear();
    if (!key.empty()) {
      Clock.AlarmRinging = 0;
      // The find line takes the keys while it is open; a key it closes for acts on the menu.
      if (FindLine.Open) key = FindLineKey(key);
      if (!key.empty()) ActOnKey(key, result);
      // Time spent in a screen the key opened is not idle time on the menu.
      NoteActivity(times.idle);
      continue;
    }
    int row = 0;
    int column = 0;
    int left = 0;
    int right = 0;
    MouseStatus(row, column, left, right);
    if (left != 0) {
      // A click acts once however long the button is held; the clock waits meanwhile.
      if (!MenuWait.LeftButtonHeld) {
        if (FindLine.Open) {
          FindLineClick(row, column);
        } else {
          ActOnClick(row, column, times, result);
        }
      }
      MenuWait.LeftButtonHeld = true;
      continue;
    }
    MenuWait.LeftButtonHeld = false;
    // The right button goes back one menu per press, not one per poll while it is held.
    const bool right_pressed = right != 0 && !MenuWait.RightButtonHeld;
    MenuWait.RightButtonHeld = right != 0;
    if (right_pressed && FindLine.Open) {
      CloseFindLine();
    } else if (right_pressed && CurrentMenu != 1) {
      result = MenuPanel.EntryCount;
      break;
    }
    // While the alarm is set, idle time does not start the saver.
    if (SaverDue(times.idle, !FlagSet(Settings.AlarmOn))) RunSaver(times);
    const double now = platform::ClockSeconds();
    if (now > times.last_tick + kTickSeconds) {
      ClockTick();
      times.last_tick = now;
    }
    if (times.last_tick > now) times.last_tick = now;
  }
  return result;
}

}  // namespace launchr
