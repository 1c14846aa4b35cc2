/*
 * Turns directory searches into the DirTree tables: one drive's tree and the program files of one
 * directory. ReadDirectoryTree uses Paths as its own work queue, then has SortTreeEntries put the
 * entries in display order and BuildTreeLines draw them, in that order, because sorting does not
 * move Lines. ListProgramFiles and HostLongName take an entry number of the finished tree. The
 * platform's search takes no handle, so one search must end before the next begins.
 */
#include "launchr/screens/dir_tree.h"

#include <algorithm>
#include <numeric>

#include "platform/dos/error.h"
#include "platform/dos/find.h"

namespace launchr {

DirTreeRecord DirTree;

namespace {

// The search uses at most 63 characters of its pattern.
constexpr size_t kPatternLimit = 63;
constexpr uint8_t kProgramSearchMask =
    platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;

// Code page 437 box characters of the tree lines.
constexpr char kBar = '\xB3';
constexpr char kHorizontal = '\xC4';
constexpr char kTee = '\xC3';
constexpr char kCorner = '\xC0';

bool Cancelled(bool (*cancel)()) {
  return cancel != nullptr && cancel();
}

std::string CurrentMatchName() {
  char name[16]{};
  const int length = platform::MatchName(name, sizeof name);
  return length > 0 ? std::string(name, static_cast<size_t>(length)) : std::string();
}

// Sorts `count` parallel entries from `first` by key, as an exchange sort over distinct keys
// orders them; the cancel check is asked between comparisons but never cuts a sort short.
template <typename Key, typename Move>
bool SortEntries(int first, int last, Key key, Move move, bool (*cancel)()) {
  if (last <= first) return true;
  std::vector<int> order(static_cast<size_t>(last - first + 1));
  std::iota(order.begin(), order.end(), first);
  bool cancelled = false;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    // After a cancel the check is not asked again, but comparisons keep giving real results, since
    // std::sort needs a consistent order to finish.
    if (!cancelled && Cancelled(cancel)) cancelled = true;
    return key(a) < key(b);
  });
  // Only index numbers were sorted, so the entries move once, here. This happens after a cancel
  // too, which leaves the table whole.
  move(order);
  return !cancelled;
}

}  // namespace

void ResetDirTree() {
  DirTree = DirTreeRecord{};
}

std::string FilePattern(char d, std::string_view tree_path) {
  // The root is "\" during a read and two backslashes afterwards; any other entry has at least
  // three characters, such as "\A\".
  if (tree_path.size() <= 2) return std::string(1, d) + ":\\*.*";
  return std::string(1, d) + ":" + std::string(tree_path) + "*.*";
}

int FileRowCount() {
  return DirTree.FileCount + (DirTree.FileLeftOut > 0 ? 1 : 0);
}

std::string FileRowText(int i) {
  if (i >= 1 && i <= DirTree.FileCount) return DirTree.FileNames[static_cast<size_t>(i)];
  if (i == DirTree.FileCount + 1 && DirTree.FileLeftOut > 0)
    return "+" + std::to_string(DirTree.FileLeftOut) + " MORE";
  return {};
}

// Searches for the entry afresh by its DOS path. A failed search or a path over 63 characters also
// gives "", so "" does not prove that the names agree.
std::string HostLongName(char d, int i, std::string_view file) {
  if (i < 1 || i > DirTree.Count) return {};
  std::string path = std::string(1, d) + ":" + DirTree.Paths[static_cast<size_t>(i)];
  if (file.empty()) {
    if (i == 1) return {};
    path.pop_back();  // the directory itself, as its parent lists it
  } else {
    if (i == 1) path = std::string(1, d) + ":\\";
    path += file;
  }
  if (path.size() > kPatternLimit) return {};
  const uint8_t mask = file.empty() ? platform::kAttrDirectory : kProgramSearchMask;
  if (platform::FindFirst(path, mask) != 0) return {};
  return platform::MatchLongName();
}

