#include "launchr/data/menu_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/save_file.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace launchr {

// Layout of the menu file: record n (n >= 1) at byte (n - 1) * 18527, no header.
//   MenuRecord, 18527 bytes:
//     offset  width  field
//          0     40  Title        text
//         40      2  ParentMenu   int16
//         42      2  ParentEntry  int16
//         44  18483  Entries      101 x MenuEntry, entry i at 44 + 183 * (i - 1)
//   MenuEntry, 183 bytes:
//          0     40  Description  text
//         40      1  Drive        text
//         41     50  Directory    text
//         91     50  Command      text
//        141      1  Kind         code
//        142      2  SubMenu      int16
//        144      1  HasHelp      flag
//        145      8  Password     text
//        153     30  reserved     blanks
namespace {

// Each offset is the previous one plus that field's width, for example 145 + 8 = 153 for
// kReserved, and 153 + 30 gives the 183 bytes of an entry. Changing one makes existing files
// unreadable.
constexpr size_t kDescription = 0;
constexpr size_t kDrive = 40;
constexpr size_t kDirectory = 41;
constexpr size_t kCommand = 91;
constexpr size_t kKind = 141;
constexpr size_t kSubMenu = 142;
constexpr size_t kHasHelp = 144;
constexpr size_t kPassword = 145;
constexpr size_t kReserved = 153;

constexpr size_t kTitle = 0;
constexpr size_t kParentMenu = 40;
constexpr size_t kParentEntry = 42;
constexpr size_t kEntries = 44;

int MenuFileHandle = -1;
int RecordLockDepth = 0;
std::string MenuFilePath;  // full DOS path the file was opened by
bool MaintenanceMarkHeld = false;
// Openings of the file and writes to it in this run.
uint32_t MenuFileChanges = 0;

// The records lie below 900 * 18527 bytes; locks start at 0 and end below the mark, and the mark
// is one byte far beyond anything a menu file holds.
constexpr int64_t kRecordLockLength = int64_t{1} << 30;
// The record lock covers bytes 0 to 2^30 - 1, so this is the first byte after it and the mark can
// be held while another workstation locks the records.
constexpr int64_t kMaintenanceMarkOffset = kRecordLockLength;

// The width comes from the array type, so the field's declared size must equal its width in the
// layout. No terminator is written or expected.
template <size_t N>
void PutText(uint8_t* bytes, size_t offset, const char (&field)[N]) {
  std::memcpy(bytes + offset, field, N);
}
template <size_t N>
void GetText(const uint8_t* bytes, size_t offset, char (&field)[N]) {
  std::memcpy(field, bytes + offset, N);
}

// Entry 3 of record 2 lies at 18527 + 44 + 2 * 183 = 18937.
int64_t MenuEntryOffset(int n, int i) {
  return MenuRecordOffset(n) + static_cast<int64_t>(kEntries) +
         static_cast<int64_t>(i - 1) * static_cast<int64_t>(kMenuEntryBytes);
}

// The length is asked from DOS each time and not remembered, because another workstation may have
// made the file longer.
bool FileLength(int64_t& length) {
  length = 0;
  return MenuFileHandle >= 0 && platform::DosFileLength(MenuFileHandle, length) == platform::kDosOk;
}

// Reads up to `count` bytes at `offset`; `actual` is what the file held there.
bool ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& actual) {
  actual = 0;
  int64_t length = 0;
  if (!FileLength(length)) return false;
  // Starting at or past the end is a success with no bytes, which lets callers treat a record that
  // was never written as blank.
  if (offset >= length) return true;
  const auto available = static_cast<size_t>(std::min<int64_t>(length - offset, count));
  int64_t position = 0;
  if (platform::DosSeek(MenuFileHandle, offset, platform::SeekOrigin::kStart, position) !=
          platform::kDosOk ||
      platform::DosRead(MenuFileHandle, buffer, available, actual) != platform::kDosOk) {
    // A failed read may have filled part of the buffer; a count of 0 makes the caller ignore it.
    actual = 0;
    return false;
  }
  return true;
}

// Commits the records written to the disk, so that a network drive that stores writes late
// reports now those it could not store, before other workstations read them.
int Commit() {
  return MenuFileHandle < 0 ? platform::kDosOk : platform::DosCommitFile(MenuFileHandle);
}

