#include "launchr/data/settings_file.h"

#include <cstring>
#include <string_view>

#include "launchr/base/fixed_text.h"
#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {

// Layout of the settings file (bytes 0 to 103, no header, nothing after):
//   offset width  field
//        0    50  CompanyName          text
//       50     8  RunPassword          text
//       58     8  ExitPassword         text
//       66     8  ShellPassword        text
//       74     8  MaintenancePassword  text
//       82     2  SaverMinutes         text, decimal digits
//       84     1  PauseAfterRun        flag
//       85     1  StayInDos            flag
//       86     1  AlarmOn              flag
//       87     4  AlarmTime            text hhmm
//       91     1  AlarmAm              flag
//       92     1  SpareFlag            flag
//       93     2  TextColour           int16
//       95     2  TitleColour          int16
//       97     2  BackColour           int16
//       99     2  KeyColour            int16
//      101     2  BarColour            int16
//      103     1  ShowKeyBar           flag
namespace {

constexpr size_t kCompanyName = 0;
constexpr size_t kRunPassword = 50;
constexpr size_t kExitPassword = 58;
constexpr size_t kShellPassword = 66;
constexpr size_t kMaintenancePassword = 74;
constexpr size_t kSaverMinutes = 82;
constexpr size_t kPauseAfterRun = 84;
constexpr size_t kStayInDos = 85;
constexpr size_t kAlarmOn = 86;
constexpr size_t kAlarmTime = 87;
constexpr size_t kAlarmAm = 91;
constexpr size_t kSpareFlag = 92;
constexpr size_t kTextColour = 93;
constexpr size_t kTitleColour = 95;
constexpr size_t kBackColour = 97;
constexpr size_t kKeyColour = 99;
constexpr size_t kBarColour = 101;
constexpr size_t kShowKeyBar = 103;

constexpr std::string_view kDefaultCompanyName = "TARNWELL COMPUTER SERVICES";

template <size_t N>
void PutText(SettingsBytes& bytes, size_t offset, const char (&field)[N]) {
  std::memcpy(bytes.data() + offset, field, N);
}
template <size_t N>
void GetText(const SettingsBytes& bytes, size_t offset, char (&field)[N]) {
  std::memcpy(field, bytes.data() + offset, N);
}

// Opens the file for reading and writing, creating it empty when missing; falls back to reading
// only (a write-protected file). -1 when it cannot be opened at all.
int OpenSettingsFile() {
  int handle = -1;
  if (platform::DosOpenOrCreate(kSettingsFileName, handle) == platform::kDosOk) return handle;
  if (platform::DosOpen(kSettingsFileName, platform::OpenMode::kRead, handle) == platform::kDosOk) {
    return handle;
  }
  return -1;
}

// Reads the record at byte 0; `length` is the file's length. Missing bytes read as blanks.
bool ReadRecord(int handle, int64_t length, SettingsRecord& record) {
  uint8_t bytes[kSettingsRecordBytes]{};
  size_t want = length < static_cast<int64_t>(kSettingsRecordBytes) ? static_cast<size_t>(length)
                                                                    : kSettingsRecordBytes;
  size_t actual = 0;
  int64_t position = 0;
  bool ok =
      platform::DosSeek(handle, 0, platform::SeekOrigin::kStart, position) == platform::kDosOk &&
      platform::DosRead(handle, bytes, want, actual) == platform::kDosOk;
  if (!ok) actual = 0;
  record = DecodeSettingsRecord(bytes, actual);
  return ok;
}

// Writes the record at byte 0; the DOS error. A failure is reported once per run, and a file the
// write made longer (a full disk) gets its old length back rather than keep a record in part.
int WriteRecord(int handle, const SettingsRecord& record) {
  const SettingsBytes bytes = EncodeSettingsRecord(record);
  size_t actual = 0;
  int64_t position = 0;
  int64_t length = 0;
  int error = platform::DosFileLength(handle, length);
  if (error == platform::kDosOk) {
    error = platform::DosSeek(handle, 0, platform::SeekOrigin::kStart, position);
  }
  if (error == platform::kDosOk) {
    error = platform::DosWrite(handle, bytes.data(), bytes.size(), actual);
  }
  if (error == platform::kDosOk && actual != bytes.size()) error = platform::kDosWriteFault;
  if (int64_t now = 0; error != platform::kDosOk &&
                       platform::DosFileLength(handle, now) == platform::kDosOk && now > length) {
    // Best effort: the write's own error is what is reported.
    static_cast<void>(platform::DosSetFileLength(handle, length));
  }
  ReportSaveFailure(SavedFile::kSettings, error);
  return error;
}

// Load and Reload differ only in what an empty (or new) file gives.
bool LoadOrReload(bool write_default) {
  const int handle = OpenSettingsFile();
  if (handle < 0) {
    // Start-up goes on with the default record; a reload keeps the record loaded at start-up.
    if (write_default) Settings = DefaultSettingsRecord();
    return false;
  }
  int64_t length = 0;
  bool ok = platform::DosFileLength(handle, length) == platform::kDosOk;
  bool written = false;
  if (ok && length == 0) {
    if (write_default) {
      Settings = DefaultSettingsRecord();
      ok = WriteRecord(handle, Settings) == platform::kDosOk;
      written = ok;
    } else {
      Settings = BlankSettingsRecord();
    }
  } else {
    if (!ok) length = 0;
    ok = ReadRecord(handle, length, Settings) && ok;
  }
  const int closed = platform::DosClose(handle);
  if (written) ReportSaveFailure(SavedFile::kSettings, closed);
  return ok && closed == platform::kDosOk;
}

}  // namespace

