// Program kinds from the file's first bytes: "\x7F" "ELF" and "#!" are the host's, "MZ" (or "ZM",
// which DOS loads too) is an EXE header, and a .COM has no header at all: any other bytes in one
// are DOS machine code.
#include "platform/dos/program_kind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

bool HasComExtension(std::string_view dos_name) {
  const size_t dot = dos_name.rfind('.');
  if (dot == std::string_view::npos || dos_name.size() - dot != 4) return false;
  const std::string_view extension = dos_name.substr(dot + 1);
  auto is = [](char c, char upper) { return c == upper || c == upper + ('a' - 'A'); };
  return is(extension[0], 'C') && is(extension[1], 'O') && is(extension[2], 'M');
}

}  // namespace

bool MarksHostProgram(std::string_view first_bytes) {
  return StartsWith(first_bytes,
                    "\x7F"
                    "ELF") ||
         StartsWith(first_bytes, "#!");
}

ProgramKind ProgramKindOf(std::string_view first_bytes, std::string_view dos_name) {
  if (first_bytes.empty()) return ProgramKind::kEmpty;
  if (MarksHostProgram(first_bytes)) return ProgramKind::kHost;
  if (StartsWith(first_bytes, "MZ") || StartsWith(first_bytes, "ZM")) return ProgramKind::kDos;
  return HasComExtension(dos_name) ? ProgramKind::kDos : ProgramKind::kHost;
}

ProgramKind ProgramKindOfFile(const std::string& host_path, std::string_view dos_name) {
  const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return ProgramKind::kHost;
  char bytes[4] = {};
  ssize_t got = 0;
  while ((got = read(fd, bytes, sizeof bytes)) < 0 && errno == EINTR) {
  }
  close(fd);
  if (got < 0) return ProgramKind::kHost;
  return ProgramKindOf(std::string_view(bytes, static_cast<size_t>(got)), dos_name);
}

}  // namespace platform