int LastMenuError =
    platform::kDosOk;  // the last write the file refused, kept for LastMenuWriteError

// Writes at `offset`; a gap between the end of the file and `offset` is filled with blanks, so
// that every byte of the file belongs to a readable record. A write that fails (a full disk) is
// reported once per run, and a file it made longer gets its old length back, so that no record is
// left cut short.
bool WriteAt(int64_t offset, const uint8_t* data, size_t count) {
  ++MenuFileChanges;
  int64_t length = 0;
  int error = MenuFileHandle < 0 ? platform::kDosInvalidHandle
                                 : platform::DosFileLength(MenuFileHandle, length);
  int64_t position = 0;
  size_t actual = 0;
  const auto write = [&](int64_t at, const uint8_t* bytes, size_t n) {
    if (error == platform::kDosOk) {
      error = platform::DosSeek(MenuFileHandle, at, platform::SeekOrigin::kStart, position);
    }
    if (error == platform::kDosOk) error = platform::DosWrite(MenuFileHandle, bytes, n, actual);
    if (error == platform::kDosOk && actual != n) error = platform::kDosWriteFault;
  };
  if (error == platform::kDosOk && offset > length) {
    const std::vector<uint8_t> blanks(static_cast<size_t>(offset - length), ' ');
    write(length, blanks.data(), blanks.size());
  }
  write(offset, data, count);
  if (error != platform::kDosOk && MenuFileHandle >= 0) {
    int64_t now = 0;
    if (platform::DosFileLength(MenuFileHandle, now) == platform::kDosOk && now > length) {
      // Best effort: the write's own error is what is reported.
      static_cast<void>(platform::DosSetFileLength(MenuFileHandle, length));
    }
  }
  // Outside a record lock the write is committed at once, inside one as the lock is released.
  if (error == platform::kDosOk && RecordLockDepth == 0) error = Commit();
  ReportSaveFailure(SavedFile::kMenu, error);
  if (error != platform::kDosOk) LastMenuError = error;
  return error == platform::kDosOk;
}

// There is no upper limit here; a number beyond the end reads as blank and, when written, extends
// the file.
bool ValidRecordNumber(int n) {
  return n >= 1 && MenuFileHandle >= 0;
}
bool ValidEntryNumber(int i) {
  return i >= 1 && i <= kMenuEntryCount;
}

}  // namespace

// The record that the one-argument ReadMenuRecord and WriteMenuRecord work on. OpenMenuFile also
// overwrites it when it starts an empty file.
MenuRecord CurrentMenuRecord{BlankMenuRecord()};

// A number out of range gives the nearest entry instead of failing: 0 gives the first, 500 the
// last. Callers that must reject such numbers have to check them themselves.
MenuEntry& EntryOf(MenuRecord& record, int i) {
  return record.Entries[std::clamp(i, 1, kMenuEntryCount) - 1];
}

const MenuEntry& EntryOf(const MenuRecord& record, int i) {
  return record.Entries[std::clamp(i, 1, kMenuEntryCount) - 1];
}

MenuEntry BlankMenuEntry() {
  MenuEntry entry;
  const MenuEntryBytes blanks = [] {
    MenuEntryBytes bytes;
    bytes.fill(' ');
    PutInt16(bytes.data() + kSubMenu, 0);
    return bytes;
  }();
  GetText(blanks.data(), kDescription, entry.Description);
  entry.Drive = ' ';
  GetText(blanks.data(), kDirectory, entry.Directory);
  GetText(blanks.data(), kCommand, entry.Command);
  entry.Kind = kEntryUnused;
  entry.SubMenu = 0;
  entry.HasHelp = kFlagClear;
  GetText(blanks.data(), kPassword, entry.Password);
  GetText(blanks.data(), kReserved, entry.Reserved);
  return entry;
}

MenuRecord BlankMenuRecord() {
  MenuRecord record;
  std::memset(record.Title, ' ', sizeof record.Title);
  record.ParentMenu = 0;
  record.ParentEntry = 0;
  const MenuEntry blank = BlankMenuEntry();
  for (MenuEntry& entry : record.Entries) entry = blank;
  return record;
}

// Both parent numbers stay 0, as BlankMenuRecord sets them.
MenuRecord NewMainMenuRecord() {
  MenuRecord record = BlankMenuRecord();
  PutFixedText(record.Title, sizeof record.Title, "MAIN MENU");
  return record;
}

