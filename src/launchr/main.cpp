// LAUNCHR.EXE: the menu system.
#include <cstdio>

#include "launchr/shell/startup.h"
#include "platform/core/pc.h"
#include "platform/dos/process.h"

int main(int argc, char** argv) {
  // LAUNCHR draws into the PC's video memory and reads its keyboard; from a host shell there is
  // neither, so say how to start the PC instead of running blind.
  if (!platform::AttachedToPc()) {
    std::fprintf(stderr,
                 "LAUNCHR runs on the LAUNCHR PC. Start the PC with: lnrpc  (lnrpc --help for "
                 "options)\n");
    return 1;
  }
  platform::SetProgramArguments(argc, argv);
  platform::DosExit(launchr::LaunchrMain());
}
