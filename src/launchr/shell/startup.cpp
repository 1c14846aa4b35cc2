#include "launchr/shell/startup.h"

#include <algorithm>
#include <string>

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_index.h"
#include "launchr/data/settings_file.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/primitives.h"
#include "launchr/input/read_key.h"
#include "launchr/screens/calculator.h"
#include "launchr/screens/colour_setup.h"
#include "launchr/screens/dir_browser.h"
#include "launchr/screens/dir_tree.h"
#include "launchr/screens/help_editor.h"
#include "launchr/screens/menu_maintenance.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/dos_shell.h"
#include "launchr/shell/find_line.h"
#include "launchr/shell/launch_batch.h"
#include "launchr/shell/main_menu.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/menu_wait.h"
#include "launchr/shell/mouse.h"
#include "launchr/shell/program_screen.h"
#include "platform/bios/clock.h"
#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace launchr {

namespace {

// Record numbers are 16-bit in the files (ParentMenu, SubMenu), so no menu lies beyond this.
constexpr int kLargestMenuNumber = 32767;

void NoticeBox(std::string_view text1, std::string_view text2) {
  std::string shown(text1);
  MouseHide();
  MessageBox(shown, text2, kMessageNotice);
  MouseShow();
}

}  // namespace

MenuPosition ParseCommandTail(std::string_view raw_tail) {
  const std::string tail = TrimBlanks(raw_tail);
  MenuPosition position;
  if (tail == "1") return position;
  const std::string_view rest = std::string_view(tail).substr(std::min<size_t>(2, tail.size()));
  const size_t blank = rest.find(' ');
  position.menu = LeadingNumber(rest.substr(0, blank));
  position.entry = blank == std::string_view::npos ? 0 : LeadingNumber(rest.substr(blank + 1));
  if (position.menu < 1 || position.menu > kLargestMenuNumber) return MenuPosition{};
  position.entry = std::clamp(position.entry, 1, kMenuEntryCount);
  return position;
}

MenuPosition ClampMenuPosition(MenuPosition position) {
  if (position.menu == 1) return position;
  if (!MenuRecordInFile(position.menu) || IsBlankText(ReadMenuTitle(position.menu))) {
    return MenuPosition{};
  }
  return position;
}

bool CheckTempDir() {
  const std::string probe = TempDir + "tmpchk." + NodeNumber;
  int handle = -1;
  if (platform::DosCreate(probe, handle) == platform::kDosOk) {
    platform::DosCloseUnwritten(handle);
    static_cast<void>(platform::DosDelete(probe));  // a probe left behind does no harm
    return false;
  }
  std::string own;
  if (platform::FullDosPath(".", own) != platform::kDosOk) return false;
  if (own.back() != '\\') own += '\\';
  platform::ConsoleWrite("LNRTEMP folder " + TrimTrailingBlanks(TempDir) +
                         " cannot be used: temporary files go to " + own + "\r\n");
  TempDir = own;
  return true;
}

std::string CannotStartText(int dos_error, std::string_view folder, std::string_view batch) {
  if (dos_error == platform::kDosDiskFull) {
    return "LAUNCHR cannot start: the disk is full, so " + std::string(batch) +
           " cannot be written in " + std::string(folder) +
           ".\r\nMake room on the disk, then type LAUNCHR.\r\n";
  }
  return "LAUNCHR cannot start: the folder " + std::string(folder) + " cannot be written (" +
         std::string(batch) +
         ").\r\nMake the folder writable, or start LAUNCHR in one that is, then type LAUNCHR.\r\n";
}

void SayWhyLaunchrCannotStart(int dos_error) {
  const int drive = platform::GetCurrentDrive();
  std::string directory;
  static_cast<void>(platform::GetCurrentDirectory(drive, directory));  // "" (the root) if none
  const std::string folder = std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
  platform::ConsoleWrite(CannotStartText(dos_error, folder, LaunchBatchName()));
}

std::string TextScreenNoticeText(std::string_view text1, std::string_view text2) {
  return "LAUNCHR: " + TrimBlanks(text1) + ". " + TrimBlanks(text2) +
         ".\r\nPress any key to continue\r\n";
}

void TextScreenNotice(std::string_view text1, std::string_view text2) {
  platform::ConsoleWrite(TextScreenNoticeText(text1, text2));
  WaitForKeyOnTextScreen();
}

bool TypeIntoKeyboard(std::string_view text) {
  for (char c : text) {
    if (!platform::KeyboardStore(platform::KeyStroke{static_cast<uint8_t>(c), 0})) return false;
  }
  return true;
}

void FillHotKeyTable() {
  HotKeyTable.Calculator = Calculator;
  HotKeyTable.ShowPrompt = [](std::string_view title, std::string_view text) {
    std::string shown(title);
    MessageBox(shown, text, kMessageShowOnly);
  };
  HotKeyTable.ClosePrompt = CloseScreen;
  HotKeyTable.DosShell = DosShell;
  HotKeyTable.ShowNotice = NoticeBox;
}

void ResetLaunchr() {
  ResetSharedState();
  ResetDrawingState();
  ResetFormEngine();
  ResetInputHub();
  // Each screen's state, so that nothing one run (or test) left is seen by the next.
  MenuPanel = MenuPanelRecord{};
  MenuWait = MenuWaitRecord{};
  FindLine = FindLineRecord{};
  ResetClockState();
  ResetDirTree();
  Browser = BrowserRecord{};
  HelpEdit = HelpEditorRecord{};
  ColourGrid = ColourSetupRecord{};
  ResetMenuMaintenance();
  DropMenuIndex();
  FillHotKeyTable();
}

int LaunchrMain() {
  ResetLaunchr();
  ReadEnvironmentSettings();
  const std::string tail = TrimBlanks(platform::CommandTail());
  // Keys typed while LAUNCHR was loading are thrown away.
  platform::KeyboardDiscard();

  if (tail.empty()) {
    // First start: the start form makes the batch file run LAUNCHR with the tail "1"; typing the
    // batch file's name makes the command interpreter run it as soon as LAUNCHR has ended. When
    // the file cannot be written, nothing is typed, so no older batch file is run instead.
    if (!WriteStartForm()) {
      SayWhyLaunchrCannotStart(LastBatchError);
      return 1;
    }
    platform::KeyboardDiscard();
    TypeIntoKeyboard(LaunchBatchName() + kEnter);
    return 0;
  }

  // Back from a launched program (the tail "2 m e") that failed: its message stays readable.
  if (tail[0] == '2') ProgramEndNotice();
  // Until the main screen is drawn the screen is in text mode: a file not saved is told there.
  HotKeyTable.ShowNotice = TextScreenNotice;
  CheckTempDir();
  MenuPosition position = ParseCommandTail(tail);
  LoadSettings();
  OpenMenuFile();
  HotKeyTable.ShowNotice = NoticeBox;
  position = ClampMenuPosition(position);
  CurrentMenu = position.menu;
  CurrentEntry = position.entry;
  IdleSeconds = SaverSeconds(Settings);
  platform::RandomSeedFromClock();
  return EnterMainMenu();
}

}  // namespace launchr
