// The DOS view of the host file system: drives mapped to host directories, DOS paths resolved to
// host paths.
//
// Names compare without regard to case. A host name that is no valid 8.3 name is seen under a
// stable alias ("LONG~K3Q.TXT", from the long name alone) that resolves back; a host executable
// without a DOS extension is seen as NAME.EXE, one with an extension DOS does not run
// ("python3.11", "display-im6.q16") under an alias ending in .EXE. A path never climbs above its
// drive's root ("C:\..\.." is "C:\"). New files and directories are created under their DOS name,
// in upper case.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Drive letter index: 0 = A:, 25 = Z:.
bool DriveExists(int drive);
std::string DriveRoot(int drive);                     // host directory, "" when absent
void MapDrive(int drive, std::string_view host_dir);  // "" removes the drive

int GetCurrentDrive();
[[nodiscard]] int SetCurrentDrive(int drive);  // kDosInvalidDrive when absent

// Current directory of a drive ("" = root, else "DIR\SUB", upper case, no leading backslash).
// drive -1 means the current drive.
[[nodiscard]] int GetCurrentDirectory(int drive, std::string& dir);
[[nodiscard]] int ChangeDirectory(std::string_view dos_path);  // CD semantics, may name a drive

// A DOS path made absolute and canonical: "C:\DIR\FILE.EXT", upper case, "." and ".." applied,
// clamped at the root. Fails with kDosInvalidDrive for a drive that does not exist.
[[nodiscard]] int FullDosPath(std::string_view dos_path, std::string& full);

struct ResolvedPath {
  int drive{-1};
  std::string dos_path;   // full canonical DOS path
  std::string host_path;  // host path of the file or directory (may not exist yet)
  bool exists{false};
  bool is_directory{false};
  bool read_only_known{false};  // the lookup already judged the file's read-only attribute
  bool read_only{false};
};

// Resolves every component through the DOS name mapping. The last component may be missing (a new
// file gets its DOS name in upper case); a missing directory on the way gives kDosPathNotFound.
[[nodiscard]] int ResolveDosPath(std::string_view dos_path, ResolvedPath& out);
// ResolveDosPath for a path that must name an existing file: kDosFileNotFound when there is none,
// kDosAccessDenied for a directory.
[[nodiscard]] int ResolveExistingFile(std::string_view dos_path, ResolvedPath& resolved);
// Whether a resolved file is read-only (the lookup's judgement when it made one).
bool IsReadOnlyFile(const ResolvedPath& resolved);

// The real host directory of a drive's root (its symlinks followed); "" when it is none.
std::string DriveRealPath(int drive);

// Look-ups kept for the length of one command line. While one of these lives (the interpreter
// holds one around each line it runs), a path resolved once to an existing directory is answered
// again from memory, and so is each drive root's real path: a program searched for under three
// extensions along the PATH, then started in the current directory, looks at each directory once.
// Making, removing or renaming through DOS, mapping a drive and a program's run forget them.
class LineLookups {
 public:
  LineLookups();
  ~LineLookups();
  LineLookups(const LineLookups&) = delete;
  LineLookups& operator=(const LineLookups&) = delete;
};
// Forgets what the current line's look-ups found (something may have changed the directories).
void ForgetLineLookups();

}  // namespace platform
