// The table of a program's open DOS handles, shared by the files that implement dos/file.h (the
// file calls, devices, region locks); callers outside dos/ use dos/file.h.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/dos/file.h"

namespace platform {

// DOS hands out handles from 5 up: 0 to 4 are the standard devices of every program.
inline constexpr int kFirstHandle = 5;
inline constexpr int kHandleSlots = 64;

enum class FileKind { kFile, kDevice, kConsole };

struct OpenFile {
  bool used{false};
  int fd{-1};
  FileKind kind{FileKind::kFile};
  OpenMode mode{OpenMode::kRead};
  pid_t pipe_pid{-1};     // the host command a printer pipe feeds, -1 for none
  std::string typed;      // the console: a typed line not read yet
  bool typed_end{false};  // the console: Ctrl+Z ended the input
  bool written{false};    // a file written since it was opened or last committed
};

// The open file behind a handle; nullptr for a handle that is not open.
OpenFile* LookupHandle(int handle);
// Takes the first free slot for `fd`. When every slot is taken, `fd` is closed and the answer is
// kDosTooManyOpenFiles.
int AddHandle(int fd, FileKind kind, OpenMode mode, pid_t pipe_pid, int& handle);

}  // namespace platform
