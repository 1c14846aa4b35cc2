// State shared by every part of LAUNCHR for the whole run: the workstation, the temporary
// directory, the menu position, the password pair, the mouse and the idle delay.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace launchr {

inline constexpr size_t kTempDirWidth = 40;
inline constexpr size_t kPasswordWidth = 8;
inline constexpr int kStartIdleSeconds = 600;

// Two-digit number of this workstation, in every per-workstation file name ("01").
extern std::string NodeNumber;
// Directory of temporary files, at most 40 characters, always ending in "\" ("C:\").
extern std::string TempDir;
// Seconds without a key before the screen saver starts; 0 = never.
extern int IdleSeconds;

// The menu position: record number of the menu shown (1 = main menu) and the highlighted entry.
struct MenuPosition {
  int menu{1};
  int entry{1};
};
extern int CurrentMenu;
extern int CurrentEntry;

// What the password prompt accepts: two texts of 8 characters. The first one equal to
// MasterPassword switches off field protection in forms.
extern std::array<std::string, 2> AcceptedPasswords;
// The values of PasswordState.
inline constexpr int kProtectionInForce = 0;
inline constexpr int kPromptOnScreen = 1;
inline constexpr int kPasswordGiven = 2;  // protected fields are open
extern int PasswordState;
// Whether a mouse driver answered when the main screen opened.
extern bool MouseAvailable;

// Directory prefixes put before the names of screen-definition files, field help files and edited
// text files; blank means the current directory.
extern std::string ScreenFilePrefix;
extern std::string HelpFilePrefix;
extern std::string TextFilePrefix;

// The field-protection password, from LNRMASTER (at most 8 characters, "VURA" by default).
extern std::string MasterPassword;

// Puts every piece of shared state to its start value (start-up's ResetLaunchr also resets the
// state of each subsystem).
void ResetSharedState();

// Reads LNRTEMP, LNRNODE and LNRMASTER into TempDir, NodeNumber and MasterPassword.
void ReadEnvironmentSettings();
// The rules, one value each ("" for an unset variable).
std::string TempDirFromValue(std::string_view value);
std::string NodeNumberFromValue(std::string_view value);
std::string MasterPasswordFromValue(std::string_view value);

// Stores a pair in AcceptedPasswords, each cut or blank-padded to 8 characters.
void SetAcceptedPasswords(std::string_view first, std::string_view second);
// Whether the first of AcceptedPasswords, trailing blanks removed, is MasterPassword.
bool MasterPasswordAccepted();

}  // namespace launchr
