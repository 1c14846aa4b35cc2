#include "launchr/shell/dos_shell.h"

#include <array>
#include <cstdint>

#include "launchr/base/shared_state.h"
#include "launchr/forms/password_prompt.h"
#include "launchr/graphics/palette.h"
#include "launchr/graphics/saved_screen.h"
#include "platform/bios/console.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"

namespace launchr {

namespace {

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The password prompt with the pair set to `password` twice; the caller's pair is put back.
bool ShellPasswordAccepted(std::string_view password) {
  const std::array<std::string, 2> remembered = AcceptedPasswords;
  SetAcceptedPasswords(password, password);
  std::string answer;
  PasswordPrompt(answer);
  AcceptedPasswords = remembered;
  return answer == "Y";
}

struct DosPlace {
  int drive{2};
  std::string directory;
};

DosPlace CurrentPlace() {
  DosPlace place;
  place.drive = platform::GetCurrentDrive();
  // A current drive always exists; its directory stays "" (the root) should it not.
  static_cast<void>(platform::GetCurrentDirectory(place.drive, place.directory));
  return place;
}

void ReturnTo(const DosPlace& place) {
  if (platform::SetCurrentDrive(place.drive) != platform::kDosOk) return;
  std::string path(1, static_cast<char>('A' + place.drive));
  path += ":\\";
  path += place.directory;
  // A directory removed from the prompt leaves the drive where the interpreter left it.
  static_cast<void>(platform::ChangeDirectory(path));
}

}  // namespace

std::string CommandInterpreterPath() {
  const std::string comspec = platform::GetEnvironment("COMSPEC");
  if (IsBlank(comspec)) return std::string(kDefaultCommandInterpreter);
  return comspec;
}

void DosShell(std::string_view password) {
  if (!IsBlank(password) && !ShellPasswordAccepted(password)) return;

  SavedScreenRecord saved;
  SaveWholeScreen(saved);
  // Registers the program palette does not set are put back as they were, in case a program run
  // from the prompt changed them.
  uint8_t palette[16][3] = {};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) palette[i][c] = platform::Pc().video.palette[i][c];
  }
  const DosPlace place = CurrentPlace();

  platform::SetVideoMode(platform::VideoMode::kText);
  platform::ConsoleSetAttribute(7);
  platform::ConsoleClear();
  platform::ConsoleWrite(kDosShellLine);
  platform::ConsoleWrite("\r\n");

  // The interpreter runs interactively (empty tail) until the user types EXIT. One that cannot be
  // started leaves the prompt at once; the screen comes back all the same.
  int exit_code = 0;
  static_cast<void>(platform::RunProgram(CommandInterpreterPath(), "", exit_code));

  platform::SetVideoMode(platform::VideoMode::kGraphics);
  ReturnTo(place);
  SetupPalette();
  for (int i = 0; i < 16; ++i) {
    if (ProgramSetsAttribute(i)) continue;
    platform::SetPaletteRegister(i, palette[i][0], palette[i][1], palette[i][2]);
  }
  RestoreWholeScreen(saved);
}

}  // namespace launchr
