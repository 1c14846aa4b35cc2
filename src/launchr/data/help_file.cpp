#include "launchr/data/help_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/save_file.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {

// Layout of the help file: record k (k >= 1) at byte (k - 1) * 82, no header.
//   offset  width  field
//        0      2  HelpMenu   int16 (0 in a free record)
//        2      2  HelpEntry  int16 (0 in a free record)
//        4     78  HelpText   text
namespace {

constexpr size_t kHelpMenu = 0;
constexpr size_t kHelpEntry = 2;
constexpr size_t kHelpText = 4;
constexpr int kLargestNumber = 32767;

bool ValidPair(int m, int e) {
  return m >= 1 && m <= kLargestNumber && e >= 1 && e <= kLargestNumber;
}

HelpLine MakeLine(int m, int e, std::string_view text) {
  HelpLine line;
  line.HelpMenu = static_cast<int16_t>(m);
  line.HelpEntry = static_cast<int16_t>(e);
  PutFixedText(line.HelpText, kHelpTextWidth, text);
  return line;
}

// The open help file and the length the loop below keeps up to date as it writes. Records are
// read through a small cache of whole records, so that a scan costs one read per 64 records.
struct HelpFile {
  static constexpr size_t kCacheRecords = 64;

  int handle{-1};
  int64_t length{0};
  int error{platform::kDosOk};  // of the first open or write that failed
  std::vector<uint8_t> cache;
  int64_t cache_start{0};  // file position of cache[0]

  bool Open() {
    if (const int opened = platform::DosOpenOrCreate(kHelpFileName, handle);
        opened != platform::kDosOk) {
      handle = -1;
      if (platform::DosOpen(kHelpFileName, platform::OpenMode::kRead, handle) != platform::kDosOk) {
        handle = -1;
        error = opened;
        return false;
      }
    }
    if (platform::DosFileLength(handle, length) != platform::kDosOk) length = 0;
    return true;
  }
  void Close() {
    // A network drive reports writes it could not store only now.
    if (handle >= 0) {
      if (const int closed = platform::DosClose(handle);
          closed != platform::kDosOk && error == platform::kDosOk) {
        error = closed;
      }
    }
    handle = -1;
  }
  // Reports a failed open or write (once per run); false when there was one.
  bool Reported() const {
    ReportSaveFailure(SavedFile::kEntryHelp, error);
    return error == platform::kDosOk;
  }
  // Reads the record at p (p < length), as far as the file goes (blanks after).
  bool Read(int64_t p, HelpLine& line) {
    const int64_t cache_end = cache_start + static_cast<int64_t>(cache.size());
    if (p < cache_start || p >= cache_end) {
      cache.resize(
          static_cast<size_t>(std::min<int64_t>(length - p, kCacheRecords * kHelpLineBytes)));
      cache_start = p;
      size_t actual = 0;
      int64_t position = 0;
      const bool ok =
          platform::DosSeek(handle, p, platform::SeekOrigin::kStart, position) ==
              platform::kDosOk &&
          platform::DosRead(handle, cache.data(), cache.size(), actual) == platform::kDosOk;
      cache.resize(ok ? actual : 0);
      if (cache.empty()) {
        line = DecodeHelpLine(nullptr, 0);
        return false;
      }
    }
    const auto offset = static_cast<size_t>(p - cache_start);
    line = DecodeHelpLine(cache.data() + offset, std::min(kHelpLineBytes, cache.size() - offset));
    return true;
  }
  bool Write(int64_t p, const uint8_t* data, size_t count) {
    cache.clear();  // what is cached may be what this write changes
    int64_t position = 0;
    size_t actual = 0;
    int failed = platform::DosSeek(handle, p, platform::SeekOrigin::kStart, position);
    if (failed == platform::kDosOk) failed = platform::DosWrite(handle, data, count, actual);
    if (failed == platform::kDosOk && actual != count) failed = platform::kDosWriteFault;
    if (failed != platform::kDosOk) {
      if (error == platform::kDosOk) error = failed;
      // A record appended in part (a full disk) goes again, so the file stays whole records.
      if (int64_t now = 0;
          platform::DosFileLength(handle, now) == platform::kDosOk && now > length) {
        // Best effort: the write's own error is what is reported.
        static_cast<void>(platform::DosSetFileLength(handle, length));
      }
      return false;
    }
    length = std::max<int64_t>(length, p + static_cast<int64_t>(count));
    return true;
  }
  bool Write(int64_t p, const HelpLine& line) {
    const HelpLineBytes bytes = EncodeHelpLine(line);
    return Write(p, bytes.data(), bytes.size());
  }
};

}  // namespace

HelpLineBytes EncodeHelpLine(const HelpLine& line) {
  HelpLineBytes bytes{};
  PutInt16(bytes.data() + kHelpMenu, line.HelpMenu);
  PutInt16(bytes.data() + kHelpEntry, line.HelpEntry);
  std::memcpy(bytes.data() + kHelpText, line.HelpText, kHelpTextWidth);
  return bytes;
}

