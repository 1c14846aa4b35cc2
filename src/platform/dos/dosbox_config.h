// The configuration DOSBox runs one DOS program with: the PC's drives at their own letters, the
// current drive and directory, the program with its tail, and DOSBox's window where the PC's is.
#pragma once

#include <array>
#include <string>

#include "platform/core/pc_memory.h"

namespace platform {

// Where DOSBox's window goes: over the PC's window, at its place and size, or full screen when the
// PC is. No window (a headless PC): DOSBox draws wherever its video driver says.
struct DosboxWindow {
  bool shown{false};
  bool full_screen{false};
  int x{0};  // screen points
  int y{0};
  int width{0};
  int height{0};
};

struct DosboxSetup {
  std::array<std::string, kDriveCount> drive_roots{};  // absolute host folders, "" = no drive
  int current_drive{2};                                // 0 = A:
  std::string current_dir;                             // host folder of the current DOS directory
  int program_drive{2};                                // the drive the program was found on
  std::string program;                                 // host path of the program file
  std::string tail;                                    // the raw command tail
  DosboxWindow window;
  bool sound{true};
};

enum class DosboxConfigResult {
  kOk,
  kNoDosName,  // the program's own host name is no DOS name, so DOSBox cannot name it
};

// The configuration file's text. Every drive is mounted at its own letter but those DOSBox cannot
// take: Z: (DOSBox's own), a drive that is the host's root, and one whose folder no config line
// can name. A folder that no mounted drive reaches by DOS names (the current directory, the
// program's) is mounted by itself at a free letter from Y: down.
DosboxConfigResult DosboxConfig(const DosboxSetup& setup, std::string& config);

}  // namespace platform
