// The devices DOS knows in any directory and with any extension, for the files that implement
// dos/file.h: LPT1 to LPT3 (PRN is LPT1), NUL and CON.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "platform/dos/file.h"

namespace platform {

inline constexpr int kNulDevice = 3;
inline constexpr int kConsoleDevice = 4;

// The printer port 0..2, kNulDevice or kConsoleDevice a path names; -1 for an ordinary name.
int DeviceOf(std::string_view path);
// Opens a device as a handle. A printer port leads to a host file (opened for appending) or
// "|command", a host command started directly that gets what is printed on its standard input.
int OpenDevice(int device, OpenMode mode, int& handle);
// Waits for the printer command a closed port fed. False when the command ended with an exit code
// other than 0 or by a signal: the printing failed. A command still busy when the time is up is
// taken to be printing.
bool FinishPrinterCommand(pid_t pid);

}  // namespace platform
