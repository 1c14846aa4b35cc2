// The checks menu maintenance makes when the form is stored into a program entry: the directory
// and command are cleaned up, the drive is checked, and the program file is looked for.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

inline constexpr const char* kDescriptionBlank = " Cannot leave description blank ";
inline constexpr const char* kInvalidDriveLetter = " Invalid Drive Letter ";
inline constexpr const char* kFloppyDrive = " Cannot specify a floppy drive ";
inline constexpr const char* kFileNameBlank = " Cannot leave filename blank";

// Leading and trailing backslashes removed, doubled ones made single.
std::string CleanBackslashes(std::string_view path);

enum class StoreVerdict {
  kUnused,    // description, directory and file name are all empty: the entry becomes unused
  kRefused,   // `message` says why; focus_drive puts the focus on the drive field
  kFound,     // the program file exists; `command` names it
  kNotFound,  // no such program file: the owner may keep the entry all the same
};

struct ProgramStoreRecord {
  StoreVerdict verdict{StoreVerdict::kRefused};
  const char* message{nullptr};
  bool focus_drive{false};
  std::string directory;  // cleaned
  std::string command;    // cleaned file name, one blank and the parameters, trailing blanks off;
                          // with the extension found when the name had none
};

// The four form values without trailing blanks.
ProgramStoreRecord CheckProgramEntry(std::string_view description, std::string_view drive,
                                     std::string_view directory, std::string_view command);

}  // namespace launchr
