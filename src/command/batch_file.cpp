// The batch file line source. Each line is read from the file as it is now, from the offset where
// the last one ended, as DOS does. The file is kept open between lines, and what was read ahead is
// used again, only while nothing can have written it since: the file at the path is still the same
// one (device and inode), of the same size, with the same modification and change times, and those
// times are older, when the bytes were read, than the file system's timestamp granularity (a write
// within the same tick would leave them as they were). Otherwise the bytes are read afresh at the
// offset, and a file replaced or gone is opened again by its DOS name. On file systems whose times
// cannot be judged so (network and user-space ones among them), the file is opened for every line.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/line_source.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace command {
namespace {

// How long after its last change a file's times are sure to move on the next write: local file
// systems stamp times from the kernel's coarse clock, one tick (at most 10 ms) behind.
constexpr int64_t kTimeGranularityNs = 20'000'000;
// How much is read ahead at once.
constexpr size_t kReadAheadBytes = 16384;

// Local file systems that stamp times in nanoseconds from the kernel's clock.
bool FineTimes(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<uint32_t>(fs.f_type)) {
    case 0xEF53u:      // ext2, ext3, ext4
    case 0x58465342u:  // xfs
    case 0x9123683Eu:  // btrfs
    case 0x01021994u:  // tmpfs
    case 0x794C7630u:  // overlayfs
    case 0xF2F52010u:  // f2fs
      return true;
    default:
      return false;
  }
}

int64_t Ns(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int64_t RealTimeNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Ns(now);
}

// What tells one state of a file from another.
struct FileIdentity {
  dev_t device{0};
  ino_t inode{0};
  off_t size_bytes{0};
  int64_t modified_ns{0};
  int64_t changed_ns{0};
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
}

class BatchFile final : public LineSource {
 public:
  explicit BatchFile(std::string_view dos_path) : dos_path_(dos_path) {}
  ~BatchFile() override { Close(); }
  BatchFile(const BatchFile&) = delete;
  BatchFile& operator=(const BatchFile&) = delete;

  LineRead ReadLineAt(int64_t offset_bytes, std::string& line,
                      int64_t& next_offset_bytes) override {
    line.clear();
    next_offset_bytes = offset_bytes;
    const int64_t now_ns = RealTimeNs();  // before the look, so that it errs towards reading again
    if (!StillOpen()) {
      Close();
      if (!Open()) return LineRead::kMissing;
    } else if (now_ns - ahead_read_ns_ < 0 ||
               ahead_read_ns_ - identity_.modified_ns < kTimeGranularityNs ||
               ahead_read_ns_ - identity_.changed_ns < kTimeGranularityNs) {
      ahead_.clear();  // read too soon after a change: a write since may have left the times alone
    }
    if (offset_bytes < 0) {
      if (!keep_open_) Close();
      return LineRead::kEnd;
    }
    read_ns_ = now_ns;
    int64_t consumed_bytes = 0;
    bool line_ended = false;
    while (!line_ended) {
      const int64_t at = offset_bytes + consumed_bytes;
      if (at < ahead_start_ || at >= ahead_start_ + static_cast<int64_t>(ahead_.size())) {
        if (!ReadAhead(at)) break;
      }
      const size_t from = static_cast<size_t>(at - ahead_start_);
      for (size_t i = from; i < ahead_.size() && !line_ended; ++i) {
        const char c = ahead_[i];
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
    if (!keep_open_) Close();
    if (consumed_bytes == 0) return LineRead::kEnd;
    next_offset_bytes = offset_bytes + consumed_bytes;
    return LineRead::kLine;
  }

 private:
  // The open file is still the one at the path, unchanged since it was opened.
  bool StillOpen() const {
    if (fd_ < 0) return false;
    struct stat st {};
    return stat(host_path_.c_str(), &st) == 0 && IdentityOf(st) == identity_;
  }

  bool Open() {
    int handle = -1;
    if (platform::DosOpen(dos_path_, platform::OpenMode::kRead, handle) != platform::kDosOk) {
      return false;
    }
    fd_ = fcntl(platform::DosHostDescriptor(handle), F_DUPFD_CLOEXEC, 3);
    platform::DosCloseUnwritten(handle);
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
      Close();
      return false;
    }
    identity_ = IdentityOf(st);
    // The path the file is looked at by between lines: the one its DOS name leads to now.
    platform::ResolvedPath resolved;
    keep_open_ = FineTimes(fd_) && S_ISREG(st.st_mode) &&
                 platform::ResolveDosPath(dos_path_, resolved) == platform::kDosOk &&
                 resolved.exists;
    host_path_ = keep_open_ ? resolved.host_path : std::string();
    return true;
  }

  // Reads ahead from `at`; false at the end of the file (or on an error).
  bool ReadAhead(int64_t at) {
    ahead_.resize(kReadAheadBytes);
    ahead_read_ns_ = read_ns_;
    const ssize_t got = pread(fd_, ahead_.data(), ahead_.size(), static_cast<off_t>(at));
    ahead_.resize(got > 0 ? static_cast<size_t>(got) : 0);
    ahead_start_ = at;
    return got > 0;
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    ahead_.clear();
    ahead_start_ = 0;
  }

  std::string dos_path_;
  std::string host_path_;  // where the open file is looked at between lines
  int fd_{-1};
  bool keep_open_{false};  // the file system's times tell a written file
  FileIdentity identity_;
  std::vector<char> ahead_;  // bytes read ahead, from ahead_start_
  int64_t ahead_start_{0};
  int64_t ahead_read_ns_{0};  // when they were read (before the look that let them be used)
  int64_t read_ns_{0};        // the moment of this line's look
};

}  // namespace

std::unique_ptr<LineSource> OpenBatchFile(std::string_view dos_path) {
  return std::make_unique<BatchFile>(dos_path);
}

}  // namespace command
