// Screen-definition files: the reader, and the header line parser on each line of the input.
#include <string_view>

#include "fuzz_drive.h"
#include "launchr/forms/screen_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  fuzz::PutFile("FUZZ.SCR", data, size);
  const launchr::ScreenFileRecord record = launchr::ReadScreenFile("FUZZ.SCR");
  for (const std::string& entry : record.entries) launchr::JoinRemark(entry, entry);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  launchr::ParseScreenHeader(text.substr(0, text.find('\n')));
  return 0;
}
