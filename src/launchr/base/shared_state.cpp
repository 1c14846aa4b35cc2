#include "launchr/base/shared_state.h"

#include "launchr/base/fixed_text.h"
#include "launchr/base/save_file.h"
#include "platform/dos/process.h"

namespace launchr {

namespace {

constexpr std::string_view kDefaultTempDir = "C:\\";
constexpr std::string_view kDefaultNodeNumber = "01";
constexpr std::string_view kDefaultMasterPassword = "VURA";

std::string BlankPassword() {
  return std::string(kPasswordWidth, ' ');
}

}  // namespace

std::string NodeNumber{kDefaultNodeNumber};
std::string TempDir{kDefaultTempDir};
int IdleSeconds{kStartIdleSeconds};
int CurrentMenu{1};
int CurrentEntry{1};
std::array<std::string, 2> AcceptedPasswords{BlankPassword(), BlankPassword()};
int PasswordState{kProtectionInForce};
bool MouseAvailable{false};
std::string ScreenFilePrefix;
std::string HelpFilePrefix;
std::string TextFilePrefix;
std::string MasterPassword{kDefaultMasterPassword};

// The values repeat the initializers above; a new variable or a changed default has to be entered
// in both places.
void ResetSharedState() {
  ForgetSaveFailures();
  NodeNumber = kDefaultNodeNumber;
  TempDir = kDefaultTempDir;
  IdleSeconds = kStartIdleSeconds;
  CurrentMenu = 1;
  CurrentEntry = 1;
  AcceptedPasswords = {BlankPassword(), BlankPassword()};
  PasswordState = kProtectionInForce;
  MouseAvailable = false;
  ScreenFilePrefix.clear();
  HelpFilePrefix.clear();
  TextFilePrefix.clear();
  MasterPassword = kDefaultMasterPassword;
}

std::string TempDirFromValue(std::string_view value) {
  std::string dir = TrimTrailingBlanks(value);
  if (dir.empty()) return std::string(kDefaultTempDir);
  // The folder is cut to leave room for its closing "\" in the field's width: without it every
  // temporary file name would run on from the folder's last characters.
  if (dir.back() == '\\') dir.pop_back();
  if (dir.size() > kTempDirWidth - 1) dir.resize(kTempDirWidth - 1);
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// Exactly two digits are accepted: "07" is kept, while "7" and "123" both give the default.
std::string NodeNumberFromValue(std::string_view value) {
  const bool digits =
      value.size() == 2 && value[0] >= '0' && value[0] <= '9' && value[1] >= '0' && value[1] <= '9';
  return std::string(digits ? value : kDefaultNodeNumber);
}

std::string MasterPasswordFromValue(std::string_view value) {
  // A blank master password would match the blank pair every run starts with and open every
  // protected field, so a blank value keeps the default.
  std::string password = TrimTrailingBlanks(value.substr(0, kPasswordWidth));
  // IsBlankText is also true for an empty text, so an unset variable takes this path too.
  if (IsBlankText(password)) return std::string(kDefaultMasterPassword);
  return password;
}

void ReadEnvironmentSettings() {
  TempDir = TempDirFromValue(platform::GetEnvironment("LNRTEMP"));
  NodeNumber = NodeNumberFromValue(platform::GetEnvironment("LNRNODE"));
  MasterPassword = MasterPasswordFromValue(platform::GetEnvironment("LNRMASTER"));
}

void SetAcceptedPasswords(std::string_view first, std::string_view second) {
  for (int i = 0; i < 2; ++i) {
    std::string& slot = AcceptedPasswords[static_cast<size_t>(i)];
    // PutFixedText writes through the pointer and cannot resize the string, so the slot must have
    // its full width first.
    slot.assign(kPasswordWidth, ' ');
    PutFixedText(slot.data(), kPasswordWidth, i == 0 ? first : second);
  }
}

bool MasterPasswordAccepted() {
  return TrimTrailingBlanks(AcceptedPasswords[0]) == MasterPassword;
}

}  // namespace launchr
