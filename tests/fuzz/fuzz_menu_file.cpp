// The menu file: records of any length decoded, and a file of any contents read record by record
// and entry by entry.
#include "fuzz_drive.h"
#include "launchr/data/menu_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  launchr::DecodeMenuRecord(data, size);
  launchr::DecodeMenuEntry(data, size);
  fuzz::PutFile(launchr::kMenuFileName, data, size);
  if (!launchr::OpenMenuFile()) return 0;
  launchr::MenuRecord record;
  for (int n = 1; n <= 3; ++n) {
    launchr::ReadMenuRecord(n, record);
    launchr::ReadMenuTitle(n);
    launchr::MenuEntry entry;
    launchr::ReadMenuEntry(n, 1, entry);
  }
  launchr::CloseMenuFile();
  return 0;
}