// The clamp keeps the indexes inside the tables and off the unused index 0. The trailing "\" in
// the keys keeps a directory's contents right behind it: "\A-B\", "\A\", "\A\C\". Without it,
// "\A-B" would fall between "\A" and "\A\C".
bool SortTreeEntries(int first, int last, bool (*cancel)()) {
  first = std::max(first, 1);
  last = std::min(last, kMaxTreeEntries);
  return SortEntries(
      first, last,
      [](int i) -> const std::string& { return DirTree.Paths[static_cast<size_t>(i)]; },
      [first](const std::vector<int>& order) {
        // All three columns are gathered before any is written back; writing in place would
        // overwrite entries still to be moved.
        std::vector<std::string> paths;
        std::vector<int16_t> flags;
        std::vector<int16_t> unread;
        for (int i : order) {
          paths.push_back(std::move(DirTree.Paths[static_cast<size_t>(i)]));
          flags.push_back(DirTree.Last[static_cast<size_t>(i)]);
          unread.push_back(DirTree.Unread[static_cast<size_t>(i)]);
        }
        for (size_t k = 0; k < order.size(); ++k) {
          DirTree.Paths[static_cast<size_t>(first) + k] = std::move(paths[k]);
          DirTree.Last[static_cast<size_t>(first) + k] = flags[k];
          DirTree.Unread[static_cast<size_t>(first) + k] = unread[k];
        }
      },
      cancel);
}

// Relies on sorted paths: a parent comes before its children, so level_flags still describes the
// ancestors when a child is drawn. For "\DOS\BIN\" depth is 1: level_flags[1] says whether DOS was
// the last at its level (two blanks) or not (a bar and a blank), and BIN's own flag goes into
// level_flags[2].
bool BuildTreeLines(bool (*cancel)()) {
  int16_t level_flags[kTreeLevels + 1]{};  // index 1 to 20
  for (int i = 2; i <= DirTree.Count; ++i) {
    const std::string& path = DirTree.Paths[static_cast<size_t>(i)];
    const std::string_view p = std::string_view(path).substr(0, path.empty() ? 0 : path.size() - 1);
    const size_t k = p.rfind('\\');  // 0-based; the name follows it
    const bool last = DirTree.Last[static_cast<size_t>(i)] == 1;
    std::string line;
    int depth = 0;
    if (k != std::string_view::npos) {
      for (size_t position = 0; position < k; ++position) {
        if (p[position] != '\\') continue;
        ++depth;
        if (depth >= kTreeLevels) continue;  // deeper ones share the deepest indentation
        if (level_flags[depth] == 0) {
          line += kBar;
          line += ' ';
        } else {
          line += "  ";
        }
      }
    }
    if (depth + 1 <= kTreeLevels) level_flags[depth + 1] = last ? 1 : 0;
    line += last ? kCorner : kTee;
    line += kHorizontal;
    line += std::string(p.substr(k == std::string_view::npos ? 0 : k + 1));
    DirTree.Lines[static_cast<size_t>(i)] = std::move(line);
    if (Cancelled(cancel)) return false;
  }
  DirTree.Paths[1] = "\\\\";
  DirTree.Lines[1] = kRootLine;
  return true;
}

