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

// The files a line's redirection names, open while its command runs and closed when this goes; a
// side the line does not redirect stays -1. Open makes ">" create or empty its file and ">>" open
// it at its end (or create it); it says on the console why it fails ("File not found" for the
// input, "File creation error" for the output) and then leaves nothing open.
struct RedirectedFiles {
  int input{-1};
  int output{-1};

  RedirectedFiles() = default;
  RedirectedFiles(const RedirectedFiles&) = delete;
  RedirectedFiles& operator=(const RedirectedFiles&) = delete;
  ~RedirectedFiles();
  bool Open(const Redirection& redirection);
};

}  // namespace command
