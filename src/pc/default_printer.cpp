/*
 * Chooses where printing goes by running host programs and reading their answers.
 * FindDefaultPrinter asks lpstat first and turns to xdg-user-dir only when no destination is named
 * or lp is not found. AskHost runs each program and reduces every failure to an empty string,
 * which the parsing functions take as "not set up". Those functions work on text alone, without
 * starting a process.
 */
#include "pc/default_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/dos/host_environment.h"
#include "platform/dos/spawn.h"

namespace pc {
namespace {

constexpr auto kAskLimit = std::chrono::seconds(2);

std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "";
  const size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(start, end - start + 1));
}

// What a host program prints on its standard output, "" when it is not there, fails or takes
// longer than kAskLimit (it is then stopped).
std::string AskHost(const std::vector<std::string>& argv) {
  const std::string program = platform::FindHostProgram(argv[0]);
  if (program.empty()) return "";
  int out[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0) return "";
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  platform::SpawnRequest request;
  request.program = program;
  request.argv = argv;
  request.stdin_fd = null_fd;
  request.stdout_fd = out[1];
  request.stderr_fd = null_fd;
  pid_t pid = -1;
  const int error = platform::SpawnDirect(request, pid);
  // The parent must drop its copy of the write end, or read would never report end of file and
  // each call would last until the limit.
  close(out[1]);
  if (null_fd >= 0) close(null_fd);
  std::string text;
  if (error == 0) {
    // One deadline covers the whole run: the time left is worked out anew on each round, so a
    // program that prints slowly cannot extend it.
    const auto until = std::chrono::steady_clock::now() + kAskLimit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now())
                            .count();
      pollfd ready{out[0], POLLIN, 0};
      if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
        kill(pid, SIGKILL);
        text.clear();
        break;
      }
      char buffer[1024];
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      // Output past the cap is still read but dropped, so the program does not block on a full
      // pipe.
      if (text.size() < 64 * 1024) text.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    // Collects the child after a kill as well, so no zombie stays behind.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  close(out[0]);
  return text;
}

}  // namespace

std::string DefaultDestination(std::string_view lpstat_output) {
  constexpr std::string_view kLead = "system default destination:";
  const size_t at = lpstat_output.find(kLead);
  if (at == std::string_view::npos) return "";
  std::string_view rest = lpstat_output.substr(at + kLead.size());
  // Without a newline, find returns npos and substr keeps everything. "system default destination:
  // Office\n" leaves " Office", which Trimmed reduces to "Office".
  rest = rest.substr(0, rest.find('\n'));
  return Trimmed(rest);
}

std::string DocumentsFolder(std::string_view xdg_user_dir_output, const std::string& home) {
  // Both paths lose their trailing slashes before they are compared, so "/home/u/" matches
  // "/home/u"; a lone "/" is kept.
  std::string folder = Trimmed(xdg_user_dir_output);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string home_folder = home;
  while (home_folder.size() > 1 && home_folder.back() == '/') home_folder.pop_back();
  if (folder.empty() || folder[0] != '/' || folder == home_folder) {
    return home_folder + "/Documents";
  }
  return folder;
}

std::string PortFile(const std::string& documents, int port) {
  // Ports count from 0 here, so port 0 gives printer-LPT1.txt.
  return documents + "/printer-LPT" + std::to_string(port + 1) + ".txt";
}

DefaultPrinter FindDefaultPrinter(const std::string& home) {
  DefaultPrinter printer;
  const std::string destination = DefaultDestination(AskHost({"lpstat", "-d"}));
  if (!destination.empty() && !platform::FindHostProgram("lp").empty()) {
    // lp without a destination prints to the default one of the moment of printing.
    printer.target = "|lp";
    printer.description = "the default printer " + destination + " (CUPS, |lp)";
    return printer;
  }
  printer.target = PortFile(DocumentsFolder(AskHost({"xdg-user-dir", "DOCUMENTS"}), home), 0);
  printer.description = "the file " + printer.target + " (no default printer is set up)";
  return printer;
}

}  // namespace pc
