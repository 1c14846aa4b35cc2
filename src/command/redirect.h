// Redirection of a command's output: "> FILE" creates or empties the file, ">> FILE" appends to
// it, "< FILE" names the input. Built-in commands honour it, and a program gets the files as its
// standard input and output.
#pragma once

#include <string>
#include <string_view>

namespace command {

struct Redirection {
  std::string output_path;  // "" = the console
  bool append{false};
  std::string input_path;  // "" = the keyboard
  bool pipe{false};        // "|" was found (not available)

  bool Any() const { return !output_path.empty() || !input_path.empty() || pipe; }
};

// Takes the redirections out of a command line and hands back the rest as it stood. False when a
// ">" or "<" has no file name after it.
bool TakeRedirections(std::string_view line, std::string& command_line, Redirection& redirection);

}  // namespace command
