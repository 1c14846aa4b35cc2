// Test program: prints the menu file "LAUNCHR.CF1" of the current directory, one line per record
// that has a title or used entries and one per used entry:
//   R<n> <title>|<parent menu>|<parent entry>
//   E<i> <kind> <sub-menu> <help flag>|<description>|<drive>|<directory>|<command>
// With a record number as argument only that record is printed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kRecordBytes = 18527;
constexpr long kEntryBytes = 183;

std::string Field(const unsigned char* bytes, int width) {
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(width));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int Int16(const unsigned char* bytes) {
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

int main(int argc, char** argv) {
  std::FILE* file = std::fopen("LAUNCHR.CF1", "rb");
  if (file == nullptr) file = std::fopen("launchr.CF1", "rb");
  if (file == nullptr) return 1;
  const int only = argc > 1 ? std::atoi(argv[1]) : 0;
  unsigned char record[kRecordBytes];
  for (int n = 1; std::fread(record, 1, sizeof record, file) == sizeof record; ++n) {
    if (only != 0 && n != only) continue;
    std::printf("R%d %s|%d|%d\n", n, Field(record, 40).c_str(), Int16(record + 40),
                Int16(record + 42));
    for (int i = 1; i <= 101; ++i) {
      const unsigned char* e = record + 44 + (i - 1) * kEntryBytes;
      if (e[141] == ' ') continue;
      std::printf("E%d %c %d %c|%s|%s|%s|%s\n", i, e[141], Int16(e + 142), e[144],
                  Field(e, 40).c_str(), Field(e + 40, 1).c_str(), Field(e + 41, 50).c_str(),
                  Field(e + 91, 50).c_str());
    }
  }
  std::fclose(file);
  return 0;
}
