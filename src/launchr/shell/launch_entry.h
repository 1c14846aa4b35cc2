// Launching a program entry: the program file is looked up on its drive and directory, the launch
// form of the launch batch file is written and LAUNCHR ends; the command interpreter then runs the
// program and restarts LAUNCHR on the same menu and entry.
//
// Launch form, after the two lines every form starts with (each line ends with CR LF):
//   3  drive + ":"
//   4  "CD " + drive + ":\" + directory            (an empty directory: the drive's root)
//   5  "call " + command                           (parameters included)
//   6  "pause"                                     (only when PauseAfterRun is set)
//   7  first character of LAUNCHR's directory + ":"
//   8  "CD " + LAUNCHR's directory                 (drive, colon and path: "C:\LAUNCHR")
//   9  "MAIN" + NodeNumber + ".BAT 2 " + m + " " + e  (omitted when StayInDos is set)
// drive, directory and command are the entry's fields without trailing blanks; m and e are
// decimal without leading zeros.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launchr/data/menu_file.h"

namespace launchr {

inline constexpr std::string_view kUnableToRun = " Unable to run this option ";
inline constexpr std::string_view kCheckMaintenance = " Please check menu maintenance ";
inline constexpr std::string_view kLaunchFileNotWritten = " Unable to write the launch file ";
// DOS takes at most this many characters of a search path.
inline constexpr size_t kSearchPathLimit = 63;

// Lines 3 onwards of the launch form.
std::vector<std::string> LaunchFormLines(const MenuEntry& entry, std::string_view launchr_dir,
                                         int menu, int entry_number, bool pause_after_run,
                                         bool stay_in_dos);
// The program file's path: the command up to its first blank, on the entry's drive and directory.
std::string ProgramPath(const MenuEntry& entry);
// Whether a file matches the path (read-only, hidden and system files included); any failure of
// the search counts as not found.
bool ProgramFileExists(std::string_view path);
// LAUNCHR's current drive and directory as the system reports it ("C:\LAUNCHR").
std::string CurrentDosDirectory();

// Entry `entry_number` of CurrentMenuRecord. True when the launch form is on disk and LAUNCHR must
// end now (the caller then ends through EndLaunchr); false after telling the user that the
// program cannot be run, with nothing changed.
bool LaunchEntry(int entry_number);

// The last thing LAUNCHR does on either way out: the pointer hidden and the display back in text
// mode, so that the program that runs next and the prompt are seen.
void EndLaunchr();

}  // namespace launchr
