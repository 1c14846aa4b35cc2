// Test program: checks what a printer port received against the document sent to it. Every line of
// the document (ended by CR LF, a lone CR or a lone LF, or by the end of the file) must have
// arrived in order, each followed by CR LF, and nothing else.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Slurp(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: printed RECEIVED DOCUMENT\n");
    return 2;
  }
  std::string received;
  std::string document;
  if (!Slurp(argv[1], received) || !Slurp(argv[2], document)) {
    std::printf("NOT FOUND\n");
    return 1;
  }
  std::string expected;
  int lines = 0;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < document.size(); ++i) {
    const char c = document[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < document.size() && document[i + 1] == '\n') ++i;
      expected += line + "\r\n";
      line.clear();
      open = false;
      ++lines;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) {
    expected += line + "\r\n";
    ++lines;
  }
  if (received != expected) {
    std::printf("NOT AS SENT: %zu bytes received, %zu expected\n", received.size(),
                expected.size());
    return 1;
  }
  std::printf("RECEIVED %d LINES, EACH WITH CR LF\n", lines);
  return 0;
}
