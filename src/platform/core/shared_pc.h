// The PC's memory block in POSIX shared memory, created by lnrpc and attached by its programs.
#pragma once

#include <string>
#include <vector>

#include "platform/core/pc_memory.h"

namespace platform {

// Creates a new, uniquely named shared block (mode 0600), initialised as a freshly booted PC with
// this process (its id and start) as its PC. `name_out` receives the handle to pass to programs in
// LNRPC_SHM. Returns nullptr (and leaves `name_out` empty) when no block can be created.
PcMemory* CreateSharedPcMemory(std::string& name_out);

// Removes the blocks left behind by PCs that have ended without removing theirs (a PC that was
// killed). A block whose PC still runs is never touched, nor one of another user. Returns how many
// were removed.
int RemoveAbandonedPcMemory();

// Tells the running PCs of this user whose C: drive is the host directory `drive_c` that their
// menu file changed (their menu_changes moves on), so that a LAUNCHR showing its menu reads it
// again. Returns those PCs' workstation numbers.
std::vector<std::string> TellPcsMenusChanged(const std::string& drive_c);

// Unmaps a block made by CreateSharedPcMemory and removes its name. Programs still attached keep
// their mapping until they end.
void DestroySharedPcMemory(PcMemory* pc, const std::string& name);

}  // namespace platform
