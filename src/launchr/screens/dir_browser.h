// The drive and directory browser: the directory tree of one drive on the left, the program files
// of the directory under the tree cursor on the right; the owner picks a program file.
#pragma once

#include <string>

#include "launchr/forms/list_view.h"

namespace launchr {

inline constexpr const char* kBrowserScreenFile = "DIRTREE.scr";
inline constexpr const char* kReadingNotice = "       Reading directory information       ";
inline constexpr const char* kDriveNotice = " Press the drive letter you wish to change to ";
inline constexpr int kBrowserPaneRows = 13;

enum class BrowserPane { kTree, kFiles };
// The browser's state while it is open: the drive shown, the pane with the cursor and where each
// pane's cursor stands. Every opening sets it afresh; ResetLaunchr clears it.
struct BrowserRecord {
  char drive{'C'};
  BrowserPane pane{BrowserPane::kTree};
  ListViewRecord tree{1, 1, 0, kBrowserPaneRows};
  ListViewRecord files{1, 1, 0, kBrowserPaneRows};
};
extern BrowserRecord Browser;

// drive: the letter shown first; F5 changes it to the new letter. out_drive is the chosen drive,
// or empty when the owner cancelled or no tree could be read; out_directory the chosen directory
// below the root without leading or trailing "\" (empty for the root); out_file the file name.
// The tree read stays held for the run (dir_tree.h).
void DirBrowser(std::string& drive, std::string& out_drive, std::string& out_directory,
                std::string& out_file);

// The browser's opening alone: the window, the tree of `drive` read unless it is held, the drive
// and both panes drawn. False, with the window closed again, when no tree could be read; after
// true, CloseScreen removes the window.
bool OpenDirBrowser(const std::string& drive);

}  // namespace launchr
