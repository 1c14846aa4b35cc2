// lnrmenu: makes LAUNCHR menus of the host's installed applications, and keeps the menu tree as
// a text file.
//
//   lnrmenu import [--dry-run] [--drive L=DIR]...
//   lnrmenu export [--with-passwords] [--drive L=DIR]... [FILE]
//   lnrmenu apply FILE [--dry-run] [--drive L=DIR]...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launchr/data/menu_file.h"
#include "platform/core/host_file.h"
#include "platform/core/pc.h"
#include "platform/core/shared_pc.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"
#include "tools/app_entries.h"
#include "tools/desktop_apps.h"
#include "tools/dos_view.h"
#include "tools/menu_import.h"
#include "tools/menu_text_command.h"
#include "tools/menu_tree_import.h"

#ifndef LNR_VERSION
// Stands in when the build defines no version.
#define LNR_VERSION "0"
#endif

namespace {
namespace fs = std::filesystem;

constexpr const char* kHelp =
    "Usage: lnrmenu import [--dry-run] [--drive L=DIR]...\n"
    "       lnrmenu export [--with-passwords] [--drive L=DIR]... [FILE]\n"
    "       lnrmenu apply FILE [--dry-run] [--drive L=DIR]...\n"
    "import builds or extends the LAUNCHR menu of the PC's C: drive from the host's installed\n"
    "applications (the desktop entries under the XDG data directories): one sub-menu per\n"
    "main category, sorted by name. Importing again replaces only what an earlier\n"
    "import made; the owner's own entries and menus stay.\n"
    "export writes the whole menu tree as a TOML file (standard output without FILE);\n"
    "apply checks such a file and makes the menu tree what it says.\n"
    "\n"
    "  --dry-run         print what would be written or changed, and write nothing\n"
    "  --with-passwords  export the entries' and the settings' passwords too (the file\n"
    "                    is made readable by its owner only)\n"
    "  --drive L=DIR     map drive L: to host directory DIR, as lnrpc does (repeatable);\n"
    "                    give the PC's own drives, so that the names are those it shows\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "Exit codes: 0 done, 1 the menu could not be read or written, 2 wrong usage.\n";

// Returns the exit code for wrong usage, so that main can report and leave in one statement; Fail
// does the same with 1.
int Usage(const std::string& message) {
  std::fprintf(stderr, "lnrmenu: %s\nTry 'lnrmenu --help' for the options.\n", message.c_str());
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "lnrmenu: %s\n", message.c_str());
  return 1;
}

// An unset variable reads as "", which ResolveDriveRoots treats as not given.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Writes the batch files of this import and removes those an earlier import made that are no
// longer needed (a batch file of the owner's is never touched).
bool WriteBatchFiles(const fs::path& folder, const std::vector<lnrmenu::ImportedEntry>& entries,
                     std::string& error) {
  // Names the clean-up below must keep.
  std::set<std::string> written;
  for (const lnrmenu::ImportedEntry& entry : entries) {
    if (entry.batch_name.empty()) continue;
    // A failed write ends the function before the clean-up, so no older batch file has been
    // removed by then.
    if (!platform::WriteHostFileWhole((folder / entry.batch_name).string(), entry.batch_text,
                                      error)) {
      return false;
    }
    written.insert(entry.batch_name);
  }
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty loop and not an
  // exception.
  for (const fs::directory_entry& file : fs::directory_iterator(folder, ec)) {
    const std::string name = file.path().filename().string();
    // LM, six digits and .BAT make 12 characters. The length is tested first because substr(8)
    // throws on a name shorter than 8.
    if (name.size() != 12 || name.rfind("LM", 0) != 0 || name.substr(8) != ".BAT" ||
        written.count(name) != 0)
      continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The name alone does not prove where a file came from; the second line must be the REM that
    // MakeImportedEntry writes after "@ECHO OFF".
    if (second.rfind("REM lnrmenu ", 0) == 0) fs::remove(file.path(), ec);
  }
  return true;
}

