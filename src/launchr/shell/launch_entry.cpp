/*
 * Checks that a menu entry's program exists and writes the batch lines that run it after LAUNCHR
 * has ended. LaunchEntry looks for the file first, then builds the lines and writes them; a
 * failure at either point shows a notice and returns false. The path searched and the lines
 * written both take their fields from PlaceOf, so they agree on drive, directory and command.
 * After a successful write the mouse pointer stays hidden, as the caller goes on to EndLaunchr.
 */
#include "launchr/shell/launch_entry.h"

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/settings_file.h"
#include "launchr/forms/message_box.h"
#include "launchr/shell/launch_batch.h"
#include "launchr/shell/mouse.h"
#include "platform/bios/vga.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"

namespace launchr {

namespace {

struct ProgramPlace {
  std::string drive;
  std::string directory;
  std::string command;
};

ProgramPlace PlaceOf(const MenuEntry& entry) {
  // Drive is a single character without a terminator, hence the view of length 1.
  return ProgramPlace{TrimTrailingBlanks(std::string_view(&entry.Drive, 1)),
                      FixedText(entry.Directory, sizeof entry.Directory),
                      FixedText(entry.Command, sizeof entry.Command)};
}

void ShowUnableToRun() {
  MouseHide();
  std::string text(kUnableToRun);
  MessageBox(text, kCheckMaintenance, kMessageNotice);
  MouseShow();
}

}  // namespace

std::vector<std::string> LaunchFormLines(const MenuEntry& entry, std::string_view launchr_dir,
                                         int menu, int entry_number, bool pause_after_run,
                                         bool stay_in_dos) {
  const ProgramPlace place = PlaceOf(entry);
  std::vector<std::string> lines;
  lines.push_back(place.drive + ":");
  // CD does not switch drives in DOS, so the drive line before it is needed too.
  lines.push_back("CD " + place.drive + ":\\" + place.directory);
  // Without "call", a command that is itself a batch file would not return to the lines below.
  lines.push_back("call " + place.command);
  if (pause_after_run) lines.emplace_back("pause");
  lines.push_back(std::string(launchr_dir.substr(0, 1)) + ":");
  lines.push_back("CD " + std::string(launchr_dir));
  if (!stay_in_dos) {
    // No "call" here: control passes to the restarted batch file for good. For node 1, menu 3 and
    // entry 5 the line is "MAIN1.BAT 2 3 5".
    lines.push_back(LaunchBatchName() + " 2 " + std::to_string(menu) + " " +
                    std::to_string(entry_number));
  }
  return lines;
}

std::string ProgramPath(const MenuEntry& entry) {
  const ProgramPlace place = PlaceOf(entry);
  // Without a blank, find gives npos and the whole command is taken; "CHESS.EXE /S" gives
  // "CHESS.EXE".
  const std::string file = place.command.substr(0, place.command.find(' '));
  if (place.directory.empty()) return place.drive + ":\\" + file;
  return place.drive + ":\\" + place.directory + "\\" + file;
}

bool ProgramFileExists(std::string_view path) {
  const std::string_view searched = path.substr(0, kSearchPathLimit);
  // Directories are not in the attribute mask, so one that bears the program's name does not
  // count.
  return platform::FindFirst(searched, platform::kAttrReadOnly | platform::kAttrHidden |
                                           platform::kAttrSystem) == 0;
}

std::string CurrentDosDirectory() {
  const int drive = platform::GetCurrentDrive();
  std::string directory;
  static_cast<void>(platform::GetCurrentDirectory(drive, directory));  // "" (the root) if none
  // Drives count from 0, so drive 2 gives "C"; in the root the result is "C:\".
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
}

bool LaunchEntry(int entry_number) {
  const MenuEntry& entry = EntryOf(CurrentMenuRecord, entry_number);
  // A command without a file name names no program, whatever the search would make of the path.
  if (FixedText(entry.Command, sizeof entry.Command).empty() ||
      !ProgramFileExists(ProgramPath(entry))) {
    ShowUnableToRun();
    return false;
  }
  const std::vector<std::string> lines =
      LaunchFormLines(entry, CurrentDosDirectory(), CurrentMenu, entry_number,
                      FlagSet(Settings.PauseAfterRun), FlagSet(Settings.StayInDos));
  // The pointer is shown again only when the write fails, before the notice appears.
  MouseHide();
  if (!WriteLaunchBatch(lines)) {
    // The batch file still holds its last form; ending now would not run the program.
    MouseShow();
    HotKeyShowNotice(kLaunchFileNotWritten, SaveFailureLine2(LastBatchError));
    return false;
  }
  return true;
}

void EndLaunchr() {
  MouseHide();
  platform::SetVideoMode(platform::VideoMode::kText);
}

}  // namespace launchr