SettingsRecord Settings{DefaultSettingsRecord()};

SettingsRecord BlankSettingsRecord() {
  return DecodeSettingsRecord(nullptr, 0);
}

SettingsRecord DefaultSettingsRecord() {
  SettingsRecord record = BlankSettingsRecord();
  record.TextColour = 0;
  record.TitleColour = 7;
  record.BackColour = 11;
  record.BarColour = 5;
  record.KeyColour = 11;
  record.ShowKeyBar = kFlagSet;
  PutFixedText(record.CompanyName, sizeof record.CompanyName, kDefaultCompanyName);
  return record;
}

SettingsBytes EncodeSettingsRecord(const SettingsRecord& record) {
  SettingsBytes bytes{};
  PutText(bytes, kCompanyName, record.CompanyName);
  PutText(bytes, kRunPassword, record.RunPassword);
  PutText(bytes, kExitPassword, record.ExitPassword);
  PutText(bytes, kShellPassword, record.ShellPassword);
  PutText(bytes, kMaintenancePassword, record.MaintenancePassword);
  PutText(bytes, kSaverMinutes, record.SaverMinutes);
  bytes[kPauseAfterRun] = static_cast<uint8_t>(record.PauseAfterRun);
  bytes[kStayInDos] = static_cast<uint8_t>(record.StayInDos);
  bytes[kAlarmOn] = static_cast<uint8_t>(record.AlarmOn);
  PutText(bytes, kAlarmTime, record.AlarmTime);
  bytes[kAlarmAm] = static_cast<uint8_t>(record.AlarmAm);
  bytes[kSpareFlag] = static_cast<uint8_t>(record.SpareFlag);
  PutInt16(bytes.data() + kTextColour, record.TextColour);
  PutInt16(bytes.data() + kTitleColour, record.TitleColour);
  PutInt16(bytes.data() + kBackColour, record.BackColour);
  PutInt16(bytes.data() + kKeyColour, record.KeyColour);
  PutInt16(bytes.data() + kBarColour, record.BarColour);
  bytes[kShowKeyBar] = static_cast<uint8_t>(record.ShowKeyBar);
  return bytes;
}

SettingsRecord DecodeSettingsRecord(const uint8_t* data, size_t length) {
  SettingsBytes bytes;
  bytes.fill(' ');
  if (data != nullptr && length > 0) {
    std::memcpy(bytes.data(), data, length < bytes.size() ? length : bytes.size());
  }
  SettingsRecord record;
  GetText(bytes, kCompanyName, record.CompanyName);
  GetText(bytes, kRunPassword, record.RunPassword);
  GetText(bytes, kExitPassword, record.ExitPassword);
  GetText(bytes, kShellPassword, record.ShellPassword);
  GetText(bytes, kMaintenancePassword, record.MaintenancePassword);
  GetText(bytes, kSaverMinutes, record.SaverMinutes);
  record.PauseAfterRun = static_cast<char>(bytes[kPauseAfterRun]);
  record.StayInDos = static_cast<char>(bytes[kStayInDos]);
  record.AlarmOn = static_cast<char>(bytes[kAlarmOn]);
  GetText(bytes, kAlarmTime, record.AlarmTime);
  record.AlarmAm = static_cast<char>(bytes[kAlarmAm]);
  record.SpareFlag = static_cast<char>(bytes[kSpareFlag]);
  record.TextColour = GetInt16(bytes.data() + kTextColour);
  record.TitleColour = GetInt16(bytes.data() + kTitleColour);
  record.BackColour = GetInt16(bytes.data() + kBackColour);
  record.KeyColour = GetInt16(bytes.data() + kKeyColour);
  record.BarColour = GetInt16(bytes.data() + kBarColour);
  record.ShowKeyBar = static_cast<char>(bytes[kShowKeyBar]);
  return record;
}

bool LoadSettings() {
  return LoadOrReload(true);
}

bool ReloadSettings() {
  return LoadOrReload(false);
}

bool SaveSettings() {
  int handle = -1;
  int error = platform::DosOpenOrCreate(kSettingsFileName, handle);
  if (error == platform::kDosOk) {
    error = WriteRecord(handle, Settings);
    // A network drive reports a write it could not store only now.
    const int closed = platform::DosClose(handle);
    if (error == platform::kDosOk) {
      error = closed;
      ReportSaveFailure(SavedFile::kSettings, error);
    }
  } else {
    ReportSaveFailure(SavedFile::kSettings, error);
  }
  IdleSeconds = SaverSeconds(Settings);
  return error == platform::kDosOk;
}

int SaverSeconds(const SettingsRecord& record) {
  return LeadingNumber(std::string_view(record.SaverMinutes, sizeof record.SaverMinutes)) * 60;
}

AlarmMoment AlarmMomentOf(const SettingsRecord& record) {
  const std::string_view time(record.AlarmTime, sizeof record.AlarmTime);
  AlarmMoment moment;
  moment.hour = LeadingNumber(time.substr(0, 2));
  moment.minute = LeadingNumber(time.substr(2, 2));
  if (FlagSet(record.AlarmAm)) {
    if (moment.hour == 12) moment.hour = 0;
  } else {
    moment.hour += 12;
    if (moment.hour == 24) moment.hour = 12;
  }
  return moment;
}

}  // namespace launchr
