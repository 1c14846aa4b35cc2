// The password prompt: a small form ("password.scr") with one field whose typed text cannot be
// seen. It answers "Y" when the text is one of AcceptedPasswords, and keeps PasswordState:
// 1 while it is on screen, then 2 when the password was right, 0 when it was wrong or cancelled.
#pragma once

#include <string>

namespace launchr {

inline constexpr const char* kPasswordScreen = "password.scr";
// The start of the notice shown when the prompt's screen file cannot ask for a password.
inline constexpr const char* kMsgScreenUnusable = " Unable to ask: missing screen file ";

// answer: "Y" when an accepted password was typed, else empty.
void PasswordPrompt(std::string& answer);

}  // namespace launchr
