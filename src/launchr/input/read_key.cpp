#include "launchr/input/read_key.h"

#include "launchr/forms/message_box.h"
#include "launchr/forms/window_stack.h"
#include "platform/bios_keyboard.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace launchr {

int16_t MacroState{0};
std::string MacroBuffer{};

namespace {

constexpr char kExtended = '\0';
constexpr uint8_t kAltSlashScan = 53;
constexpr char kEsc = 27;
// MacroState counts positions in 16 bits and may stand one past the end, so a macro file is
// played up to this many bytes.
constexpr size_t kMacroPlayLimit = 32766;

// Alt + letter scan codes 16 to 50 and the letters on those keys ('\0' where there is none).
constexpr char kAltLetters[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
constexpr int kFirstAltScan = 16;

std::string ReadLocalKey() {
  platform::KeyStroke stroke;
  if (!platform::KeyboardRead(stroke)) return {};
  if (stroke.character != 0) return std::string(1, static_cast<char>(stroke.character));
  return std::string{kExtended, static_cast<char>(stroke.scan)};
}

bool IsAltSlash(const std::string& key) {
  return key.size() == 2 && key[0] == kExtended && static_cast<uint8_t>(key[1]) == kAltSlashScan;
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
  platform::DosClose(handle);
  if (!ok) return false;
  data.resize(actual);
  bytes = std::move(data);
  return true;
}

// The letter prompt after Alt + slash: only the local keyboard, until Esc or a letter.
void StartRecording() {
  std::string title = " RECORDING MACRO ";
  MessageBox(title, " Press letter you wish to record ", kMessageShowOnly);
  char letter = 0;
  for (;;) {
    const std::string key = ReadLocalKey();
    if (key.size() != 1) continue;
    char c = key[0];
    if (c == kEsc) break;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') {
      letter = c;
      break;
    }
  }
  CloseScreen();
  if (letter != 0) {
    MacroBuffer = std::string(1, letter);
    MacroState = -1;
  }
}

// Writes the recorded macro to its file. A file that cannot be written leaves the macro in
// memory, where it can still be played.
void StopRecording() {
  std::string title = " STOP RECORDING ";
  MessageBox(title, "", kMessageShowOnly);
  if (!MacroBuffer.empty()) {
    const std::string name = MacroFileName(MacroBuffer[0]);
    platform::DosDelete(name);
    platform::DosWriteWholeFile(name, MacroBuffer);
  }
  MacroState = 0;
  CloseScreen();
}

std::string PlayNextKey() {
  const size_t length = MacroBuffer.size();
  size_t position = static_cast<size_t>(MacroState) + 1;
  if (position > length) {
    MacroState = 0;
    return {};
  }
  std::string key(1, MacroBuffer[position - 1]);
  if (key[0] == kExtended) {
    ++position;
    // A 0 at the very end of the macro plays as a one-byte key.
    if (position <= length) key.push_back(MacroBuffer[position - 1]);
  }
  MacroState = static_cast<int16_t>(position);
  return key;
}

}  // namespace

char MacroLetter(const std::string& key) {
  if (key.size() != 2 || key[0] != kExtended) return 0;
  const int index = static_cast<uint8_t>(key[1]) - kFirstAltScan;
  if (index < 0 || index >= static_cast<int>(sizeof(kAltLetters) - 1)) return 0;
  return kAltLetters[index];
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
