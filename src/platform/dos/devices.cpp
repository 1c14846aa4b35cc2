// The DOS devices: the printer ports (a host file or a pipe to a host command), NUL and CON.
#include "platform/dos/devices.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/handle_table.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/names.h"
#include "platform/dos/spawn.h"

namespace platform {
namespace {

// A printer command has this long to finish its job after its input ends; one that takes longer
// goes on by itself and is reaped later, so that printing never stops the program for good.
constexpr int kPrinterFinishMs = 10000;
std::vector<pid_t> g_unfinished_printers;

void ReapPrinters() {
  std::erase_if(g_unfinished_printers,
                [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts the host command of a "|command" port with a pipe on its standard input.
int OpenPrinterPipe(std::string_view command, int& handle) {
  // The command is looked up along the host's PATH and runs with the host's environment, as a
  // host program the PC runs does.
  SpawnRequest request;
  request.argv = SplitQuotedArguments(command);
  if (request.argv.empty()) return kDosAccessDenied;
  request.program = FindHostProgram(request.argv[0]);
  if (request.program.empty()) return kDosAccessDenied;
  const std::vector<std::string> environment = HostProgramEnvironment();
  request.environment = &environment;
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return kDosTooManyOpenFiles;
  // What the command says goes nowhere; the program owns the console.
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  request.stdin_fd = fds[0];
  request.stdout_fd = null_fd;
  pid_t pid = -1;
  const int error = SpawnDirect(request, pid);
  close(fds[0]);
  if (null_fd >= 0) close(null_fd);
  if (error != 0) {
    close(fds[1]);
    return kDosAccessDenied;
  }
  const int added = AddHandle(fds[1], FileKind::kDevice, OpenMode::kWrite, pid, handle);
  if (added != kDosOk) FinishPrinterCommand(pid);
  return added;
}

}  // namespace

int DeviceOf(std::string_view path) {
  std::string_view name = path;
  while (!name.empty() && name.back() == ':') name.remove_suffix(1);  // "LPT1:"
  const size_t cut = name.find_last_of("\\/:");
  if (cut != std::string_view::npos) name = name.substr(cut + 1);
  name = name.substr(0, name.find('.'));
  const std::string upper = DosUpper(name);
  if (upper == "PRN" || upper == "LPT1") return 0;
  if (upper == "LPT2") return 1;
  if (upper == "LPT3") return 2;
  if (upper == "NUL") return kNulDevice;
  if (upper == "CON") return kConsoleDevice;
  return -1;
}

int OpenDevice(int device, OpenMode mode, int& handle) {
  if (device == kConsoleDevice) return AddHandle(-1, FileKind::kConsole, mode, -1, handle);
  if (device == kNulDevice) {
    const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fd < 0) return kDosAccessDenied;
    return AddHandle(fd, FileKind::kDevice, mode, -1, handle);
  }
  const PrinterState& printers = Pc().printers;
  const std::string target(printers.target[device],
                           strnlen(printers.target[device], kHostPathBytes));
  if (target.empty()) return kDosAccessDenied;
  if (target[0] == '|') return OpenPrinterPipe(std::string_view(target).substr(1), handle);
  const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return kDosAccessDenied;
  return AddHandle(fd, FileKind::kDevice, OpenMode::kWrite, -1, handle);
}

bool FinishPrinterCommand(pid_t pid) {
  ReapPrinters();
  for (int waited_ms = 0; waited_ms < kPrinterFinishMs; waited_ms += 5) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return true;
    usleep(5000);
  }
  g_unfinished_printers.push_back(pid);
  return true;
}

bool DosIsDevice(std::string_view path) {
  return DeviceOf(path) >= 0;
}

}  // namespace platform
