// The settings file "launchr.cf0": one 104-byte SettingsRecord, kept in memory for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace launchr {

inline constexpr const char* kSettingsFileName = "launchr.cf0";
inline constexpr size_t kSettingsRecordBytes = 104;
using SettingsBytes = std::array<uint8_t, kSettingsRecordBytes>;

// Text fields are blank-padded and never terminated; flags are set by "X"; colours are 16-bit.
struct SettingsRecord {
  char CompanyName[50]{};
  char RunPassword[8]{};
  char ExitPassword[8]{};
  char ShellPassword[8]{};
  char MaintenancePassword[8]{};
  char SaverMinutes[2]{};
  char PauseAfterRun{0};
  char StayInDos{0};
  char AlarmOn{0};
  char AlarmTime[4]{};  // hhmm on a 12-hour clock
  char AlarmAm{0};
  char SpareFlag{0};
  int16_t TextColour{0};
  int16_t TitleColour{0};
  int16_t BackColour{0};
  int16_t KeyColour{0};
  int16_t BarColour{0};
  char ShowKeyBar{0};
};

// The record in memory for the whole run.
extern SettingsRecord Settings;

// The record a new settings file is given.
SettingsRecord DefaultSettingsRecord();
// 104 blanks (each colour then reads 0x2020).
SettingsRecord BlankSettingsRecord();

SettingsBytes EncodeSettingsRecord(const SettingsRecord& record);
// Reads `length` bytes; bytes missing at the end read as blanks.
SettingsRecord DecodeSettingsRecord(const uint8_t* bytes, size_t length);

// Start-up: creates the file with the default record when it is missing or empty, otherwise reads
// it. When the file cannot be opened at all the default record is used in memory. False when the
// file could not be read or written; a record not written is reported (ReportSaveFailure).
bool LoadSettings();
// On entry to the setup screens: as LoadSettings, but an empty file yields the blank record and
// nothing is written. When the file cannot be opened the record in memory is kept.
bool ReloadSettings();
// Writes the whole record at byte 0 and recomputes IdleSeconds. False when it could not be written,
// which is reported as at start-up.
bool SaveSettings();

// Numeric value of SaverMinutes (leading number, blanks ignored) times 60; 0 = never.
int SaverSeconds(const SettingsRecord& record);

// The alarm moment in 24-hour time, derived from AlarmTime and AlarmAm.
struct AlarmMoment {
  int hour{0};
  int minute{0};
};
AlarmMoment AlarmMomentOf(const SettingsRecord& record);

}  // namespace launchr