// Running PCs on the drive show the new menus at once: each is told through its block, and the
// user is told which ones were.
void TellRunningPcs(const std::string& drive_c) {
  const std::vector<std::string> nodes = platform::TellPcsMenusChanged(drive_c);
  if (nodes.empty()) return;
  std::string list;
  for (const std::string& node : nodes) list += (list.empty() ? "" : ", ") + node;
  std::printf(
      "lnrmenu: told the running PCs on this drive (workstation %s): each shows the new "
      "menus as soon as it is on its menu\n",
      list.c_str());
}

// What the command line asks for.
struct Request {
  std::string command;  // import, export or apply
  std::string file;     // export's or apply's FILE ("" = none)
  bool dry_run{false};
  bool with_passwords{false};
  std::vector<std::string> mappings;  // the --drive L=DIR given
};

// Whether the options given go with the command.
std::optional<int> CheckRequest(const Request& request) {
  if (request.command.empty()) return Usage("say what to do: lnrmenu import, export or apply");
  if (request.command == "apply" && request.file.empty()) return Usage("say which file to apply");
  if (request.with_passwords && request.command != "export") {
    return Usage("--with-passwords is for export");
  }
  if (request.dry_run && request.command == "export") {
    return Usage("--dry-run is for import and apply");
  }
  return std::nullopt;
}

// Reads the command line into `request`; an exit code when lnrmenu is done with it (help,
// version, wrong usage).
std::optional<int> ReadCommandLine(const std::vector<std::string>& args, Request& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("lnrmenu %s\n", LNR_VERSION);
      return 0;
    }
    if (request.command.empty() && (arg == "import" || arg == "export" || arg == "apply")) {
      request.command = arg;
    } else if (arg == "--dry-run") {
      request.dry_run = true;
    } else if (arg == "--with-passwords") {
      request.with_passwords = true;
    } else if (arg == "--drive") {
      if (i + 1 >= args.size()) return Usage("option --drive needs a value");
      request.mappings.push_back(args[++i]);
    } else if (arg.rfind("--drive=", 0) == 0) {
      request.mappings.push_back(arg.substr(8));
    } else if ((request.command == "export" || request.command == "apply") &&
               request.file.empty() && (arg == "-" || arg.rfind("-", 0) != 0)) {
      request.file = arg;
    } else {
      return Usage(arg.rfind("-", 0) == 0 ? "unknown option " + arg
                                          : "unexpected argument \"" + arg + "\"");
    }
  }
  return CheckRequest(request);
}

std::string MissingInstallation(const std::string& drive_c) {
  return "C:\\LAUNCHR is missing in " + drive_c + "; start lnrpc once to set up the drive";
}

// The menu file is read and written through LAUNCHR's own data layer, on a PC block of this
// program's own (never that of a PC it may be running on), with the drives as the PC maps them.
// The block is in use as long as it is kept.
std::unique_ptr<platform::PcMemory> UseOwnPcBlock(const lnrmenu::DriveRoots& roots) {
  auto block = std::make_unique<platform::PcMemory>();
  platform::InitialisePcMemory(*block);
  platform::UsePcMemory(block.get());
  std::error_code ec;
  for (int d = 0; d < 26; ++d) {
    if (!roots[d].empty() && fs::is_directory(roots[d], ec)) platform::MapDrive(d, roots[d]);
  }
  return block;
}

int ExportOrApply(const Request& request, const lnrmenu::DriveRoots& roots, bool installed) {
  if (!installed) return Fail(MissingInstallation(roots[2]));
  if (platform::ChangeDirectory("C:\\LAUNCHR") != platform::kDosOk) {
    return Fail("cannot change to C:\\LAUNCHR");
  }
  if (request.command == "export")
    return lnrmenu::ExportMenus(request.file, request.with_passwords);
  const int applied = lnrmenu::ApplyMenus(request.file, request.dry_run);
  if (applied == 0 && !request.dry_run) TellRunningPcs(roots[2]);
  return applied;
}

