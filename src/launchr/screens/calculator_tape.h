// The calculator's paper tape: 50 lines of 17 characters, line 1 the newest, kept across runs in
// the file "PAPERTAP.CLC".
//
// Tape lines:
//   entry line  the number right-aligned in 15 characters, a blank, the operator character
//   total line  the number right-aligned in 15 characters, a blank, "T"
//   clear line  "           0.00 C"
//   empty line  17 blanks
//
// "PAPERTAP.CLC", a text file in the current directory, 950 bytes: the 50 tape lines newest
// first, each its 17 characters followed by CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace launchr {

inline constexpr int kTapeLines = 50;
inline constexpr size_t kTapeLineWidth = 17;
inline constexpr const char* kTapeFileName = "PAPERTAP.CLC";
inline constexpr const char* kTapeClearLine = "           0.00 C";

// Element 0 is tape line 1, the newest.
using TapeRecord = std::array<std::string, kTapeLines>;

// An entry line (mark = the operator) or a total line (mark = "T").
std::string TapeNumberLine(int64_t value, char mark);
std::string EmptyTapeLine();
bool IsEmptyTapeLine(const std::string& line);

// All 50 lines empty.
void ClearTape(TapeRecord& tape);
// Lines 1 to 49 move to 2 to 50 (line 50 is lost); the new line becomes line 1.
void AddTapeLine(TapeRecord& tape, const std::string& line);

// Reads PAPERTAP.CLC into lines 1, 2, ... (at most 50), each cut or padded to 17 characters.
// A missing file leaves the tape empty; lines the file does not have stay empty.
void ReadTapeFile(TapeRecord& tape);
// Replaces PAPERTAP.CLC with the 50 lines; false when it cannot be written.
bool WriteTapeFile(const TapeRecord& tape);

}  // namespace launchr
