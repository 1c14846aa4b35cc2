// LAUNCHR's command tail: any bytes name a menu position that a menu file can hold, and the
// first start's "1" names the main menu's first entry.
#include <string_view>

#include "fuzz_drive.h"
#include "launchr/data/menu_file.h"
#include "launchr/shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  const launchr::MenuPosition position = launchr::ParseCommandTail(tail);
  fuzz::Require(position.menu >= 1 && position.menu <= 32767);  // a record number's range
  fuzz::Require(position.entry >= 1 && position.entry <= launchr::kMenuEntryCount);
  return 0;
}
