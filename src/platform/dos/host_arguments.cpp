// DOS paths in a host program's arguments made host paths, by the rule host_arguments.h states.
#include "platform/dos/host_arguments.h"

#include <cctype>
#include <filesystem>

#include "platform/core/ascii.h"
#include "platform/core/cp437.h"
#include "platform/dos/error.h"
#include "platform/dos/names.h"
#include "platform/dos/path.h"
#include "platform/dos/spawn.h"

namespace platform {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

std::string Utf8(std::string_view bytes) {
  std::string utf8;
  for (const unsigned char c : bytes) utf8 += Cp437ToUtf8(c);
  return utf8;
}

// The drive a text starts with ("D:..."), -1 when it names none the PC has.
int LeadingDrive(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return -1;
  const unsigned char letter = static_cast<unsigned char>(text[0]);
  if (std::isalpha(letter) == 0 || letter > 0x7F) return -1;
  const int drive = AsciiUpper(static_cast<char>(letter)) - 'A';
  return DriveExists(drive) ? drive : -1;
}

// Where the DOS path of a word starts: 0, just after "NAME=", or npos for a word without one.
size_t DosPathStart(std::string_view word) {
  if (LeadingDrive(word) >= 0) return 0;
  const size_t equals = word.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::string_view::npos;
  for (size_t i = 0; i < equals; ++i) {
    if (!IsNameCharacter(word[i])) return std::string_view::npos;
  }
  return LeadingDrive(word.substr(equals + 1)) >= 0 ? equals + 1 : std::string_view::npos;
}

std::vector<std::string> SplitHost(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : text) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The host path of a DOS path that does not resolve (a folder on the way is missing): the
// drive's folder, then the current directory's host path for a relative one, then the names as
// written, "." and ".." applied without climbing above the drive's folder.
std::string WrittenHostPath(int drive, std::string_view rest) {
  const std::string root = DriveRoot(drive);
  std::vector<std::string> parts;
  if (rest.empty() || !IsSeparator(rest[0])) {
    ResolvedPath current;
    const std::string here = std::string(1, static_cast<char>('A' + drive)) + ":.";
    if (ResolveDosPath(here, current) == kDosOk && current.host_path.size() > root.size() &&
        current.host_path.compare(0, root.size(), root) == 0) {
      parts = SplitHost(std::string_view(current.host_path).substr(root.size()));
    }
  }
  std::string name;
  auto take = [&] {
    if (name == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!name.empty() && name != ".") {
      parts.push_back(Utf8(name));
    }
    name.clear();
  };
  for (const char c : rest) {
    if (IsSeparator(c)) {
      take();
    } else {
      name += c;
    }
  }
  take();
  std::string host = root;
  for (const std::string& part : parts) {
    if (host.empty() || host.back() != '/') host += '/';
    host += part;
  }
  return host;
}

std::string Absolute(const std::string& host_path) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(host_path, error);
  return error ? host_path : path.string();
}

}  // namespace

std::string HostArgument(std::string_view word) {
  const size_t start = DosPathStart(word);
  if (start == std::string_view::npos) return Utf8(word);
  const std::string_view path = word.substr(start);
  const int drive = LeadingDrive(path);
  ResolvedPath resolved;
  std::string host = ResolveDosPath(path, resolved) == kDosOk
                         ? resolved.host_path
                         : WrittenHostPath(drive, path.substr(2));
  host = Absolute(host);
  // "D:\DIR\" names the folder as a folder, as "dir/" does on the host.
  if (path.size() > 3 && IsSeparator(path.back()) && host.back() != '/') host += '/';
  return Utf8(word.substr(0, start)) + host;
}

std::vector<std::string> HostArguments(std::string_view program, std::string_view tail,
                                       std::string_view no_conversion) {
  std::vector<std::string> items;
  std::string item;
  for (const char c : no_conversion) {
    if (c == ';') {
      if (!item.empty()) items.push_back(AsciiUpper(item));
      item.clear();
    } else if (c != ' ' && c != '\t') {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(AsciiUpper(item));

  const size_t name_start = program.find_last_of("\\/:");
  const std::string name =
      AsciiUpper(name_start == std::string_view::npos ? program : program.substr(name_start + 1));
  const std::string base = name.substr(0, name.rfind('.'));
  bool keep_all = false;
  for (const std::string& leave : items)
    keep_all = keep_all || leave == "*" || leave == name || leave == base;

  std::vector<std::string> arguments;
  for (const std::string& word : SplitQuotedArguments(tail)) {
    bool keep = keep_all;
    const std::string upper = AsciiUpper(word);
    for (const std::string& leave : items) keep = keep || upper.rfind(leave, 0) == 0;
    arguments.push_back(keep ? Utf8(word) : HostArgument(word));
  }
  return arguments;
}

}  // namespace platform
