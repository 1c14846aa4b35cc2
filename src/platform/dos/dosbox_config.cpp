// DOSBox's configuration, as an .ini-like text: [sdl] for the window, [mixer] and [midi] for the
// sound, and [autoexec], the lines its shell runs at start: mount the drives, change to the
// current drive and directory, run the program, exit. Those lines go through DOSBox's batch
// expansion, so a "%" the PC means literally is written "%%".
#include "platform/dos/dosbox_config.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/ascii.h"
#include "platform/dos/names.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// DOSBox keeps Z: for its own programs.
constexpr int kDosboxDrive = 25;
// A DOS command line holds 126 bytes after the program's name.
constexpr size_t kMaxTailBytes = 126;

struct Mount {
  int drive{-1};
  std::string folder;
};

// A folder a config line can name: absolute, in quotes, so no quote and no control character.
bool Nameable(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return false;
  return std::none_of(folder.begin(), folder.end(), [](char c) {
    return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::string Normal(const std::string& host_path) {
  std::string normal = fs::path(host_path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// The DOS path below `folder` that names `host_path` ("" for the folder itself, "GAMES\DOOM"
// below it), or nothing when it is not below the folder or a component on the way is no 8.3 name
// (DOSBox would give it a short name of its own, which cannot be known here).
std::optional<std::string> DosPathBelow(const std::string& folder, const std::string& host_path) {
  if (host_path == folder) return std::string();
  const std::string prefix = folder == "/" ? folder : folder + "/";
  if (host_path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string dos;
  for (const fs::path& part : fs::path(host_path.substr(prefix.size()))) {
    const std::string name = part.string();
    if (name.empty()) continue;
    if (!IsValidDosName(name)) return std::nullopt;
    if (!dos.empty()) dos += '\\';
    dos += AsciiUpper(name);
  }
  return dos;
}

struct Place {
  int drive{-1};
  std::string dos_path;  // below the drive's root, without the leading backslash
};

class Mounts {
 public:
  explicit Mounts(const std::array<std::string, kDriveCount>& roots) {
    for (int drive = 0; drive < kDriveCount; ++drive) {
      if (drive == kDosboxDrive || roots[drive].empty()) continue;
      const std::string folder = Normal(roots[drive]);
      if (folder == "/" || !Nameable(folder)) continue;
      mounts_.push_back(Mount{drive, folder});
    }
  }

  // Where DOSBox reaches a host folder or file: on the preferred drive when that one reaches it,
  // else on the drive with the longest folder that does, else on a folder mounted for it (the
  // folder itself, or a file's own folder).
  std::optional<Place> Reach(const std::string& host_path, int preferred, bool is_file) {
    const std::string path = Normal(host_path);
    std::optional<Place> best;
    size_t best_length = 0;
    for (const Mount& mount : mounts_) {
      const std::optional<std::string> below = DosPathBelow(mount.folder, path);
      if (!below) continue;
      if (mount.drive == preferred) return Place{mount.drive, *below};
      if (!best || mount.folder.size() > best_length) {
        best = Place{mount.drive, *below};
        best_length = mount.folder.size();
      }
    }
    if (best) return best;
    const std::string folder = is_file ? fs::path(path).parent_path().string() : path;
    const std::string name = is_file ? fs::path(path).filename().string() : "";
    if (!Nameable(folder) || (is_file && !IsValidDosName(name))) return std::nullopt;
    const int drive = FreeDrive();
    if (drive < 0) return std::nullopt;
    mounts_.push_back(Mount{drive, folder});
    return Place{drive, AsciiUpper(name)};
  }

  const std::vector<Mount>& all() const { return mounts_; }

 private:
  int FreeDrive() const {
    for (int drive = kDosboxDrive - 1; drive >= 2; --drive) {
      const bool used = std::any_of(mounts_.begin(), mounts_.end(),
                                    [drive](const Mount& mount) { return mount.drive == drive; });
      if (!used) return drive;
    }
    return -1;
  }

  std::vector<Mount> mounts_;
};

char Letter(int drive) {
  return static_cast<char>('A' + drive);
}

}  // namespace

DosboxConfigResult DosboxConfig(const DosboxSetup& setup, std::string& config) {
  config.clear();
  Mounts mounts(setup.drive_roots);
  const std::optional<Place> program = mounts.Reach(setup.program, setup.program_drive, true);
  if (!program || program->dos_path.empty()) return DosboxConfigResult::kNoDosName;
  // A current directory DOSBox cannot reach leaves it on the program's drive and folder.
  std::optional<Place> current = mounts.Reach(setup.current_dir, setup.current_drive, false);
  if (!current) {
    const size_t split = program->dos_path.rfind('\\');
    current =
        Place{program->drive, split == std::string::npos ? "" : program->dos_path.substr(0, split)};
  }

  std::string tail;
  for (char c : setup.tail.substr(0, std::min(setup.tail.size(), kMaxTailBytes))) {
    if (static_cast<unsigned char>(c) >= 0x20) tail += c;  // a line break would start a new line
  }

  const DosboxWindow& window = setup.window;
  config += "[sdl]\n";
  config += std::string("fullscreen=") + (window.shown && window.full_screen ? "true" : "false");
  config += "\nfullresolution=desktop\n";
  if (window.shown && window.width > 0 && window.height > 0) {
    // Only a GL output takes a window size; DOSBox falls back to a plain surface without GL.
    config += "windowresolution=" + std::to_string(window.width) + "x" +
              std::to_string(window.height) + "\noutput=opengl\n";
  } else {
    config += "output=surface\n";
  }
  config += "[render]\naspect=true\n";
  config += std::string("[mixer]\nnosound=") + (setup.sound ? "false" : "true") + "\n";
  config += "[midi]\nmpu401=none\nmididevice=none\n";
  config += "[autoexec]\n@echo off\n";
  for (const Mount& mount : mounts.all()) {
    config += std::string("mount ") + Letter(mount.drive) + " \"" + Escaped(mount.folder) + "\"\n";
  }
  config += std::string(1, Letter(current->drive)) + ":\n";
  config += "cd \\" + Escaped(current->dos_path) + "\n";
  config += std::string(1, Letter(program->drive)) + ":\\" + Escaped(program->dos_path);
  if (!tail.empty() && tail[0] != ' ' && tail[0] != '/') config += ' ';
  config += Escaped(tail) + "\nexit\n";
  return DosboxConfigResult::kOk;
}

}  // namespace platform
