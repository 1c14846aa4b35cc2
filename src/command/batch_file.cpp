// The batch file line source: one open, seek, read and close per line.
#include <string>

#include "command/line_source.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

class BatchFile final : public LineSource {
 public:
  explicit BatchFile(std::string_view dos_path) : dos_path_(dos_path) {}

  LineRead ReadLineAt(int64_t offset_bytes, std::string& line,
                      int64_t& next_offset_bytes) override {
    line.clear();
    next_offset_bytes = offset_bytes;
    int handle = -1;
    if (platform::DosOpen(dos_path_, platform::OpenMode::kRead, handle) != platform::kDosOk) {
      return LineRead::kMissing;
    }
    int64_t position = 0;
    if (offset_bytes < 0 || platform::DosSeek(handle, offset_bytes, platform::SeekOrigin::kStart,
                                              position) != platform::kDosOk) {
      platform::DosClose(handle);
      return LineRead::kEnd;
    }
    int64_t consumed_bytes = 0;
    bool line_ended = false;
    char chunk[256];
    while (!line_ended) {
      size_t actual = 0;
      if (platform::DosRead(handle, chunk, sizeof chunk, actual) != platform::kDosOk ||
          actual == 0) {
        break;
      }
      for (size_t i = 0; i < actual && !line_ended; ++i) {
        const char c = chunk[i];
        if (c == kCtrlZ) {
          // The text ends here; the offset stays on the Ctrl+Z so the next read finds the end.
          line_ended = true;
          break;
        }
        ++consumed_bytes;
        if (c == '\n') {
          line_ended = true;
        } else if (c != '\r' && line.size() < kMaxBatchLineBytes) {
          line.push_back(c);
        }
      }
    }
    platform::DosClose(handle);
    if (consumed_bytes == 0) return LineRead::kEnd;
    next_offset_bytes = offset_bytes + consumed_bytes;
    return LineRead::kLine;
  }

 private:
  std::string dos_path_;
};

}  // namespace

std::unique_ptr<LineSource> OpenBatchFile(std::string_view dos_path) {
  return std::make_unique<BatchFile>(dos_path);
}

}  // namespace command