// Reserved bytes are written back as they were read, so rewriting an entry does not change them.
MenuEntryBytes EncodeMenuEntry(const MenuEntry& entry) {
  MenuEntryBytes bytes{};
  PutText(bytes.data(), kDescription, entry.Description);
  bytes[kDrive] = static_cast<uint8_t>(entry.Drive);
  PutText(bytes.data(), kDirectory, entry.Directory);
  PutText(bytes.data(), kCommand, entry.Command);
  bytes[kKind] = static_cast<uint8_t>(entry.Kind);
  PutInt16(bytes.data() + kSubMenu, entry.SubMenu);
  bytes[kHasHelp] = static_cast<uint8_t>(entry.HasHelp);
  PutText(bytes.data(), kPassword, entry.Password);
  PutText(bytes.data(), kReserved, entry.Reserved);
  return bytes;
}

// Starts from an encoded blank entry and lays the given bytes over it, so a short entry keeps
// blanks in its missing text and 0 in a missing SubMenu. Null data or length 0 gives a blank
// entry.
MenuEntry DecodeMenuEntry(const uint8_t* data, size_t length) {
  MenuEntryBytes bytes = EncodeMenuEntry(BlankMenuEntry());
  if (data != nullptr && length > 0)
    std::memcpy(bytes.data(), data, std::min(length, bytes.size()));
  MenuEntry entry;
  GetText(bytes.data(), kDescription, entry.Description);
  entry.Drive = static_cast<char>(bytes[kDrive]);
  GetText(bytes.data(), kDirectory, entry.Directory);
  GetText(bytes.data(), kCommand, entry.Command);
  entry.Kind = static_cast<char>(bytes[kKind]);
  entry.SubMenu = GetInt16(bytes.data() + kSubMenu);
  entry.HasHelp = static_cast<char>(bytes[kHasHelp]);
  GetText(bytes.data(), kPassword, entry.Password);
  GetText(bytes.data(), kReserved, entry.Reserved);
  return entry;
}

// The caller's buffer must hold kMenuRecordBytes; nothing here checks it.
void EncodeMenuRecord(const MenuRecord& record, uint8_t* bytes) {
  PutText(bytes, kTitle, record.Title);
  PutInt16(bytes + kParentMenu, record.ParentMenu);
  PutInt16(bytes + kParentEntry, record.ParentEntry);
  for (int i = 0; i < kMenuEntryCount; ++i) {
    const MenuEntryBytes entry = EncodeMenuEntry(record.Entries[i]);
    std::memcpy(bytes + kEntries + static_cast<size_t>(i) * kMenuEntryBytes, entry.data(),
                entry.size());
  }
}

MenuRecord DecodeMenuRecord(const uint8_t* data, size_t length) {
  std::vector<uint8_t> bytes(kMenuRecordBytes);
  // The blank record lies underneath for the same reason as in DecodeMenuEntry: a record cut off
  // after 44 bytes keeps its title and parents and gets blank entries.
  EncodeMenuRecord(BlankMenuRecord(), bytes.data());
  if (data != nullptr && length > 0)
    std::memcpy(bytes.data(), data, std::min(length, bytes.size()));
  MenuRecord record;
  GetText(bytes.data(), kTitle, record.Title);
  record.ParentMenu = GetInt16(bytes.data() + kParentMenu);
  record.ParentEntry = GetInt16(bytes.data() + kParentEntry);
  for (int i = 0; i < kMenuEntryCount; ++i) {
    record.Entries[i] = DecodeMenuEntry(
        bytes.data() + kEntries + static_cast<size_t>(i) * kMenuEntryBytes, kMenuEntryBytes);
  }
  return record;
}

bool OpenMenuFile() {
  CloseMenuFile();
  ++MenuFileChanges;
  int handle = -1;
  if (platform::DosOpenOrCreate(kMenuFileName, handle) != platform::kDosOk) {
    if (platform::DosOpen(kMenuFileName, platform::OpenMode::kRead, handle) != platform::kDosOk) {
      return false;
    }
  }
  MenuFileHandle = handle;
  if (platform::FullDosPath(kMenuFileName, MenuFilePath) != platform::kDosOk) MenuFilePath.clear();
  int64_t length = 0;
  if (!FileLength(length)) return false;
  if (length == 0) {
    CurrentMenuRecord = NewMainMenuRecord();
    return WriteMenuRecord(1);
  }
  return true;
}

