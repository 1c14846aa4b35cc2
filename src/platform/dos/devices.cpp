// The DOS devices: the printer ports (a host file or a pipe to a host command), NUL and CON.
#include "platform/dos/devices.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/ascii.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/handle_table.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/names.h"
#include "platform/dos/pc_log.h"
#include "platform/dos/spawn.h"

namespace platform {
namespace {

// A printer command has this long to finish its job after its input ends; one that takes longer
// goes on by itself and is reaped later, so that printing never stops the program for good.
constexpr int kPrinterFinishMs = 10000;
// Of a printer command's error output, the start is kept to tell why it failed.
constexpr size_t kErrorTextBytes = 200;

// A printer command that has been started: the port it serves, its name, the pipe its error
// output comes through (read as it comes, so it never fills) and what came so far.
struct PrinterCommand {
  pid_t pid{-1};
  int port{0};
  std::string name;
  int error_fd{-1};
  std::string error_text;
};
std::vector<PrinterCommand> g_printer_commands;
std::vector<pid_t> g_unfinished_printers;

void ReapPrinters() {
  std::erase_if(g_unfinished_printers,
                [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string PortName(int port) {
  return "LPT" + std::to_string(port + 1);
}

// Why printing to a port failed goes to the PC's log, and so to whoever runs the PC; the program
// shows its own message.
void LogPortFailure(int port, std::string_view reason) {
  PcLog(PortName(port) + ": " + std::string(reason));
}

void ReadErrorOutput(PrinterCommand& command) {
  char buffer[512];
  for (;;) {
    const ssize_t got = read(command.error_fd, buffer, sizeof buffer);
    if (got <= 0) return;
    const size_t room = kErrorTextBytes - std::min(kErrorTextBytes, command.error_text.size());
    command.error_text.append(buffer, std::min(room, static_cast<size_t>(got)));
  }
}

std::string FirstLine(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  const size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Starts the host command of a "|command" port with a pipe on its standard input.
int OpenPrinterPipe(int port, std::string_view command, int& handle) {
  // The command is looked up along the host's PATH and runs with the host's environment, as a
  // host program the PC runs does.
  SpawnRequest request;
  request.argv = SplitQuotedArguments(command);
  if (request.argv.empty()) {
    LogPortFailure(port, "no command after the |");
    return kDosAccessDenied;
  }
  request.program = FindHostProgram(request.argv[0]);
  if (request.program.empty()) {
    LogPortFailure(port, "no program " + request.argv[0] + " along the host's PATH");
    return kDosAccessDenied;
  }
  const std::vector<std::string> environment = HostProgramEnvironment();
  request.environment = &environment;
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return kDosTooManyOpenFiles;
  int errors[2] = {-1, -1};
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(fds[0]);
    close(fds[1]);
    return kDosTooManyOpenFiles;
  }
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  // What the command says goes nowhere but its error output, which tells why it failed; the
  // program owns the console.
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  request.stdin_fd = fds[0];
  request.stdout_fd = null_fd;
  request.stderr_fd = errors[1];
  pid_t pid = -1;
  const int error = SpawnDirect(request, pid);
  close(fds[0]);
  close(errors[1]);
  if (null_fd >= 0) close(null_fd);
  if (error != 0) {
    close(fds[1]);
    close(errors[0]);
    LogPortFailure(port, "cannot start " + request.program + ": " + std::strerror(error));
    return kDosAccessDenied;
  }
  g_printer_commands.push_back(PrinterCommand{pid, port, request.argv[0], errors[0], {}});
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
  const std::string upper = AsciiUpper(name);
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
  if (target.empty()) {
    LogPortFailure(device, "leads nowhere (lnrpc --lpt" + std::to_string(device + 1) +
                               " FILE or --lpt" + std::to_string(device + 1) + " '|COMMAND')");
    return kDosAccessDenied;
  }
  if (target[0] == '|') return OpenPrinterPipe(device, std::string_view(target).substr(1), handle);
  const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    LogPortFailure(device, "cannot write " + target + ": " + std::strerror(errno));
    return kDosAccessDenied;
  }
  return AddHandle(fd, FileKind::kDevice, OpenMode::kWrite, -1, handle);
}

bool FinishPrinterCommand(pid_t pid) {
  ReapPrinters();
  PrinterCommand command;
  const auto known = std::find_if(g_printer_commands.begin(), g_printer_commands.end(),
                                  [pid](const PrinterCommand& c) { return c.pid == pid; });
  if (known != g_printer_commands.end()) {
    command = std::move(*known);
    g_printer_commands.erase(known);
  }
  bool printed = true;
  bool ended = false;
  for (int waited_ms = 0; waited_ms < kPrinterFinishMs; waited_ms += 5) {
    if (command.error_fd >= 0) ReadErrorOutput(command);
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      ended = true;
      printed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!printed && command.pid == pid) {
        if (command.error_fd >= 0) ReadErrorOutput(command);
        const std::string why = FirstLine(command.error_text);
        LogPortFailure(
            command.port,
            command.name +
                (WIFEXITED(status) ? " ended with exit code " + std::to_string(WEXITSTATUS(status))
                                   : " was ended by signal " + std::to_string(WTERMSIG(status))) +
                (why.empty() ? "" : ": " + why));
      }
      break;
    }
    if (done < 0 && errno != EINTR) {
      ended = true;
      break;
    }
    usleep(5000);
  }
  if (command.error_fd >= 0) close(command.error_fd);
  if (!ended) g_unfinished_printers.push_back(pid);
  return printed;
}

bool DosIsDevice(std::string_view path) {
  return DeviceOf(path) >= 0;
}

}  // namespace platform
