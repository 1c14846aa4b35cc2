#include "pc/provision.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/ascii.h"
#include "platform/core/host_file.h"

namespace pc {
namespace fs = std::filesystem;
namespace {

// Writes `target` from `source` by way of a temporary file in the same folder.
bool CopyInto(const fs::path& source, const fs::path& target, bool executable, std::string& error) {
  std::error_code ec;
  const fs::path temporary = target.parent_path() / (".lnrpc-" + std::to_string(getpid()) + "-" +
                                                     target.filename().string());
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec && executable) {
    fs::permissions(temporary,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
  }
  if (!ec) fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "cannot copy " + source.string() + " to " + target.string();
    return false;
  }
  return true;
}

bool WriteText(const fs::path& target, const std::string& text, std::string& error) {
  return platform::WriteHostFileWhole(target.string(), text, error);
}

// Copies a folder's files (and sub-folders) under upper-case names.
bool CopyTreeUpper(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    const fs::path target = to / platform::AsciiUpper(entry.path().filename().string());
    if (entry.is_directory(ec)) {
      fs::create_directories(target, ec);
      if (ec || !CopyTreeUpper(entry.path(), target, error)) {
        if (error.empty()) error = "cannot create " + target.string();
        return false;
      }
    } else if (entry.is_regular_file(ec)) {
      if (!CopyInto(entry.path(), target, false, error)) return false;
    }
  }
  return true;
}

// Holds an exclusive lock on a directory while a drive is set up, so that a second PC booting on
// the same directory waits and then finds the drive complete.
class DirectoryLock {
 public:
  explicit DirectoryLock(const fs::path& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_{-1};
};

}  // namespace

std::string ProgramDirectory() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return self.parent_path().string();
}

ProvisionSources SourcesBeside(const std::string& bin_dir) {
  ProvisionSources sources;
  const fs::path bin(bin_dir);
  sources.command_program = (bin / "command").string();
  sources.launchr_program = (bin / "launchr").string();
  const fs::path staged = bin.parent_path() / "install-data" / "LAUNCHR";
  const fs::path installed = bin.parent_path() / "share" / "launchr";
  std::error_code ec;
  sources.install_dir =
      (fs::is_directory(staged, ec) || !fs::is_directory(installed, ec) ? staged : installed)
          .string();
  return sources;
}

bool ProvisionDriveC(const std::string& root_text, const ProvisionSources& sources,
                     std::string& error) {
  const fs::path root(root_text);
  std::error_code ec;
  fs::create_directories(root, ec);
  if (!fs::is_directory(root, ec)) {
    error = "cannot create the C: drive directory " + root.string();
    return false;
  }
  const DirectoryLock lock(root);
  if (!fs::is_regular_file(sources.command_program, ec)) {
    error = "the command interpreter " + sources.command_program + " is missing; build it first";
    return false;
  }
  const bool empty = fs::is_empty(root, ec) && !ec;
  const fs::path command = root / "COMMAND";
  const fs::path launchr_dir = root / "LAUNCHR";
  const fs::path launchr = launchr_dir / "LAUNCHR";
  const bool have_launchr = fs::is_regular_file(sources.launchr_program, ec);

  // The folder TEMP names; a drive that cannot have one still boots.
  fs::create_directories(root / "TEMP", ec);
  if (empty) {
    if (!CopyInto(sources.command_program, command, true, error)) return false;
    if (!WriteText(root / "AUTOEXEC.BAT", kAutoexecText, error)) return false;
    fs::create_directories(launchr_dir, ec);
    if (ec) {
      error = "cannot create " + launchr_dir.string();
      return false;
    }
    if (fs::is_directory(sources.install_dir, ec) &&
        !CopyTreeUpper(sources.install_dir, launchr_dir, error))
      return false;
    if (have_launchr && !CopyInto(sources.launchr_program, launchr, true, error)) return false;
    return true;
  }

  // A drive in use keeps its files, the PC's programs included: the PC runs its own build of them
  // (RecordOwnPrograms), so a drive shared by PCs of two builds is never rewritten under either.
  // Only a missing interpreter is put back, for the DOS name that starts a shell; a drive that
  // cannot take it cannot boot.
  if (!fs::exists(command, ec) && !CopyInto(sources.command_program, command, true, error)) {
    return false;
  }
  return true;
}

void RecordOwnPrograms(const std::string& root_text, const ProvisionSources& sources,
                       platform::PcMemory& pc) {
  const fs::path root(root_text);
  const std::pair<fs::path, std::string> programs[platform::kOwnProgramCount] = {
      {root / "COMMAND", sources.command_program},
      {root / "LAUNCHR" / "LAUNCHR", sources.launchr_program},
  };
  for (int i = 0; i < platform::kOwnProgramCount; ++i) {
    platform::OwnProgram& own = pc.machine.own_programs[i];
    own.drive_file[0] = own.installed[0] = '\0';
    std::error_code ec;
    const std::string copy = programs[i].first.string();
    const std::string installed = fs::absolute(programs[i].second, ec).string();
    if (ec || copy.size() >= sizeof(own.drive_file) || installed.size() >= sizeof(own.installed)) {
      continue;  // a path too long for the block: the drive's copy runs
    }
    std::memcpy(own.drive_file, copy.c_str(), copy.size() + 1);
    std::memcpy(own.installed, installed.c_str(), installed.size() + 1);
  }
}

}  // namespace pc
