// The directory tree of one drive as the browser holds it for the whole run, and the program
// files of one of its directories: read from the directory search, sorted, and the tree's lines
// built with box characters, apart from any drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launchr {

inline constexpr int kMaxTreeEntries = 1500;
// A host folder of programs (/usr/bin) holds a few thousand; the list has room for many more.
inline constexpr int kMaxFileNames = 20000;
inline constexpr int kTreeLevels = 20;
inline constexpr const char* kRootLine = "ROOT DIRECTORY";

// The tree held for the run and the file list of one of its directories. Tree entries 1 to Count
// (index 0 unused): Paths hold each directory with a leading and a trailing "\" ("\DOS\BIN\"),
// entry 1 the root as two backslashes; Last is 1 for the last sub-directory of its parent in
// display order; Lines are the lines shown; Unread is 1 for a directory whose inside could not be
// searched (it is listed, its sub-directories are not). Files 1 to FileCount (index 0 unused):
// the program files of the directory under the cursor.
struct DirTreeRecord {
  std::string Drive;  // empty: no tree held
  int Count{0};
  std::vector<std::string> Paths = std::vector<std::string>(kMaxTreeEntries + 1);
  std::vector<int16_t> Last = std::vector<int16_t>(kMaxTreeEntries + 1, 0);
  std::vector<std::string> Lines = std::vector<std::string>(kMaxTreeEntries + 1);
  std::vector<int16_t> Unread = std::vector<int16_t>(kMaxTreeEntries + 1, 0);
  // The DOS error of the root's search when the last read failed (0 otherwise).
  int ReadError{0};
  std::vector<std::string> FileNames = std::vector<std::string>(kMaxFileNames + 1);
  int FileCount{0};
  // Program files of that directory beyond kMaxFileNames, which the list has no room for.
  int FileLeftOut{0};
};
extern DirTreeRecord DirTree;

// Forgets the held tree and the file list, as at start-up (ResetLaunchr calls it).
void ResetDirTree();

// Called between the steps of a read: `shown` is the directory just found (for the notice), and
// the answer true cancels the read. Either may be empty.
struct TreeReadHooks {
  void (*found)(std::string_view path) = nullptr;
  bool (*cancel)() = nullptr;
};

enum class TreeReadResult { kRead, kFailed, kCancelled };

// Reads the tree of drive d breadth first, at most kMaxTreeEntries directories, sorts it and
// builds its lines. On success DirTree.Drive = d; otherwise it is empty. Only a root that
// cannot be searched fails the read (DirTree.ReadError says why). A directory that cannot be
// searched is listed as unread and the read goes on; one whose search pattern would not fit the
// search's 63 characters, or that is a link back to a directory on its own path, is listed but
// not entered; an empty directory is not a failure.
TreeReadResult ReadDirectoryTree(char d, const TreeReadHooks& hooks);

// Sorts entries first to last by DirTree.Paths in ascending byte order, Last and Unread going
// along. False when the cancel check (asked between comparisons) answered true.
bool SortTreeEntries(int first, int last, bool (*cancel)());

// DirTree.Lines 2 to Count from Paths and Last; entry 1 becomes the root. Directories
// deeper than the level flags reach are drawn at the deepest indentation.
bool BuildTreeLines(bool (*cancel)());

// The file list of tree entry i of drive d: names with ".EXE", ".COM" or ".BAT", at most
// kMaxFileNames of them, in ascending byte order; DirTree.FileLeftOut counts the ones beyond.
void ListProgramFiles(char d, int i);

// The rows of the file pane: the names, then one more counting the names left out, if any.
int FileRowCount();
// The text of file row i: its name, or on the row after the last name the count of those left
// out ("+7 MORE"); "" for any other row.
std::string FileRowText(int i);

// The host's own name of tree entry i of drive d, or with a file name of that file in it, where
// its DOS name is a short alias of it; "" where the DOS name is the host's name, and for the root.
std::string HostLongName(char d, int i, std::string_view file);

// The search pattern of the files of a tree path: "C:\*.*" for the root, else "C:\DOS\*.*".
std::string FilePattern(char d, std::string_view tree_path);

}  // namespace launchr
