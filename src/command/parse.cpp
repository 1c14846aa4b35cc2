// Command-line splitting.
#include "command/parse.h"

#include <cctype>

#include "platform/core/ascii.h"

namespace command {

// Cuts command lines into pieces, with two notions of a gap: blanks alone (space and tab), or the
// wider set of DOS separators. The Take functions shorten the caller's view as they go, so
// repeated calls walk along the line. Quotes have no special meaning in either.
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

// A backslash, colon or dot does not end the word, so "C:\DOS\EDIT.COM/H" splits before "/H" and
// "CD.." stays whole for the built-in lookup.
bool EndsCommandWord(char c) {
  return IsSeparator(c) || c == '/' || c == '+' || c == '<' || c == '>' || c == '|';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Comparing the sizes first avoids making upper-case copies of texts that cannot match.
  return a.size() == b.size() && platform::AsciiUpper(a) == platform::AsciiUpper(b);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view SkipSeparators(std::string_view text) {
  while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
  return text;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TakeWord(std::string_view& text) {
  text = SkipBlanks(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  // The word is a view into the caller's characters, so it lives only as long as they do. Commas
  // stay inside: "A,B C" gives "A,B".
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

void SplitCommandWord(std::string_view line, std::string& word, std::string& tail) {
  line = SkipSeparators(line);
  size_t end = 0;
  while (end < line.size() && !EndsCommandWord(line[end])) ++end;
  // `line` must not be a view of `word`, which is overwritten before the tail is copied.
  word.assign(line.substr(0, end));
  tail.assign(line.substr(end));
}

std::string TakeArgument(std::string_view& text) {
  text = SkipSeparators(text);
  size_t end = 0;
  while (end < text.size() && !IsSeparator(text[end])) ++end;
  std::string argument(text.substr(0, end));
  text.remove_prefix(end);
  return argument;
}

std::vector<std::string> SplitArguments(std::string_view tail) {
  std::vector<std::string> arguments;
  // An empty argument can only mean the end, because runs of separators are skipped: "A,,B" gives
  // "A" and "B", with no empty one between.
  for (std::string argument = TakeArgument(tail); !argument.empty();
       argument = TakeArgument(tail)) {
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace command