void CloseMenuFile() {
  // Every write was committed, and a failure reported, when it was made.
  if (MenuFileHandle >= 0) static_cast<void>(platform::DosClose(MenuFileHandle));
  MenuFileHandle = -1;
  RecordLockDepth = 0;  // closing the handle released every lock
  MaintenanceMarkHeld = false;
}

bool ReadMenuFileBytes(std::string& bytes) {
  bytes.clear();
  int64_t length = 0;
  if (!FileLength(length)) return false;
  bytes.resize(static_cast<size_t>(length));
  size_t actual = 0;
  const bool ok = ReadAt(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), actual);
  bytes.resize(actual);
  return ok && actual == static_cast<size_t>(length);
}

bool ReopenMenuFileIfReplaced() {
  struct stat open_file {};
  const int fd = platform::DosHostDescriptor(MenuFileHandle);
  if (fd < 0 || MenuFilePath.empty() || fstat(fd, &open_file) != 0 || open_file.st_nlink > 0)
    return false;
  const std::string path = MenuFilePath;
  const bool mark = MaintenanceMarkHeld;
  int handle = -1;
  if (platform::DosOpen(path, platform::OpenMode::kReadWrite, handle) != platform::kDosOk &&
      platform::DosOpen(path, platform::OpenMode::kRead, handle) != platform::kDosOk) {
    return false;  // nothing took its place: the open file is kept
  }
  // A record lock taken on the replaced file goes with it.
  CloseMenuFile();
  MenuFileHandle = handle;
  MenuFilePath = path;
  ++MenuFileChanges;
  if (mark) HoldMaintenanceMark();
  return true;
}

uint32_t MenuFileChangeCount() {
  return MenuFileChanges;
}

int64_t MenuFileLength() {
  int64_t length = 0;
  return FileLength(length) ? length : 0;
}

uint32_t MenuFileTime() {
  uint16_t date = 0;
  uint16_t time = 0;
  if (MenuFileHandle < 0 ||
      platform::DosGetFileTime(MenuFileHandle, date, time) != platform::kDosOk)
    return 0;
  return (uint32_t{date} << 16) | time;
}

int LastMenuWriteError() {
  return LastMenuError;
}

bool MenuFileIsOpen() {
  return MenuFileHandle >= 0;
}

int64_t MenuRecordOffset(int n) {
  return static_cast<int64_t>(n - 1) * static_cast<int64_t>(kMenuRecordBytes);
}

// The first byte decides: a record that is only partly in the file counts as present.
bool MenuRecordInFile(int n) {
  int64_t length = 0;
  return ValidRecordNumber(n) && FileLength(length) && MenuRecordOffset(n) < length;
}

// The record is replaced in every case. An invalid number or a failed read gives a blank record
// and false; a record past the end gives a blank record and true, so use MenuRecordInFile to tell
// whether it exists.
bool ReadMenuRecord(int n, MenuRecord& record) {
  std::vector<uint8_t> bytes(kMenuRecordBytes);
  size_t actual = 0;
  const bool ok =
      ValidRecordNumber(n) && ReadAt(MenuRecordOffset(n), bytes.data(), bytes.size(), actual);
  record = DecodeMenuRecord(bytes.data(), actual);
  return ok;
}

bool ReadMenuRecord(int n) {
  return ReadMenuRecord(n, CurrentMenuRecord);
}

bool WriteMenuRecord(int n, const MenuRecord& record) {
  if (!ValidRecordNumber(n)) return false;
  std::vector<uint8_t> bytes(kMenuRecordBytes);
  EncodeMenuRecord(record, bytes.data());
  return WriteAt(MenuRecordOffset(n), bytes.data(), bytes.size());
}

// Stores the shared CurrentMenuRecord under any number given; nothing ties it to the record it was
// read from.
bool WriteMenuRecord(int n) {
  return WriteMenuRecord(n, CurrentMenuRecord);
}

// Reads only the entry's 183 bytes, with the same results as ReadMenuRecord for invalid numbers
// and positions past the end.
bool ReadMenuEntry(int n, int i, MenuEntry& entry) {
  uint8_t bytes[kMenuEntryBytes]{};
  size_t actual = 0;
  const bool ok = ValidRecordNumber(n) && ValidEntryNumber(i) &&
                  ReadAt(MenuEntryOffset(n, i), bytes, sizeof bytes, actual);
  entry = DecodeMenuEntry(bytes, actual);
  return ok;
}

