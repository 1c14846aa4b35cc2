/*
 * Carries the menu tree out of the DOS files into TOML text and back again. Export reads the menu
 * bytes, joins them with the help file into a MenuText, and prints or saves the result. Apply goes
 * the other way: it parses the text, plans against the present files, and then writes what the
 * plan changed. OpenTree ties the open menu file and its record lock to the scope of either
 * command, so early returns release both. Apply depends on its order: parse, open and lock, plan,
 * then help file, menu file and settings.
 */
#include "tools/menu_text_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "tools/menu_apply.h"
#include "tools/menu_text.h"

namespace lnrmenu {

namespace {

// The maintenance screen's own notice, without its framing blanks.
constexpr const char* kMaintenanceElsewhere = "Menu maintenance is open on another workstation";

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "lnrmenu: %s\n", message.c_str());
  return 1;
}

bool DosFileExists(const char* name) {
  uint8_t attributes = 0;
  return platform::DosGetAttributes(name, attributes) == platform::kDosOk;
}

// A missing file and an unreadable one both give an empty string. A caller that must tell them
// apart, as ApplyMenus does for the help file, has to read the file itself.
std::string ReadDosFile(const char* name) {
  std::string bytes;
  if (DosFileExists(name) && !platform::DosReadWholeFile(name, bytes)) bytes.clear();
  return bytes;
}

// No settings bytes means four empty passwords. The width of 8 matches the limit ReadPasswords
// sets when the text is read back.
TextPasswords PasswordsOf(const std::string& settings_bytes) {
  TextPasswords passwords;
  if (settings_bytes.empty()) return passwords;
  const launchr::SettingsRecord settings = launchr::DecodeSettingsRecord(
      reinterpret_cast<const uint8_t*>(settings_bytes.data()), settings_bytes.size());
  passwords.run = launchr::FixedText(settings.RunPassword, 8);
  passwords.exit = launchr::FixedText(settings.ExitPassword, 8);
  passwords.shell = launchr::FixedText(settings.ShellPassword, 8);
  passwords.maintenance = launchr::FixedText(settings.MaintenancePassword, 8);
  return passwords;
}

// Writes a host file whole through a file beside it that only its owner may read when `secret`.
bool WriteOutput(const std::string& file, const std::string& text, bool secret,
                 std::string& error) {
  // The temporary file sits beside the target so that the rename stays within one file system and
  // swaps the file in one step.
  const std::string temporary = file + ".lnrmenu-new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                      secret ? 0600 : 0666);
  if (fd < 0) {
    error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  // The mode given to open counts only when the file is created; a leftover temporary file would
  // keep its old, perhaps wider, mode without this.
  if (secret) fchmod(fd, 0600);
  size_t done = 0;
  bool ok = true;
  // write may take less than it was given: if 4096 of 10000 bytes go out, the next round starts at
  // 4096. A call broken off by a signal is simply repeated.
  while (ok && done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) done += static_cast<size_t>(put);
  }
  // close stands first in the condition so that it also runs after a failed write.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) {
    // The message is built before unlink, which could overwrite errno.
    error = "cannot write " + file + ": " + std::strerror(errno);
    unlink(temporary.c_str());
  }
  return ok;
}

// Holds the menu file open and its records locked for the whole apply.
struct OpenTree {
  // Set only once the lock is held, so that the destructor never releases a lock that was not
  // taken. The unlock comes before the close because it needs the file still open.
  bool locked{false};
  ~OpenTree() {
    if (locked) launchr::UnlockMenuRecords();
    launchr::CloseMenuFile();
  }
};

}  // namespace

int ExportMenus(const std::string& file, bool with_passwords) {
  // Looked for before the open, which would otherwise be the step that makes a missing menu file.
  if (!DosFileExists(launchr::kMenuFileName)) return Fail("C:\\LAUNCHR holds no menu file yet");
  OpenTree tree;
  if (!launchr::OpenMenuFile()) return Fail("cannot open C:\\LAUNCHR\\launchr.CF1");
  tree.locked = launchr::LockMenuRecords();  // a save in progress elsewhere ends first
  std::string menu_bytes;
  if (!launchr::ReadMenuFileBytes(menu_bytes)) return Fail("cannot read C:\\LAUNCHR\\launchr.CF1");
  MenuText text = ReadMenuText(menu_bytes, HelpImage(ReadDosFile(launchr::kHelpFileName)));
  if (with_passwords) text.passwords = PasswordsOf(ReadDosFile(launchr::kSettingsFileName));
  const std::string toml = WriteMenuToml(text, with_passwords);
  if (file.empty() || file == "-") {
    std::fputs(toml.c_str(), stdout);
    // The flush brings out a failed write, such as one to a full disk, while the exit code can
    // still show it.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the standard output");
  }
  std::string error;
  if (!WriteOutput(file, toml, with_passwords, error)) return Fail(error);
  return 0;
}

