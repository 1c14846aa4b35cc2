// DOS directory search (find first / find next). One search is active at a time; its state is
// private to these calls and kept between them.
//
// A match is reported for files with any of the attribute bits in the mask; normal files always
// match, and the directory bit 16 also lets directories match. Names are 8.3, upper case ("." and
// ".." are listed in sub-directories, as DOS lists them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/names.h"

namespace platform {

// pattern: drive, path and wildcard name ("C:\DOS\*.EXE"); at most 63 characters are used.
// Returns 0 when a first match is found, else kDosFileNotFound, kDosPathNotFound,
// kDosNoMoreFiles or kDosInvalidDrive.
[[nodiscard]] int FindFirst(std::string_view pattern, uint8_t attribute_mask);
[[nodiscard]] int FindNext();  // 0 or kDosNoMoreFiles
uint8_t MatchAttribute();
// Copies the current match's name into the start of the buffer and returns its length; a buffer
// shorter than 12 characters is left alone and -1 is returned.
int MatchName(char* buffer, int buffer_size);
// Size in bytes and DOS date/time words of the current match (for DIR).
uint32_t MatchSize();
uint16_t MatchDate();
uint16_t MatchTime();
// The host's own name of the current match where its DOS name is a short alias of it (or the
// NAME.EXE of an executable), as later DOS versions show long names; "" where the DOS name is the
// host name in upper case.
std::string MatchLongName();

// The host's identity (device and inode) of the directory a DOS path names, links followed, so
// that a walk of a tree can tell a link back to a directory it is already inside. False when the
// path names no directory.
bool DosDirectoryIdentity(std::string_view dos_path, uint64_t& device, uint64_t& inode);

// DOS wildcard matching of an 8.3 name against an 8.3 pattern ("*.EXE", "LAUNCH?.*").
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
