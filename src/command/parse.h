// Splitting command lines into the command word, its tail and arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// Blank, tab, comma, semicolon and equals sign separate arguments, as on DOS.
bool IsSeparator(char c);
// Characters that end the command word: the separators and / + < > |  ("DIR/W" is DIR with /W).
bool EndsCommandWord(char c);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);  // blanks and tabs at both ends
std::string_view SkipSeparators(std::string_view text);
bool IsBlank(char c);  // blank or tab
std::string_view SkipBlanks(std::string_view text);
// The next blank-delimited word, taken off the front of `text` (blanks before it skipped).
std::string_view TakeWord(std::string_view& text);

// The command word at the start of `line` (leading separators skipped) and the raw text after it,
// blanks included: "launchr   2 7 5" gives "launchr" and "   2 7 5".
void SplitCommandWord(std::string_view line, std::string& word, std::string& tail);

// The arguments of a tail, split at separators.
std::vector<std::string> SplitArguments(std::string_view tail);

// Takes the next argument off the front of `text` (separators skipped); empty when none is left.
std::string TakeArgument(std::string_view& text);

}  // namespace command
