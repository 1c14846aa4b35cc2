#include "launchr/shell/launch_batch.h"

#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace launchr {

int LastBatchError = platform::kDosOk;

namespace {

// The batch file is made whole in memory and replaces the old one only once it is all written: a
// full disk leaves the last whole form in place, which the interpreter then runs as it is.
bool WriteBatch(std::string_view line2, const std::vector<std::string>& lines) {
  std::string text;
  const auto add = [&text](std::string_view line) {
    text.append(line);
    text.append("\r\n");
  };
  add(kBatchLine1);
  add(line2);
  for (const std::string& given : lines) {
    std::string line = given;
    for (char& c : line) {
      if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
    }
    add(line);
  }
  LastBatchError = SaveWholeFile(LaunchBatchName(), text);
  return LastBatchError == platform::kDosOk;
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
