// Building a host program's environment from the DOS one, and back.
#include "platform/dos/host_environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

// Translates between the DOS environment and the one a host program starts with, and finds host
// programs on the host's search path. HostProgramEnvironment builds a list and leaves the
// process's variables alone, while RestoreDosEnvironment changes them in place. The two meet in
// the prefixed copies and the mark: what the first writes into the list, the second unpacks in the
// started program.
extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kPlumbingPrefix = "LNRPC_";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view NameOf(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// Sets NAME=value in the list, over an entry of the same name.
void Put(std::vector<std::string>& env, std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  for (std::string& existing : env) {
    if (NameOf(existing) == name) {
      existing = std::move(entry);
      return;
    }
  }
  env.push_back(std::move(entry));
}

}  // namespace

std::vector<std::string> HostProgramEnvironment() {
  std::vector<std::string> env;
  if (std::getenv(kHostPathEnv) == nullptr) {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      // The "=" limits the match to the tail variable itself, so a longer name that merely begins
      // the same way is kept.
      if (!StartsWith(*entry, std::string(kCommandTailEnv) + "=")) env.emplace_back(*entry);
    }
    return env;
  }
  // The host's variables first, then the DOS ones over them.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (!StartsWith(text, kHostVariablePrefix) || text.find('=') == std::string_view::npos)
      continue;
    const std::string_view name = NameOf(text).substr(kHostVariablePrefix.size());
    if (!name.empty()) Put(env, name, text.substr(text.find('=') + 1));
  }
  std::vector<std::string> plumbing;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    if (StartsWith(name, kPlumbingPrefix)) {
      // The tail is the child's own, and the DOS copies are made afresh below.
      if (name != kCommandTailEnv && !StartsWith(name, kDosVariablePrefix) &&
          name != kDosEnvironmentMark) {
        // Host variables pass through here under their prefix too, so a PC program started further
        // down can still build a host environment.
        plumbing.emplace_back(text);
      }
      continue;
    }
    // PATH=C:\DOS travels as LNRPC_DOS_PATH=C:\DOS, while the plain PATH stays the one taken from
    // LNRPC_HOST_PATH.
    plumbing.push_back(std::string(kDosVariablePrefix) + std::string(text));
    if (name != "PATH") Put(env, name, value);
  }
  plumbing.push_back(std::string(kDosEnvironmentMark) + "=1");
  for (std::string& entry : plumbing) env.push_back(std::move(entry));
  return env;
}

void RestoreDosEnvironment() {
  // Without the mark, the plain variables may already be the DOS ones, so they stay and only
  // prefixed copies are unpacked.
  const bool marked = std::getenv(kDosEnvironmentMark) != nullptr;
  std::vector<std::string> host_names;
  std::vector<std::pair<std::string, std::string>> dos;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = text.substr(0, equals);
    if (StartsWith(name, kDosVariablePrefix)) {
      dos.emplace_back(name, text.substr(equals + 1));
    } else if (marked && !StartsWith(name, kPlumbingPrefix)) {
      host_names.emplace_back(name);
    }
  }
  // Changes wait until the walk is over, because unsetenv and setenv may rearrange environ.
  // Removal comes first, so a name both sides use ends with its DOS value.
  for (const std::string& name : host_names) unsetenv(name.c_str());
  for (const auto& [carried, value] : dos) {
    const std::string name = carried.substr(kDosVariablePrefix.size());
    unsetenv(carried.c_str());
    if (!name.empty()) setenv(name.c_str(), value.c_str(), 1);
  }
  unsetenv(kDosEnvironmentMark);
}

std::string FindHostProgram(std::string_view name) {
  if (name.empty()) return "";
  // A name with a "/" is returned without checking that the file exists.
  if (name.find('/') != std::string_view::npos) return std::string(name);
  const char* host_path = std::getenv(kHostPathEnv);
  if (host_path == nullptr) host_path = std::getenv("PATH");
  std::string_view rest = host_path != nullptr ? host_path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty piece, as in "/bin::/usr/bin", means the current directory.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(name);
    struct stat st {};
    // Directories usually carry execute permission too, so access alone would accept one.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    // The last piece must end the loop here: npos + 1 wraps to 0, and rest would never get
    // shorter.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return "";
}

}  // namespace platform
