#include "launchr/shell/launch_batch.h"

#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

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

// Lines 1 and 2 of a form, as WriteBatch writes them.
std::string FormHead(std::string_view line2) {
  return std::string(kBatchLine1) + "\r\n" + std::string(line2) + "\r\n";
}

// Whether the batch file now runs nothing after LAUNCHR: it holds lines 1 and 2 of the start or
// end form and nothing after them, or it held the end form's lines and more (the launch form) and
// was cut after them, or there is none. A file with other first bytes is not LAUNCHR's and is
// never cut.
bool EndBatchInPlace() {
  const std::string end_head = FormHead(kEndLine2);
  const std::string name = LaunchBatchName();
  std::string head(end_head.size(), '\0');
  size_t actual = 0;
  int64_t length = 0;
  int handle = -1;
  // With no batch file (LAUNCHR started by hand) the interpreter has nothing to go on with.
  const int opened = platform::DosOpen(name, platform::OpenMode::kRead, handle);
  if (opened == platform::kDosFileNotFound) return true;
  if (opened != platform::kDosOk) return false;
  const bool read =
      platform::DosRead(handle, head.data(), head.size(), actual) == platform::kDosOk &&
      actual == head.size() && platform::DosFileLength(handle, length) == platform::kDosOk;
  platform::DosCloseUnwritten(handle);
  if (!read) return false;
  if (length == static_cast<int64_t>(head.size())) {
    return head == end_head || head == FormHead(kStartLine2);
  }
  if (head != end_head) return false;
  if (platform::DosOpen(name, platform::OpenMode::kReadWrite, handle) != platform::kDosOk) {
    return false;
  }
  bool cut =
      platform::DosSetFileLength(handle, static_cast<int64_t>(head.size())) == platform::kDosOk;
  if (platform::DosClose(handle) != platform::kDosOk) cut = false;
  return cut;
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

bool EndBatchForGood() {
  return WriteEndForm() || EndBatchInPlace();
}

}  // namespace launchr