TreeReadResult ReadDirectoryTree(char d, const TreeReadHooks& hooks) {
  // Cleared first and set again only at the very end, so a failed or cancelled read, which may
  // have overwritten entries, does not pass for a held tree.
  DirTree.Drive.clear();
  DirTree.ReadError = 0;
  // Scratch of the read: the entry each directory was found in, and the host identity of each
  // directory entered, so that a link back to a directory on its own path is not entered again.
  struct HostIdentity {
    bool known{false};
    uint64_t device{0};
    uint64_t inode{0};
  };
  std::vector<int> parents(kMaxTreeEntries + 1, 0);
  std::vector<HostIdentity> identities(kMaxTreeEntries + 1);
  // Compares s with its ancestors only: a link \A\L to \A is stopped, one to a directory elsewhere
  // is entered. A directory of unknown identity is entered too; the pattern and table limits still
  // bound the descent.
  const auto on_own_path = [&](int s) {
    HostIdentity& id = identities[static_cast<size_t>(s)];
    std::string directory = std::string(1, d) + ":" + DirTree.Paths[static_cast<size_t>(s)];
    if (directory.size() > 3) directory.pop_back();  // "C:\BIN\" names C:\BIN; "C:\" stays
    id.known = platform::DosDirectoryIdentity(directory, id.device, id.inode);
    if (!id.known) return false;
    for (int a = parents[static_cast<size_t>(s)]; a != 0; a = parents[static_cast<size_t>(a)]) {
      const HostIdentity& up = identities[static_cast<size_t>(a)];
      if (up.known && up.device == id.device && up.inode == id.inode) return true;
    }
    return false;
  };
  // s is the entry being searched and n the last one found, so entries s+1 to n are the queue. A
  // parent is searched before its children, so its identity is already filled in.
  int n = 1;
  int s = 1;
  std::string path = "\\";
  DirTree.Paths[1] = path;
  DirTree.Last[1] = 0;
  DirTree.Unread[1] = 0;
  for (;;) {
    const int first = n;
    const std::string pattern = std::string(1, d) + ":" + path + "*.*";
    if (pattern.size() <= kPatternLimit && !on_own_path(s)) {
      // The directory mask adds directories to the ordinary files instead of selecting them, hence
      // the attribute test on each match.
      int result = platform::FindFirst(pattern, platform::kAttrDirectory);
      // A directory without entries lists nothing. One that cannot be searched is kept, marked,
      // and the read goes on; only a root that cannot be searched makes the drive unreadable.
      if (result != 0 && result != platform::kDosNoMoreFiles &&
          result != platform::kDosFileNotFound) {
        if (s == 1) {
          DirTree.ReadError = result;
          return TreeReadResult::kFailed;
        }
        DirTree.Unread[static_cast<size_t>(s)] = 1;
      }
      while (result == 0 && n < kMaxTreeEntries) {
        const std::string name = CurrentMatchName();
        if ((platform::MatchAttribute() & platform::kAttrDirectory) != 0 && !name.empty() &&
            name != "." && name != "..") {
          ++n;
          DirTree.Paths[static_cast<size_t>(n)] = path + name + "\\";
          DirTree.Last[static_cast<size_t>(n)] = 0;
          DirTree.Unread[static_cast<size_t>(n)] = 0;
          parents[static_cast<size_t>(n)] = s;
          if (hooks.found != nullptr) hooks.found(DirTree.Paths[static_cast<size_t>(n)]);
        }
        if (n >= kMaxTreeEntries) break;
        result = platform::FindNext();
      }
    }
    // The new entries are all children of s, so their parent stays right through the sort.
    SortTreeEntries(first + 1, n, nullptr);
    // Set after the sort, because Last belongs to the final child in display order. If nothing was
    // found, n is an entry already marked, or the root alone.
    DirTree.Last[static_cast<size_t>(n)] = 1;
    ++s;
    // A full table ends the read as well; entries still in the queue stay listed without being
    // searched.
    if (s > n || n >= kMaxTreeEntries) break;
    path = DirTree.Paths[static_cast<size_t>(s)];
    if (Cancelled(hooks.cancel)) return TreeReadResult::kCancelled;
  }
  DirTree.Count = n;
  // Breadth first order becomes display order: "\A\", "\B\", "\A\C\" turns into "\A\", "\A\C\",
  // "\B\". Siblings keep their relative order, so Last stays right, and the root keeps entry 1.
  if (!SortTreeEntries(2, n, hooks.cancel)) return TreeReadResult::kCancelled;
  if (!BuildTreeLines(hooks.cancel)) return TreeReadResult::kCancelled;
  DirTree.Drive = std::string(1, d);
  return TreeReadResult::kRead;
}

// An entry out of range, a pattern too long for the search and a failed search all give an empty
// list.
void ListProgramFiles(char d, int i) {
  DirTree.FileCount = 0;
  DirTree.FileLeftOut = 0;
  if (i < 1 || i > DirTree.Count) return;
  const std::string pattern = FilePattern(d, DirTree.Paths[static_cast<size_t>(i)]);
  if (pattern.size() <= kPatternLimit) {
    for (int result = platform::FindFirst(pattern, kProgramSearchMask); result == 0;
         result = platform::FindNext()) {
      const std::string name = CurrentMatchName();
      if (name.find(".EXE") == std::string::npos && name.find(".COM") == std::string::npos &&
          name.find(".BAT") == std::string::npos) {
        continue;
      }
      // The scan goes on past a full table so that FileLeftOut is complete. The names kept are the
      // first ones found, not the first in byte order.
      if (DirTree.FileCount >= kMaxFileNames) {
        ++DirTree.FileLeftOut;
        continue;
      }
      DirTree.FileNames[static_cast<size_t>(++DirTree.FileCount)] = name;
    }
  }
  SortEntries(
      1, DirTree.FileCount,
      [](int k) -> const std::string& { return DirTree.FileNames[static_cast<size_t>(k)]; },
      [](const std::vector<int>& order) {
        std::vector<std::string> names;
        for (int k : order) names.push_back(std::move(DirTree.FileNames[static_cast<size_t>(k)]));
        for (size_t k = 0; k < names.size(); ++k) DirTree.FileNames[k + 1] = std::move(names[k]);
      },
      nullptr);
}

}  // namespace launchr
