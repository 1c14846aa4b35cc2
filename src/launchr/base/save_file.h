// Saving LAUNCHR's files, and telling the user when one was not saved.
//
// A file rewritten whole (the tape, a macro, the help copy, the launch batch file, a form's state)
// goes to a hidden name beside it and takes the real name only once it is written whole, so a full
// or read-only disk leaves the last whole file in place (platform::DosSaveWholeFile). A file that
// was not saved is reported in a message box once per kind of file in a run, never on every key.
// A window picture or form state that cannot be written is kept in memory instead and loses
// nothing, so it is not reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace launchr {

enum class SavedFile : uint8_t {
  kTape,
  kMacro,
  kHelpCopy,
  kLaunchBatch,
  kSettings,
  kMenu,
  kEntryHelp,
};
inline constexpr int kSavedFileKinds = 7;

// Replaces `name` whole with `bytes`; the DOS error (kDosOk when saved). Reports nothing.
int SaveWholeFile(std::string_view name, std::string_view bytes);

// The two lines of the message for a file of `kind` that failed with `dos_error`:
// " Disk full - tape not saved " / " Make room on the disk ", and the like.
std::string SaveFailureLine1(SavedFile kind, int dos_error);
std::string SaveFailureLine2(int dos_error);

// Shows the message through the hot key table's notice box, the first time a file of `kind`
// fails in this run (or since ForgetSaveFailures).
void ReportSaveFailure(SavedFile kind, int dos_error);
// Whether a failure of `kind` was told in this run already.
bool SaveFailureReported(SavedFile kind);
// Tells a failure of `kind` whether or not one was told before (a step that must never fail
// unseen); nothing for kDosOk.
void ReportSaveFailureAgain(SavedFile kind, int dos_error);
void ForgetSaveFailures();

}  // namespace launchr
