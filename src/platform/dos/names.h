// How one host directory looks to DOS: every visible host entry with its 8.3 name, attributes,
// size and time stamp. Shared by path resolution, the file services and directory search.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ascii.h"

namespace platform {

// DOS file attribute bits.
inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrVolume = 0x08;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;

struct DosEntry {
  std::string host_name;  // name in the host directory
  std::string dos_name;   // 8.3 name, upper case (the host name, NAME.EXE or a BASE~HHH alias)
  uint8_t attributes{0};  // 1 read-only, 2 hidden, 16 directory, 32 archive
  uint32_t size_bytes{0};
  uint16_t date{0};  // DOS date word: (year - 1980) << 9 | month << 5 | day
  uint16_t time{0};  // DOS time word: hour << 11 | minute << 5 | second / 2
  bool is_directory{false};
};

// A host time as DOS date and time words (local time, seconds to the even second below), clamped
// to the moments DOS can store (1980 to 2107).
void DosStamp(time_t seconds, uint16_t& date, uint16_t& time);

// Lists `host_dir`, whose entries must stay inside `root_real` (the drive's real host directory):
// symlinks that lead elsewhere, dangling symlinks and entries that are neither files nor
// directories are left out. Entries come sorted by host name. Without `with_details` only what
// the names need is read (attributes then hold just the directory or archive bit, size and time
// stay 0), which keeps path lookups in large folders fast. False when the directory cannot be
// read.
bool ListDosDirectory(const std::string& host_dir, const std::string& root_real,
                      std::vector<DosEntry>& entries, bool with_details);

// The entry a DOS name component names: its 8.3 name first, then the host name exactly, then the
// host name in any case, then the component cut to 8.3 as DOS cuts long names. nullptr if none.
const DosEntry* FindDosEntry(const std::vector<DosEntry>& entries, std::string_view component);

// The entry `component` names in `host_dir`, as FindDosEntry finds it in the listing, but without
// reading every entry of a large folder when the component is a plain name. 1 when found, 0 when
// not, -1 when the directory cannot be read. `entry` holds only the name and the directory bit.
int LookupDosEntry(const std::string& host_dir, const std::string& root_real,
                   std::string_view component, DosEntry& entry);

// The entry `component` names in `host_dir` when one look at the host decides it: a plain 8.3
// name present in exactly its upper-case spelling, neither a symlink nor an executable, in a
// directory this program may read. False when only the directory's names can tell.
bool FindUpperCaseDosEntry(const std::string& host_dir, std::string_view component,
                           DosEntry& entry);

// LookupDosEntry for a component FindUpperCaseDosEntry has already been asked about.
int LookupListedDosEntry(const std::string& host_dir, const std::string& root_real,
                         std::string_view component, DosEntry& entry);

// The 8.3 name a new file or directory called `component` gets: upper case, base cut to 8 and
// extension to 3 characters. "" when the component holds characters DOS does not allow in a name.
std::string DosNameForNew(std::string_view component);

// Attributes, size and time stamp of one host path as DOS shows them; false if it cannot be read.
// `hidden` comes from the host name, which the caller knows.
bool DosStatHost(const std::string& host_path, bool hidden, DosEntry& entry);

// True when `c` may appear in a DOS file name (either case).
bool IsDosNameChar(unsigned char c);

// Whether `name` is a valid 8.3 DOS name (already upper case or not).
bool IsValidDosName(std::string_view name);

// The host directory a path really is (symlinks followed); "" when it does not exist.
std::string HostRealPath(const std::string& path);

}  // namespace platform
