// The entry help file "launchr.CF2": a flat sequence of 82-byte HelpLine records, each labelled
// with the (menu, entry) pair it belongs to; (0, 0) marks a free record. Opened and closed at each
// use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace launchr {

inline constexpr const char* kHelpFileName = "launchr.CF2";
inline constexpr size_t kHelpLineBytes = 82;
inline constexpr size_t kHelpTextWidth = 78;
inline constexpr int kMaxHelpLines = 21;
using HelpLineBytes = std::array<uint8_t, kHelpLineBytes>;

struct HelpLine {
  int16_t HelpMenu{0};
  int16_t HelpEntry{0};
  char HelpText[kHelpTextWidth]{};
};

HelpLineBytes EncodeHelpLine(const HelpLine& line);
// Reads `length` bytes; missing bytes read as blanks.
HelpLine DecodeHelpLine(const uint8_t* bytes, size_t length);

// The HelpText of every record of (m, e), in file order, at most `limit` of them; each text is the
// whole 78-character field. Pairs outside 1 to 32767 have no lines.
std::vector<std::string> ReadHelpLines(int m, int e, int limit);

// Replaces the lines of (m, e) with `lines` (at most 21 are taken, each cut or blank-padded to 78
// characters; lines after the last non-blank one are not stored). The entry's old records and free
// records are reused in file order before the file grows; old records left over become free.
// False for a pair outside 1 to 32767 or when the file cannot be read or written; a file that
// cannot be written is reported once per run (ReportSaveFailure).
bool WriteHelpLines(int m, int e, const std::vector<std::string>& lines);

// Moves the help lines of menu m with its entries in one pass over the file: a record of (m, e)
// with 1 <= e < new_entry.size() is relabelled (m, new_entry[e]), or freed when that is 0; other
// entry numbers of m are left alone. Every record of a menu in `freed_menus` is freed too. Lines
// keep their places in the file. False when the file cannot be read or written (reported as for
// WriteHelpLines).
bool RenumberHelpLines(int m, const std::vector<int>& new_entry,
                       const std::vector<int>& freed_menus);

}  // namespace launchr