int ApplyMenus(const std::string& file, bool dry_run) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot read " + file);
  const std::string toml((std::istreambuf_iterator<char>(in)), {});
  MenuText wanted;
  std::string error;
  // The parser's error begins with the line number, so the message reads like "menus.toml:12:
  // reason".
  if (!ParseMenuToml(toml, wanted, error)) return Fail(file + ":" + error);

  // A new installation whose LAUNCHR never ran gets its menu file here, as LAUNCHR would make it
  // (a dry run plans against no file and makes none).
  OpenTree tree;
  std::string menu_bytes;
  bool elsewhere = false;
  if (!dry_run || DosFileExists(launchr::kMenuFileName)) {
    if (!launchr::OpenMenuFile()) return Fail("cannot open C:\\LAUNCHR\\launchr.CF1");
    // A real run stops here, while a dry run remembers the mark and mentions it after the report.
    elsewhere = launchr::MaintenanceMarkedElsewhere();
    if (elsewhere && !dry_run) return Fail(kMaintenanceElsewhere);
    tree.locked = launchr::LockMenuRecords();
    if (!tree.locked) return Fail("cannot lock C:\\LAUNCHR\\launchr.CF1");
    if (!launchr::ReadMenuFileBytes(menu_bytes))
      return Fail("cannot read C:\\LAUNCHR\\launchr.CF1");
  }
  // Kept for the undo below: it decides whether the old help bytes are written back or the new
  // file is deleted.
  const bool had_help = DosFileExists(launchr::kHelpFileName);
  std::string help_bytes;
  if (had_help && !platform::DosReadWholeFile(launchr::kHelpFileName, help_bytes)) {
    return Fail("cannot read C:\\LAUNCHR\\launchr.CF2");
  }
  ApplyPlan plan;
  // The whole plan is made before the first save, so a refusal here leaves the help, menu and
  // settings contents as they were.
  if (!PlanApply(wanted, menu_bytes, HelpImage(help_bytes), ReadDosFile(launchr::kSettingsFileName),
                 plan, error)) {
    return Fail(file + ":" + error);
  }
  if (dry_run) {
    for (const std::string& line : plan.report) std::printf("%s\n", line.c_str());
    if (elsewhere) std::printf("(%s: applying is refused now)\n", kMaintenanceElsewhere);
    return 0;
  }
  // The help file first, then the menu file, which makes the new tree the one workstations
  // read; a menu file that cannot be written puts the old help file back.
  if (plan.help_changed) {
    if (const int failed = platform::DosSaveWholeFile(launchr::kHelpFileName, plan.help.Bytes());
        failed != platform::kDosOk) {
      return Fail("cannot write C:\\LAUNCHR\\launchr.CF2 (DOS error " + std::to_string(failed) +
                  "); nothing was changed");
    }
  }
  if (plan.menu_changed) {
    if (const int failed = platform::DosSaveWholeFile(launchr::kMenuFileName, plan.menu_bytes);
        failed != platform::kDosOk) {
      // Stays true when the help file was not touched, since there is then nothing to put back.
      bool restored = true;
      if (plan.help_changed) {
        restored = had_help ? platform::DosSaveWholeFile(launchr::kHelpFileName, help_bytes) ==
                                  platform::kDosOk
                            : platform::DosDelete(launchr::kHelpFileName) == platform::kDosOk;
      }
      return Fail("cannot write C:\\LAUNCHR\\launchr.CF1 (DOS error " + std::to_string(failed) +
                  (restored ? "); nothing was changed"
                            : "); C:\\LAUNCHR\\launchr.CF2 could not be put back as it was"));
    }
  }
  // Comes last and is not undone on failure: the menus are already in place, and the message says
  // so.
  if (plan.settings_changed) {
    if (const int failed =
            platform::DosSaveWholeFile(launchr::kSettingsFileName, plan.settings_bytes);
        failed != platform::kDosOk) {
      return Fail(
          "the menus are applied, but C:\\LAUNCHR\\launchr.cf0 could not take the "
          "passwords (DOS error " +
          std::to_string(failed) + ")");
    }
  }
  int changed = 0;
  int unchanged = 0;
  for (const std::string& line : plan.report) {
    // The suffix ": unchanged" is 11 characters long; lines ending in it are counted but not
    // printed.
    if (line.size() >= 11 && line.compare(line.size() - 11, 11, ": unchanged") == 0) {
      ++unchanged;
    } else {
      ++changed;
      std::printf("%s\n", line.c_str());
    }
  }
  std::printf("lnrmenu: applied to C:\\LAUNCHR (%d changed, %d unchanged)%s\n", changed, unchanged,
              changed > 0 ? "; a PC shows the new menus when its LAUNCHR next starts" : "");
  return 0;
}

}  // namespace lnrmenu
