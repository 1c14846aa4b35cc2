#include "launchr/shell/launch_batch.h"

#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace launchr {

namespace {

bool WriteBatch(std::string_view line2, const std::vector<std::string>& lines) {
  int handle = -1;
  if (platform::DosCreate(LaunchBatchName(), handle) != platform::kDosOk) return false;
  bool ok = platform::DosWriteLine(handle, kBatchLine1) == platform::kDosOk &&
            platform::DosWriteLine(handle, line2) == platform::kDosOk;
  for (const std::string& given : lines) {
    if (!ok) break;
    std::string line = given;
    for (char& c : line) {
      if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
    }
    ok = platform::DosWriteLine(handle, line) == platform::kDosOk;
  }
  return platform::DosClose(handle) == platform::kDosOk && ok;
}

}  // namespace

std::string LaunchBatchName() {
  return "MAIN" + NodeNumber + ".BAT";
}

bool WriteStartForm() {
  return WriteBatch(kStartLine2, {});
}

bool WriteEndForm() {
  return WriteBatch(kEndLine2, {});
}

bool WriteLaunchBatch(const std::vector<std::string>& lines) {
  return WriteBatch(kEndLine2, lines);
}

int EndForGood() {
  WriteEndForm();
  CloseMenuFile();
  return 0;
}

}  // namespace launchr
