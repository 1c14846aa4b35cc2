// Batch files are read one line at a time from a remembered byte offset, each line from the file
// as it is at that moment, so that a program that rewrites the running batch file changes what runs
// next. (The file stays open between lines only while nothing can have written it.)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace command {

// Longest batch line kept; the rest of a longer line is skipped up to its line end.
inline constexpr size_t kMaxBatchLineBytes = 1023;
inline constexpr char kCtrlZ = 26;

enum class LineRead {
  kLine,     // a line was read
  kEnd,      // nothing left at the offset (end of file or Ctrl+Z)
  kMissing,  // the file cannot be opened any more
};

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads the line that starts at `offset_bytes`: its text without the line end, and the offset
  // where the next line starts.
  virtual LineRead ReadLineAt(int64_t offset_bytes, std::string& line,
                              int64_t& next_offset_bytes) = 0;
};

// The line source over a batch file on a DOS drive.
std::unique_ptr<LineSource> OpenBatchFile(std::string_view dos_path);

}  // namespace command
