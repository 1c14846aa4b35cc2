// LAUNCHR.EXE: the menu system.
#include "launchr/shell/startup.h"
#include "platform/dos_process.h"

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  platform::DosExit(launchr::LaunchrMain());
}