// --dry-run: the menus an import would make, beside the owner's main menu entries, and the
// applications it would skip.
int PrintImportPlan(const lnrmenu::MenuPlan& plan, bool have_menu,
                    const std::vector<lnrmenu::SkippedApp>& skipped) {
  const std::vector<launchr::MenuEntry> owner =
      have_menu ? lnrmenu::OwnerMainMenuEntries() : std::vector<launchr::MenuEntry>{};
  std::fputs(lnrmenu::DescribeMenuPlan(plan, owner).c_str(), stdout);
  for (const lnrmenu::SkippedApp& s : skipped) {
    std::printf("skipped %s: %s\n", s.id.c_str(), s.why.c_str());
  }
  launchr::CloseMenuFile();
  return 0;
}

// Writes the batch files and the menus of the plan into the open menu file, says what was
// written, and tells the running PCs.
int WriteImport(const fs::path& folder, const std::vector<lnrmenu::ImportedEntry>& entries,
                const lnrmenu::MenuPlan& plan, const lnrmenu::PreviousImport& previous,
                size_t skipped, const std::string& drive_c) {
  std::string error;
  if (!WriteBatchFiles(folder, entries, error)) return Fail(error);
  lnrmenu::WriteSummary summary;
  const bool written = lnrmenu::WriteMenuPlan(plan, previous, summary, error);
  launchr::CloseMenuFile();
  if (!written) return Fail(error);
  for (const std::string& title : summary.dropped_categories) {
    std::fprintf(stderr, "lnrmenu: no room in the main menu for %s\n", title.c_str());
  }
  std::printf(
      "lnrmenu: %d programs in %d menus written to C:\\LAUNCHR\\launchr.CF1 (%zu desktop "
      "entries skipped)\n",
      summary.programs, summary.menus, skipped);
  TellRunningPcs(drive_c);
  return 0;
}

// The host's applications laid out as menus beside those of the owner and of an earlier import;
// printed with --dry-run, else written.
int Import(const Request& request, const lnrmenu::DriveRoots& roots, const fs::path& folder,
           bool installed) {
  lnrmenu::DosView view(roots);
  std::vector<lnrmenu::SkippedApp> skipped;
  const std::vector<lnrmenu::ImportedEntry> entries =
      lnrmenu::ImportableEntries(lnrmenu::ReadDesktopApps(), view, skipped);

  lnrmenu::PreviousImport previous;
  std::error_code ec;
  const bool have_menu = installed &&
                         platform::ChangeDirectory("C:\\LAUNCHR") == platform::kDosOk &&
                         (fs::exists(folder / "LAUNCHR.CF1", ec) || !request.dry_run);
  if (have_menu) {
    if (!launchr::OpenMenuFile()) return Fail("cannot open C:\\LAUNCHR\\launchr.CF1");
    previous = lnrmenu::ReadPreviousImport();
  }
  const lnrmenu::MenuPlan plan = lnrmenu::LayOutMenus(entries, previous.owner_entries);
  if (request.dry_run) return PrintImportPlan(plan, have_menu, skipped);
  return WriteImport(folder, entries, plan, previous, skipped.size(), roots[2]);
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  if (const std::optional<int> done =
          ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), request)) {
    return *done;
  }
  lnrmenu::DriveRoots roots;
  std::string error;
  if (!lnrmenu::ResolveDriveRoots(request.mappings, Env("HOME"), Env("XDG_DATA_HOME"), roots,
                                  error)) {
    return Usage(error);
  }
  const fs::path folder = fs::path(roots[2]) / lnrmenu::kInstallationDir;
  std::error_code ec;
  const bool installed = fs::is_directory(folder, ec);
  if (!installed && !request.dry_run) return Fail(MissingInstallation(roots[2]));
  const std::unique_ptr<platform::PcMemory> block = UseOwnPcBlock(roots);
  if (request.command != "import") return ExportOrApply(request, roots, installed);
  return Import(request, roots, folder, installed);
}
