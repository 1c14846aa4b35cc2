// lnrpc: the PC LAUNCHR runs on.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pc/default_printer.h"
#include "pc/headless.h"
#include "pc/machine.h"
#include "pc/options.h"
#include "pc/pc_log_sink.h"
#include "pc/pc_loop.h"
#include "pc/pc_wake.h"
#include "pc/provision.h"
#include "pc/script.h"
#include "pc/vnc_server.h"
#include "pc/window.h"
#include "platform/dos/pc_log.h"

#ifndef LNR_VERSION
#define LNR_VERSION "0"
#endif

namespace {

// Set by the signal handler and read by RunPcLoop through a pointer. Nothing sets it back to
// false, so one signal is enough to end the run.
std::atomic<bool> g_stop{false};

// Sets the flag before waking the loop, so that a loop woken by it finds the flag already true.
// The other way round, the loop could check the flag too early and go back to sleep.
void OnStopSignal(int) {
  g_stop.store(true);
  pc::WakePcLoop();
}

// An unset variable and one set to nothing both come back as "", so callers need only test for
// empty. The null check matters because a std::string must not be built from a null pointer.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "lnrpc: %s\nTry 'lnrpc --help' for the options.\n", error.c_str());
  return 2;
}

// Wraps the presenter with the VNC server (and the browser client's bridge) that the options ask
// for. The browser's bridge alone serves a VNC server on a free loopback port.
std::unique_ptr<pc::Presenter> ServeRemotely(const pc::PcOptions& options, platform::PcMemory& pc,
                                             std::unique_ptr<pc::Presenter> presenter,
                                             std::string& error) {
  std::string password;
  if (!options.vnc_password_file.empty() &&
      !pc::ReadVncPassword(options.vnc_password_file, password, error)) {
    return nullptr;
  }
  pc::ListenAddress where = options.vnc;
  if (where.port == 0) where.host = "127.0.0.1";
  pc::VncLimits limits;
  limits.max_viewers = options.vnc_max_viewers;
  std::unique_ptr<pc::VncServer> server = pc::VncServer::Start(pc, where, password, error, limits);
  std::fill(password.begin(), password.end(), '\0');
  if (server == nullptr) return nullptr;
  std::unique_ptr<pc::WebBridge> bridge;
  if (options.vnc_web.port != 0) {
    bridge = pc::WebBridge::Start(options.vnc_web, server->port(), error);
    if (bridge == nullptr) return nullptr;
  }
  return std::make_unique<pc::RemotePresenter>(std::move(presenter), std::move(server),
                                               std::move(bridge));
}

int Fail(const std::string& error) {
  std::fprintf(stderr, "lnrpc: %s\n", error.c_str());
  return 1;
}

// The script is read whole before the PC boots, so that a mistake in it costs no boot. False,
// with the message written, when it cannot be read or has a mistake.
bool ReadScript(const std::string& path, std::vector<pc::ScriptCommand>& script) {
  if (path.empty()) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lnrpc: cannot read the script %s\n", path.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!pc::ParseScript(text.str(), script, error)) {
    std::fprintf(stderr, "lnrpc: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// The headless presenter following the script, or the window; nullptr, with the message written,
// when there is no display to open the window on.
std::unique_ptr<pc::Presenter> OpenPresenter(const pc::PcOptions& options,
                                             std::vector<pc::ScriptCommand> script) {
  if (options.headless) {
    return std::make_unique<pc::HeadlessPresenter>(std::move(script), options.script_path,
                                                   !options.script_path.empty(), stderr);
  }
  // Without a display SDL falls back to drawing off screen, which nobody would see.
  if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty() && Env("SDL_VIDEODRIVER").empty()) {
    std::fprintf(stderr,
                 "lnrpc: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n"
                 "lnrpc: without a display, run it with --headless --script FILE\n");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<pc::Presenter> window = pc::WindowPresenter::Open(error);
  if (window == nullptr) {
    std::fprintf(stderr,
                 "lnrpc: cannot open a window: %s\nlnrpc: without a display, run it with "
                 "--headless --script FILE\n",
                 error.c_str());
  }
  return window;
}

// Without --lpt1, LPT1 leads to the host's default printer, or to a file of the user's (its
// folder made). Returns where it leads then, "" when --lpt1 was given.
std::string RouteLpt1ByDefault(pc::PcOptions& options) {
  if (!options.printers[0].empty()) return "";
  const pc::DefaultPrinter printer = pc::FindDefaultPrinter(Env("HOME"));
  options.printers[0] = printer.target;
  if (printer.target[0] != '|') {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(printer.target).parent_path(),
                                        ignored);
  }
  return printer.description;
}

// SIGINT, SIGTERM and SIGHUP switch the PC off; a closed pipe is seen as a failed write.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// Runs the booted PC until it is switched off; its exit code.
int RunPc(pc::Machine& machine, std::unique_ptr<pc::Presenter> presenter,
          const pc::PcOptions& options) {
  pc::PcLogSink log(pc::PcLogPath(Env("HOME"), Env("XDG_STATE_HOME"), options.node), stderr);
  const int exit_code = pc::RunPcLoop(machine, *presenter, &g_stop, &log);
  presenter.reset();  // a remote server still looks at the PC's memory until it is stopped
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  pc::PcOptions options;
  std::string error;
  if (!pc::ParseOptions(args, options, error) || !pc::CheckRemoteOptions(options, error)) {
    return Usage(error);
  }
  if (options.show_help) {
    std::fputs(pc::UsageText(pc::FindDefaultPrinter(Env("HOME")).description).c_str(), stdout);
    return 0;
  }
  if (options.show_version) {
    std::printf("lnrpc %s\n", LNR_VERSION);
    return 0;
  }
  std::vector<pc::ScriptCommand> script;
  if (!ReadScript(options.script_path, script)) return pc::kExitScriptError;
  std::array<std::string, 26> roots;
  if (!pc::ResolveDrives(options, Env("HOME"), Env("XDG_DATA_HOME"), roots, error) ||
      !pc::CheckHeadlessOptions(options, error)) {
    return Usage(error);
  }
  std::unique_ptr<pc::Presenter> presenter = OpenPresenter(options, std::move(script));
  if (presenter == nullptr) return 1;
  const std::string lpt1_default = RouteLpt1ByDefault(options);

  const pc::ProvisionSources sources = pc::SourcesBeside(pc::ProgramDirectory());
  pc::Machine machine;
  if (!pc::ProvisionDriveC(roots[2], sources, error) || !machine.Create(options, roots, error)) {
    return Fail(error);
  }
  pc::RecordOwnPrograms(roots[2], sources, machine.memory());
  // Where printing goes is told where a PC started from the desktop keeps what it says.
  if (!lpt1_default.empty()) platform::PcLog("LPT1 leads to " + lpt1_default);
  if (options.vnc.port != 0 || options.vnc_web.port != 0) {
    presenter = ServeRemotely(options, machine.memory(), std::move(presenter), error);
    if (presenter == nullptr) return Fail(error);
  }
  CatchStopSignals();
  if (!machine.Boot(sources.command_program, pc::PcPathFromHost(Env("PATH"), roots), error)) {
    return Fail(error);
  }
  return RunPc(machine, std::move(presenter), options);
}
