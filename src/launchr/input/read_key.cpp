#include "launchr/input/read_key.h"

#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/base/save_file.h"
#include "platform/bios/keyboard.h"
#include "platform/core/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {

int16_t MacroState{0};
std::string MacroBuffer{};

namespace {

// MacroState counts positions in 16 bits and may stand one past the end, so a macro file is
// played up to this many bytes.
constexpr size_t kMacroPlayLimit = 32766;

std::string ReadLocalKey() {
  platform::KeyStroke stroke;
  if (!platform::KeyboardRead(stroke)) return {};
  if (stroke.character != 0) return CharacterKey(static_cast<char>(stroke.character));
  return ExtendedKey(stroke.scan);
}

bool IsAltSlash(const std::string& key) {
  return IsExtendedKey(key, kScanAltSlash);
}

// Reads at most kMacroPlayLimit bytes of a macro file; false when it cannot be opened or read.
bool LoadMacroFile(char letter, std::string& bytes) {
  int handle = -1;
  if (platform::DosOpen(MacroFileName(letter), platform::OpenMode::kRead, handle) !=
      platform::kDosOk)
    return false;
  std::string data(kMacroPlayLimit, '\0');
  size_t actual = 0;
  const bool ok = platform::DosRead(handle, data.data(), data.size(), actual) == platform::kDosOk;
  platform::DosCloseUnwritten(handle);
  if (!ok) return false;
  data.resize(actual);
  bytes = std::move(data);
  return true;
}

// The letter prompt after Alt + slash: only the local keyboard, until Esc or a letter.
void StartRecording() {
  HotKeyShowPrompt(" RECORDING MACRO ", " Press letter you wish to record ");
  char letter = 0;
  for (;;) {
    const std::string key = ReadLocalKey();
    if (key.size() != 1) continue;
    char c = key[0];
    if (c == kEsc) break;
    c = platform::AsciiUpper(c);
    if (c >= 'A' && c <= 'Z') {
      letter = c;
      break;
    }
  }
  HotKeyClosePrompt();
  if (letter != 0) {
    MacroBuffer = std::string(1, letter);
    MacroState = -1;
  }
}

// Writes the recorded macro to its file. A file that cannot be written keeps the macro it held
// and says so; the new macro stays in memory, where it can still be played.
void StopRecording() {
  HotKeyShowPrompt(" STOP RECORDING ", "");
  int error = platform::kDosOk;
  if (!MacroBuffer.empty()) error = SaveWholeFile(MacroFileName(MacroBuffer[0]), MacroBuffer);
  MacroState = 0;
  HotKeyClosePrompt();
  ReportSaveFailure(SavedFile::kMacro, error);
}

std::string PlayNextKey() {
  const size_t length = MacroBuffer.size();
  size_t position = static_cast<size_t>(MacroState) + 1;
  if (position > length) {
    MacroState = 0;
    return {};
  }
  std::string key(1, MacroBuffer[position - 1]);
  if (key[0] == kExtendedKey) {
    ++position;
    // A 0 at the very end of the macro plays as a one-byte key.
    if (position <= length) key.push_back(MacroBuffer[position - 1]);
  }
  MacroState = static_cast<int16_t>(position);
  return key;
}

}  // namespace

char MacroLetter(const std::string& key) {
  if (key.size() != 2 || key[0] != kExtendedKey) return 0;
  const int index = static_cast<uint8_t>(key[1]) - kScanFirstAltLetter;
  if (index < 0 || index >= static_cast<int>(kAltLetters.size())) return 0;
  return kAltLetters[static_cast<size_t>(index)];
}

std::string MacroFileName(char letter) {
  return std::string("MACRO_") + letter + ".KEY";
}

std::string ReadKey() {
  if (MacroState >= 1) return PlayNextKey();

  std::string key = ReadLocalKey();
  if (MacroState == -1) {
    if (MacroLetter(key) != 0 || IsAltSlash(key)) {
      StopRecording();
      return {};
    }
    if (!key.empty() && MacroBuffer.size() < kMacroRecordLimit) MacroBuffer += key;
    return key;
  }

  if (const char letter = MacroLetter(key); letter != 0) {
    if (!MacroBuffer.empty() && MacroBuffer[0] == letter) {
      MacroState = 1;
    } else if (std::string bytes; LoadMacroFile(letter, bytes)) {
      MacroBuffer = std::move(bytes);
      MacroState = 1;
    }
    return key;
  }
  if (IsAltSlash(key)) {
    StartRecording();
    return {};
  }
  return key;
}

int TestKeyFlag(int bit) {
  if (bit < 0 || bit > 7) return 0;
  return (platform::KeyboardShiftState() & (1u << bit)) != 0 ? -1 : 0;
}

void ResetInputHub() {
  MacroState = 0;
  MacroBuffer.clear();
}

}  // namespace launchr
