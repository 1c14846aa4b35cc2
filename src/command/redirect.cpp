// Finding redirections in a command line.
#include "command/redirect.h"

namespace command {
namespace {

bool EndsTarget(char c) {
  return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|';
}

}  // namespace

bool TakeRedirections(std::string_view line, std::string& command_line, Redirection& redirection) {
  command_line.clear();
  redirection = Redirection();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '|') {
      redirection.pipe = true;
      break;
    }
    if (c != '>' && c != '<') {
      command_line.push_back(c);
      ++i;
      continue;
    }
    bool append = false;
    ++i;
    if (c == '>' && i < line.size() && line[i] == '>') {
      append = true;
      ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && !EndsTarget(line[i])) ++i;
    if (i == start) return false;
    const std::string target(line.substr(start, i - start));
    if (c == '>') {
      redirection.output_path = target;
      redirection.append = append;
    } else {
      redirection.input_path = target;
    }
  }
  return true;
}

}  // namespace command
