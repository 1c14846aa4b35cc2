// Start-up: shared state, environment, command tail, the first start's batch handshake, the data
// files and the hand-over to the main menu.
#pragma once

#include <string>
#include <string_view>

#include "launchr/base/shared_state.h"

namespace launchr {

// Runs LAUNCHR from start to end and returns its exit code.
int LaunchrMain();

// Puts the whole program to its start: the shared state, text colours 7 on 0 at row 1, column 1,
// no form open, no macro recorded or playing, every screen's record cleared (no directory tree
// held) and the hot-key table filled.
void ResetLaunchr();
// Fills HotKeyTable with the calculator, the forms' message box and the DOS shell.
void FillHotKeyTable();

// The menu position a non-empty command tail names (leading and trailing blanks are ignored):
// "1" is menu 1, entry 1; any other tail skips its first two characters and splits the rest at its
// first blank into the menu number and the entry number. Numbers that no record or entry can have
// are clamped: a menu below 1 or beyond 32767 becomes menu 1 (entry 1), an entry outside 1 to 101
// the nearest of the two.
MenuPosition ParseCommandTail(std::string_view tail);

// With the menu file open: a menu whose record does not exist (it starts at or past the end of
// the file, or it is free) becomes menu 1 with entry 1.
MenuPosition ClampMenuPosition(MenuPosition position);

// An unusable TempDir (a missing folder, one that cannot be written) would lose every window
// picture: TempDir becomes LAUNCHR's own folder (the current one) instead, and a one-line notice
// says so on the text screen. True when TempDir was changed.
bool CheckTempDir();

// Stores each character in the keyboard buffer with scan code 0. Stops at the first keystroke the
// full buffer refuses and returns false then.
bool TypeIntoKeyboard(std::string_view text);

// What LAUNCHR says on the text screen when its first start cannot write the launch batch file
// `batch` in `folder` (a full disk, or a folder it cannot write), and how to mend it.
std::string CannotStartText(int dos_error, std::string_view folder, std::string_view batch);
void SayWhyLaunchrCannotStart(int dos_error);

// The notice that a file was not saved (the two lines of the message box) as LAUNCHR says it on
// the text screen while it starts, before the main screen is drawn; the text, and the notice
// itself, which waits for a key as the box does.
std::string TextScreenNoticeText(std::string_view text1, std::string_view text2);
void TextScreenNotice(std::string_view text1, std::string_view text2);

}  // namespace launchr
