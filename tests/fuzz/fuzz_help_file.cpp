// The entry help file: any file read for a few pairs, and writing a pair's lines gives them back
// whatever the file held before. Input: two bytes of menu number, two of entry number (the pairs
// the file's own records may carry), then the file.
#include <string>
#include <vector>

#include "fuzz_drive.h"
#include "launchr/data/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  if (size < 4) return 0;
  const int m = (data[0] | data[1] << 8) & 0x7FFF;
  const int e = (data[2] | data[3] << 8) & 0x7FFF;
  fuzz::PutFile(launchr::kHelpFileName, data + 4, size - 4);
  launchr::ReadHelpLines(1, 1, launchr::kMaxHelpLines);
  launchr::ReadHelpLines(m, e, launchr::kMaxHelpLines);
  if (m < 1 || e < 1) return 0;
  const std::vector<std::string> lines = {"FIRST LINE", "", "THIRD LINE"};
  fuzz::Require(launchr::WriteHelpLines(m, e, lines));
  const std::vector<std::string> back = launchr::ReadHelpLines(m, e, launchr::kMaxHelpLines);
  fuzz::Require(back.size() == lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    fuzz::Require(back[i].compare(0, lines[i].size(), lines[i]) == 0);
    fuzz::Require(back[i].find_first_not_of(' ', lines[i].size()) == std::string::npos);
  }
  return 0;
}
