// Test program: rewrites the batch file that runs it. Everything up to the end of the line that
// called it ("rewrite ...") becomes one REM line of exactly that length, and after it comes one new
// line: the remaining arguments joined by blanks. An interpreter that goes on from the byte offset
// where the calling line ended therefore runs the new line next; one that counted lines, or kept
// the old text, runs something else.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rewrite FILE WORDS...\n");
    return 2;
  }
  std::string old_text;
  {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return 1;
    std::stringstream s;
    s << in.rdbuf();
    old_text = s.str();
  }
  size_t offset = std::string::npos;
  size_t line_start = 0;
  while (line_start < old_text.size()) {
    size_t end = old_text.find('\n', line_start);
    end = end == std::string::npos ? old_text.size() : end + 1;
    std::string head = old_text.substr(line_start, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head.rfind("rewrite", 0) == 0) {
      offset = end;
      break;
    }
    line_start = end;
  }
  if (offset == std::string::npos || offset < 6) return 1;
  std::string text = "rem " + std::string(offset - 6, '-') + "\r\n";
  for (int i = 2; i < argc; ++i) text += std::string(i > 2 ? " " : "") + argv[i];
  text += "\r\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  return out ? 0 : 1;
}
