// The launch batch file "MAIN" + NodeNumber + ".BAT" in the current directory, which the command
// interpreter is executing while LAUNCHR runs. Line 2 is always 18 characters, so the interpreter
// resumes at byte 31 whatever is written after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launchr {

inline constexpr std::string_view kBatchLine1 = "@echo off";
// Start form: the first run after a first start sees the tail "1".
inline constexpr std::string_view kStartLine2 = "launchr 1 %1 %2 %3";
// End and launch forms: three blanks, so a restart with 2, m and e reaches LAUNCHR as "2 m e".
inline constexpr std::string_view kEndLine2 = "launchr   %1 %2 %3";
static_assert(kStartLine2.size() == 18 && kEndLine2.size() == 18);

// "MAIN" + NodeNumber + ".BAT".
std::string LaunchBatchName();

// Each form replaces the whole file; every line ends with CR LF. False when it cannot be written,
// with the DOS error in LastBatchError; the file then keeps its last whole form.
extern int LastBatchError;
bool WriteStartForm();
bool WriteEndForm();
// Lines 1 and 2 of the end form followed by `lines` (the launch form's program lines). A CR, LF
// or Ctrl+Z inside a given line is written as a blank, so each given line stays one line.
bool WriteLaunchBatch(const std::vector<std::string>& lines);

// Leaving LAUNCHR for good: the file must end at byte 31, so that the interpreter runs nothing
// after LAUNCHR. The end form is written whole; when that fails, a file that holds the start or
// end form already ends there (as does a missing file), and the launch form, which starts with the
// end form, is cut to it in place (a cut needs no room on the disk) once its first 31 bytes are
// read back as the end form. False when the file may still run something after LAUNCHR, with the
// DOS error of the whole save in LastBatchError.
bool EndBatchForGood();

}  // namespace launchr
