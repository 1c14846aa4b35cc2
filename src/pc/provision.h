// Setting up the PC's C: drive on first use, and finding the programs and installation it needs.
#pragma once

#include <string>

#include "platform/core/pc_memory.h"

namespace pc {

// Where the PC's own programs and LAUNCHR's staged installation live on the host.
struct ProvisionSources {
  std::string command_program;  // the command interpreter (<bin>/command)
  std::string launchr_program;  // LAUNCHR (<bin>/launchr)
  std::string install_dir;      // LAUNCHR's data files
};

// The sources beside a program directory (the folder lnrpc itself is in): in a build folder the
// data files are staged in <bin>/../install-data/LAUNCHR; installed (the package puts every
// program in <prefix>/bin) they are in <prefix>/share/launchr. The build's staging wins where both
// are present.
ProvisionSources SourcesBeside(const std::string& bin_dir);

// The folder of the running executable.
std::string ProgramDirectory();

// Makes `root` ready to boot. A missing or empty directory receives COMMAND (the interpreter),
// AUTOEXEC.BAT, and \LAUNCHR\ with LAUNCHR and every installation file, all under upper-case DOS
// names. A drive set up before keeps its files, the programs' copies included (a missing COMMAND
// is put back). Files are written to a temporary name and renamed, so that two PCs booting on one
// directory at once never see half a file. False with a message when the drive cannot be made
// bootable.
bool ProvisionDriveC(const std::string& root, const ProvisionSources& sources, std::string& error);

// Makes the PC run its own build of its programs whenever the drive's copies of them (COMMAND and
// \LAUNCHR\LAUNCHR under `root`) are started.
void RecordOwnPrograms(const std::string& root, const ProvisionSources& sources,
                       platform::PcMemory& pc);

// The lines of the AUTOEXEC.BAT a new drive receives.
inline constexpr const char kAutoexecText[] = "@ECHO OFF\r\nCD \\LAUNCHR\r\nLAUNCHR\r\n";

}  // namespace pc
