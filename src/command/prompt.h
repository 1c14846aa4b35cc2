// The prompt text, from the PROMPT variable's $ codes.
#pragma once

#include <string>
#include <string_view>

namespace command {

inline constexpr const char* kDefaultPrompt = "$P$G";

// The PC's date as DOS shows it: "Sun 12-20-2026".
std::string DateText();
// "C:\LAUNCHR": the current drive and its current directory.
std::string CurrentPathText();
// $P path, $N drive, $G >, $L <, $B |, $Q =, $$ $, $T time, $D date, $V version, $_ new line,
// $E Esc, $H backspace; an unknown code shows nothing.
std::string ExpandPrompt(std::string_view format);
// The prompt as the PROMPT variable (or the default) gives it.
std::string PromptText();
// Shows a command as ECHO ON shows the commands of batch files and FOR: after a blank row, behind
// the prompt.
void EchoCommand(std::string_view line);

}  // namespace command