HelpLine DecodeHelpLine(const uint8_t* data, size_t length) {
  HelpLineBytes bytes;
  bytes.fill(' ');
  if (data != nullptr && length > 0)
    std::memcpy(bytes.data(), data, std::min(length, bytes.size()));
  HelpLine line;
  line.HelpMenu = GetInt16(bytes.data() + kHelpMenu);
  line.HelpEntry = GetInt16(bytes.data() + kHelpEntry);
  std::memcpy(line.HelpText, bytes.data() + kHelpText, kHelpTextWidth);
  return line;
}

std::vector<std::string> ReadHelpLines(int m, int e, int limit) {
  std::vector<std::string> lines;
  if (!ValidPair(m, e) || limit <= 0) return lines;
  HelpFile file;
  if (!file.Open()) return lines;
  HelpLine line;
  for (int64_t p = 0; p < file.length && static_cast<int>(lines.size()) < limit;
       p += kHelpLineBytes) {
    if (!file.Read(p, line)) break;
    if (line.HelpMenu == m && line.HelpEntry == e) {
      lines.push_back(RawFixedText(line.HelpText, kHelpTextWidth));
    }
  }
  file.Close();
  return lines;
}

bool WriteHelpLines(int m, int e, const std::vector<std::string>& given) {
  if (!ValidPair(m, e)) return false;
  // n = number of the last non-blank line; the lines as they will be stored.
  std::vector<std::string> lines;
  int n = 0;
  for (size_t i = 0; i < given.size() && i < static_cast<size_t>(kMaxHelpLines); ++i) {
    std::string text(kHelpTextWidth, ' ');
    PutFixedText(text.data(), kHelpTextWidth, given[i]);
    lines.push_back(text);
    if (!IsBlankText(text)) n = static_cast<int>(i) + 1;
  }

  HelpFile file;
  if (!file.Open()) return file.Reported();
  bool ok = true;
  int w = 0;  // lines written so far
  HelpLine line;
  const HelpLine free_line = MakeLine(0, 0, "");
  // Records stand on 82-byte boundaries; the position moves one whole record per step, so a
  // partial last record counts as one and new records are appended after it, never inside it.
  for (int64_t p = 0; ok;) {
    if (p >= file.length) {  // END
      if (w == n) break;
      if (p > file.length) {
        // Complete a partial last record with blanks so that the appended record stays aligned.
        const std::string blanks(static_cast<size_t>(p - file.length), ' ');
        ok =
            file.Write(file.length, reinterpret_cast<const uint8_t*>(blanks.data()), blanks.size());
        if (!ok) break;
      }
      ++w;
      ok = file.Write(p, MakeLine(m, e, lines[static_cast<size_t>(w - 1)]));
      p += kHelpLineBytes;
      if (w == n) break;
      continue;
    }
    if (!file.Read(p, line)) {
      ok = false;
      break;
    }
    const bool own = line.HelpMenu == m && line.HelpEntry == e;
    const bool free = line.HelpMenu == 0 && line.HelpEntry == 0;
    if (own || free) {
      if (w == n) {
        if (own) ok = file.Write(p, free_line);
      } else {
        ++w;
        const std::string& text = lines[static_cast<size_t>(w - 1)];
        // A record whose pair is not whole in the file only reads as this entry's because its
        // missing bytes read as blanks: it is written whole, or the gap would read back as zeros.
        const bool pair_whole = p + static_cast<int64_t>(kHelpText) <= file.length;
        if (own && pair_whole) {
          ok = file.Write(p + static_cast<int64_t>(kHelpText),
                          reinterpret_cast<const uint8_t*>(text.data()), kHelpTextWidth);
        } else {
          ok = file.Write(p, MakeLine(m, e, text));
        }
      }
    }
    p += kHelpLineBytes;
  }
  file.Close();
  return file.Reported() && ok;
}

bool RenumberHelpLines(int m, const std::vector<int>& new_entry,
                       const std::vector<int>& freed_menus) {
  HelpFile file;
  if (!file.Open()) return file.Reported();
  bool ok = true;
  HelpLine line;
  const HelpLine free_line = MakeLine(0, 0, "");
  for (int64_t p = 0; ok && p < file.length; p += kHelpLineBytes) {
    if (!file.Read(p, line)) {
      ok = false;
      break;
    }
    if (line.HelpMenu == 0 && line.HelpEntry == 0) continue;
    if (std::find(freed_menus.begin(), freed_menus.end(), line.HelpMenu) != freed_menus.end()) {
      ok = file.Write(p, free_line);
      continue;
    }
    if (line.HelpMenu != m || line.HelpEntry < 1 ||
        static_cast<size_t>(line.HelpEntry) >= new_entry.size()) {
      continue;
    }
    const int moved = new_entry[static_cast<size_t>(line.HelpEntry)];
    if (moved == line.HelpEntry) continue;
    if (moved < 1 || moved > kLargestNumber) {
      ok = file.Write(p, free_line);
    } else {
      uint8_t key[4]{};
      PutInt16(key + kHelpMenu, static_cast<int16_t>(m));
      PutInt16(key + kHelpEntry, static_cast<int16_t>(moved));
      ok = file.Write(p, key, sizeof key);
    }
  }
  file.Close();
  return file.Reported() && ok;
}

}  // namespace launchr
