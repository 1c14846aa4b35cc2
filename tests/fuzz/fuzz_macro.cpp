// Macro playback: any file played as the macro of the Alt + letter it names (its first byte when
// that is a letter, else Q), and played again from memory. Every byte after the letter comes back
// once, in order, as keys of one or two bytes; the key typed after the macro comes only after it.
#include <string>

#include "fuzz_drive.h"
#include "launchr/base/key_names.h"
#include "launchr/input/read_key.h"
#include "platform/testing/test_pc.h"

namespace {

// What a macro file plays, at most: the letter and 32765 bytes of keys.
constexpr size_t kPlayedBytes = 32766;

// Presses Alt + the letter, then "k"; the bytes the macro played.
std::string Play(char letter) {
  const size_t index = launchr::kAltLetters.find(letter);
  fuzz::Require(index != std::string_view::npos);
  fuzz::Require(
      platform::TestPushKey(0, static_cast<uint8_t>(launchr::kScanFirstAltLetter + index)));
  fuzz::Require(platform::TestPushKey('k', 0));
  fuzz::Require(launchr::MacroLetter(launchr::ReadKey()) == letter);
  std::string played;
  for (size_t keys = 0;; ++keys) {
    fuzz::Require(keys <= kPlayedBytes);
    const std::string key = launchr::ReadKey();
    if (key.empty()) break;
    fuzz::Require(launchr::MacroState >= 1);
    fuzz::Require(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    played += key;
  }
  fuzz::Require(launchr::MacroState == 0);
  fuzz::Require(launchr::ReadKey() == "k");
  return played;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  launchr::ResetInputHub();
  const std::string file(reinterpret_cast<const char*>(data), size);
  const char letter =
      size > 0 && data[0] >= 'A' && data[0] <= 'Z' ? static_cast<char>(data[0]) : 'Q';
  fuzz::PutFile(launchr::MacroFileName(letter).c_str(), data, size);
  const std::string expected = size <= 1 ? "" : file.substr(1, kPlayedBytes - 1);
  fuzz::Require(Play(letter) == expected);
  fuzz::Require(Play(letter) == expected);
  return 0;
}