// Rewrites this entry alone, so changes other workstations made to the record's other entries are
// kept, which a whole WriteMenuRecord would overwrite.
bool WriteMenuEntry(int n, int i, const MenuEntry& entry) {
  if (!ValidRecordNumber(n) || !ValidEntryNumber(i)) return false;
  const MenuEntryBytes bytes = EncodeMenuEntry(entry);
  return WriteAt(MenuEntryOffset(n, i), bytes.data(), bytes.size());
}

std::string ReadMenuTitle(int n) {
  std::string title(kMenuTitleWidth, ' ');
  size_t actual = 0;
  if (ValidRecordNumber(n)) {
    ReadAt(MenuRecordOffset(n), reinterpret_cast<uint8_t*>(title.data()), title.size(), actual);
  }
  // Covers a title cut off by the end of the file as well as an invalid number or failed read,
  // where the count is 0. The result is always the full field width.
  if (actual < title.size())
    std::fill(title.begin() + static_cast<ptrdiff_t>(actual), title.end(), ' ');
  return title;
}

// Title and parent numbers go out in a single write, without the record having to be read first.
bool WriteMenuHead(int n, std::string_view title, int16_t parent_menu, int16_t parent_entry) {
  if (!ValidRecordNumber(n)) return false;
  MenuHeadBytes bytes{};
  PutFixedText(reinterpret_cast<char*>(bytes.data() + kTitle), kMenuTitleWidth, title);
  PutInt16(bytes.data() + kParentMenu, parent_menu);
  PutInt16(bytes.data() + kParentEntry, parent_entry);
  return WriteAt(MenuRecordOffset(n), bytes.data(), bytes.size());
}

bool WriteBlankMenuHead(int n) {
  if (!ValidRecordNumber(n)) return false;
  MenuHeadBytes bytes;
  // The parent numbers are blanked too, so they read back as 8224, not 0.
  bytes.fill(' ');
  return WriteAt(MenuRecordOffset(n), bytes.data(), bytes.size());
}

bool LockMenuRecords() {
  if (MenuFileHandle < 0) return false;
  if (RecordLockDepth == 0) {
    if (platform::DosLockRegion(MenuFileHandle, 0, kRecordLockLength,
                                platform::LockKind::kExclusive) != platform::kDosOk) {
      return false;
    }
    // Replaced before the lock was taken (or while this workstation waited for it): the new file's
    // lock instead.
    if (ReopenMenuFileIfReplaced() &&
        platform::DosLockRegion(MenuFileHandle, 0, kRecordLockLength,
                                platform::LockKind::kExclusive) != platform::kDosOk) {
      return false;
    }
  }
  ++RecordLockDepth;
  return true;
}

void UnlockMenuRecords() {
  if (MenuFileHandle < 0 || RecordLockDepth == 0) return;
  if (--RecordLockDepth == 0) {
    const int error = Commit();
    if (error != platform::kDosOk) LastMenuError = error;
    ReportSaveFailure(SavedFile::kMenu, error);
    // A lock the host will not release goes with the handle when the menu file is closed.
    static_cast<void>(platform::DosUnlockRegion(MenuFileHandle, 0, kRecordLockLength));
  }
}

bool HoldMaintenanceMark() {
  MaintenanceMarkHeld = MenuFileHandle >= 0 &&
                        platform::DosLockRegion(MenuFileHandle, kMaintenanceMarkOffset, 1,
                                                platform::LockKind::kShared) == platform::kDosOk;
  return MaintenanceMarkHeld;
}

void DropMaintenanceMark() {
  if (MenuFileHandle >= 0) {
    static_cast<void>(platform::DosUnlockRegion(MenuFileHandle, kMaintenanceMarkOffset, 1));
  }
  MaintenanceMarkHeld = false;
}

// Asks about an exclusive lock because a shared one would be compatible with the shared marks it
// is looking for. With no file open the answer is false.
bool MaintenanceMarkedElsewhere() {
  return MenuFileHandle >= 0 &&
         platform::DosRegionLockedByOther(MenuFileHandle, kMaintenanceMarkOffset, 1,
                                          platform::LockKind::kExclusive);
}

}  // namespace launchr
