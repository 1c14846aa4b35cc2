// The machine: the shared PcMemory block, its settings, and the command interpreter running on it.
#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "pc/options.h"
#include "platform/core/pc_memory.h"

namespace pc {

// Absolute host directories of the drives: those given with --drive, and the defaults
// (platform::DefaultDriveRoots). False with a message when a
// directory given for a drive other than C: does not exist or a path is too long for the block.
bool ResolveDrives(const PcOptions& options, const std::string& home, const std::string& xdg_data,
                   std::array<std::string, 26>& roots, std::string& error);

// The PC's PATH: C:\ and then each absolute directory of the host's PATH, reached through the
// drive whose directory holds it (Z: for the host's root): "/usr/bin" -> "Z:\USR\BIN".
std::string PcPathFromHost(const std::string& host_path, const std::array<std::string, 26>& roots);

// A host printer target as the block keeps it: files absolute (programs run elsewhere), pipes
// ("|command") as given.
std::string PrinterTarget(const std::string& target);

// The PC's folder for temporary files, which provisioning makes.
inline constexpr const char* kPcTempDir = "C:\\TEMP";

// The DOS environment the interpreter starts with: LNRPC_SHM, COMSPEC, the PC's PATH, TEMP,
// LNRNODE and the host's LNR... settings; the host's variables ride along as LNRPC_HOST_NAME
// (its PATH as LNRPC_HOST_PATH) for the host programs the PC runs.
std::vector<std::string> BootEnvironment(char** host_environment, const std::string& shm_name,
                                         const std::string& node, const std::string& pc_path);

// Where the PC's runtime folder goes: XDG_RUNTIME_DIR, else TMPDIR, else /tmp (absolute folders
// that exist only).
std::string RuntimeBase(const std::string& xdg_runtime, const std::string& tmp);
// Makes the PC's runtime folder in `base`: a fresh "lnrpc-XXXXXX", readable by the user alone,
// holding an "owner" file that names this process; "" when it cannot. The machine removes it with
// everything in it when it goes.
std::string MakeRuntimeFolder(const std::string& base);
// Removes the runtime folders in `base` whose PCs have ended without removing them (a PC that was
// killed): only folders of this user's named as a PC names them, never a link, never one whose
// PC runs or that names none. Returns how many went.
int RemoveAbandonedRuntimeFolders(const std::string& base);

class Machine {
 public:
  Machine() = default;
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Creates the shared block and fills it from the options and drives.
  bool Create(const PcOptions& options, const std::array<std::string, 26>& roots,
              std::string& error);
  // Starts `program /P` in the host directory of C:\ with the boot environment.
  bool Boot(const std::string& program, const std::string& pc_path, std::string& error);
  // True while the interpreter runs; notices its end (and switches the PC off).
  bool Poll();
  // Switches the PC off: tells the programs and asks them to stop, and returns once they have
  // ended (those still running after a grace are ended).
  void PowerOff();

  platform::PcMemory& memory() { return *memory_; }
  // True when the interpreter's end wakes the PC loop (WakePcLoop) the moment it happens.
  bool WakesOnEnd() const { return end_watcher_.joinable(); }
  int exit_code() const { return exit_code_; }
  pid_t child() const { return child_; }

 private:
  void EndProcessGroup();
  void ForgetChild();
  void JoinEndWatcher();

  // How long programs asked to stop may take before they are ended.
  static constexpr int kStopGraceMs = 1200;

  platform::PcMemory* memory_{nullptr};
  std::string shm_name_;
  std::string node_{"01"};
  std::string runtime_dir_;  // the PC's runtime folder, "" when none could be made
  pid_t child_{-1};
  int child_fd_{-1};  // the interpreter's process descriptor, -1 where the kernel has none
  // Sleeps on child_fd_ and wakes the PC loop the moment the interpreter ends.
  std::thread end_watcher_;
  bool running_{false};
  int exit_code_{0};
};

}  // namespace pc
