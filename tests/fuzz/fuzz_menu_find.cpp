// The find index over a menu file of any contents, and matching against it: the first byte says
// how many of the next bytes (at most 7) are the typed text, the rest is the menu file. The text is
// also typed one character at a time and taken back, as the find line refines it.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_drive.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_find.h"
#include "launchr/data/menu_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  if (size == 0) return 0;
  const size_t typed_length = std::min<size_t>(data[0] & 7, size - 1);
  const std::string typed(reinterpret_cast<const char*>(data + 1), typed_length);
  const size_t head = 1 + typed_length;
  fuzz::PutFile(launchr::kMenuFileName, data + head, size - head);
  if (!launchr::OpenMenuFile()) return 0;
  launchr::DropMenuIndex();
  launchr::EnsureMenuIndex();
  std::vector<int32_t> ranked;
  for (size_t k = 1; k <= typed.size(); ++k) launchr::FindMatches(typed.substr(0, k), ranked);
  for (int32_t item : ranked) launchr::IndexPath(item);
  for (size_t k = typed.size(); k-- > 0;) launchr::FindMatches(typed.substr(0, k), ranked);
  launchr::CloseMenuFile();
  return 0;
}
