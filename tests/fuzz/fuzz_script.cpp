// The headless PC's script parser, on whole scripts and on the text of a type command.
#include <string>
#include <string_view>
#include <vector>

#include "pc/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  pc::ParseScript(text, commands, error);
  std::vector<pc::ScriptKey> keys;
  pc::ParseTypedText(text, keys, error);
  return 0;
}
