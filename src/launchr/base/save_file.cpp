#include "launchr/base/save_file.h"

#include "launchr/base/hot_key_table.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {
namespace {

// What each kind of file is called in its message, in SavedFile order.
constexpr std::string_view kSavedFileWhat[kSavedFileKinds] = {
    "tape", "macro", "help text", "launch file", "settings", "menu", "entry help",
};

// One mark for each SavedFile value, used as the index; it stays set until ForgetSaveFailures.
bool Reported[kSavedFileKinds]{};

}  // namespace

int SaveWholeFile(std::string_view name, std::string_view bytes) {
  return platform::DosSaveWholeFile(name, bytes);
}

// For kMacro and kDosAccessDenied this gives " Read-only - macro not saved ". A kind outside the
// table is called "file".
std::string SaveFailureLine1(SavedFile kind, int dos_error) {
  const std::string_view why = dos_error == platform::kDosDiskFull       ? "Disk full"
                               : dos_error == platform::kDosAccessDenied ? "Read-only"
                                                                         : "Write error";
  const auto index = static_cast<size_t>(kind);
  const std::string_view what = index < kSavedFileKinds ? kSavedFileWhat[index] : "file";
  return " " + std::string(why) + " - " + std::string(what) + " not saved ";
}

std::string SaveFailureLine2(int dos_error) {
  if (dos_error == platform::kDosDiskFull) return " Make room on the disk ";
  if (dos_error == platform::kDosAccessDenied) return " The folder cannot be written ";
  return " Check the disk ";
}

// The mark belongs to the kind, not the error: after a full disk, a later read-only failure of the
// same kind stays silent.
void ReportSaveFailure(SavedFile kind, int dos_error) {
  const auto index = static_cast<size_t>(kind);
  if (dos_error == platform::kDosOk || index >= kSavedFileKinds || Reported[index]) return;
  // Marked first: the box itself may save files of its own.
  Reported[index] = true;
  HotKeyShowNotice(SaveFailureLine1(kind, dos_error), SaveFailureLine2(dos_error));
}

bool SaveFailureReported(SavedFile kind) {
  const auto index = static_cast<size_t>(kind);
  return index < kSavedFileKinds && Reported[index];
}

void ReportSaveFailureAgain(SavedFile kind, int dos_error) {
  const auto index = static_cast<size_t>(kind);
  if (index < kSavedFileKinds) Reported[index] = false;
  ReportSaveFailure(kind, dos_error);
}

void ForgetSaveFailures() {
  for (bool& reported : Reported) reported = false;
}

}  // namespace launchr
