/*
 * Checks the settings file LAUNCHR.CF0, a single record of 104 bytes, in both directions between
 * the file and the shared Settings. LoadSettings creates a missing or empty file with the default
 * record, ReloadSettings only reads, and SaveSettings writes the record and recomputes IdleSeconds
 * from it. Tests put garbage or other known values in Settings before a call, so that what they
 * find afterwards must come from that call. The last tests turn the text fields into usable
 * values: seconds for the saver, an hour and minute for the alarm, and a password without its
 * padding.
 */
#include "launchr/data/settings_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/launchr_fixture.h"

namespace launchr_test {
namespace {

using launchr::Settings;
using launchr::SettingsRecord;

// The 104 bytes a new settings file holds.
std::string DefaultBytes() {
  // The parts add up to the full record: 50 for the name, 32 for the passwords, 11 for saver,
  // alarm and flags, 10 for five 16-bit colours and 1 for the key bar flag make 104.
  std::string bytes = "TARNWELL COMPUTER SERVICES" + std::string(24, ' ');  // company name
  bytes += std::string(32, ' ');                                            // four passwords
  bytes += std::string(2 + 3 + 4 + 2, ' ');  // saver, three flags, alarm time, two flags
  // Each colour is a 16-bit number with its low byte first; all five are below 256, so the high
  // byte is zero.
  for (int colour : {0, 7, 11, 11, 5}) bytes += std::string{static_cast<char>(colour), '\0'};
  bytes += 'X';
  return bytes;
}

// A record that no load leaves behind.
SettingsRecord GarbageRecord() {
  const std::string bytes(104, '?');
  return launchr::DecodeSettingsRecord(reinterpret_cast<const uint8_t*>(bytes.data()), 104);
}

// The fields have no terminator and are copied by fixed length, so saver must supply two
// characters and alarm four; shorter texts have to be padded by the caller.
SettingsRecord WithText(const char* saver, const char* alarm, char am) {
  SettingsRecord record = launchr::BlankSettingsRecord();
  std::memcpy(record.SaverMinutes, saver, 2);
  std::memcpy(record.AlarmTime, alarm, 4);
  record.AlarmAm = am;
  return record;
}

using SettingsFileTest = LaunchrTest;

TEST_F(SettingsFileTest, DefaultRecordEncodesByteForByte) {
  ASSERT_EQ(DefaultBytes().size(), 104u);
  const launchr::SettingsBytes bytes =
      launchr::EncodeSettingsRecord(launchr::DefaultSettingsRecord());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), DefaultBytes());
}

TEST_F(SettingsFileTest, LoadCreatesMissingOrEmptyFileWithDefaultRecord) {
  for (bool empty_file : {false, true}) {
    SCOPED_TRACE(empty_file ? "empty file" : "no file");
    if (empty_file) WriteBytes("launchr.cf0", "");
    Settings = GarbageRecord();
    EXPECT_TRUE(launchr::LoadSettings());
    EXPECT_EQ(ReadBytes("launchr.cf0"), DefaultBytes());
    const launchr::SettingsBytes in_memory = launchr::EncodeSettingsRecord(Settings);
    EXPECT_EQ(std::string(in_memory.begin(), in_memory.end()), DefaultBytes());
    // The file made in the first round is removed, so neither round leaves anything for the next.
    std::filesystem::remove(HostFile("launchr.cf0"));
  }
}

TEST_F(SettingsFileTest, LoadReadsEveryFieldAtItsOffset) {
  // Dots fill the bytes not set below. They show up in a comparison, where blanks would pass for
  // padding.
  std::string bytes(104, '.');
  std::memcpy(bytes.data() + 0, "ACME", 4);
  // These 43 bytes cover offsets 50 to 92: four passwords of 8, the saver at 82, three flags, the
  // alarm time at 87 and two more flags.
  std::memcpy(bytes.data() + 50, "RUNPW   EXITPW  SHELLPW MAINTPW 5 X X0130 X", 43);
  // The values are chosen to catch faulty decoding: -2 needs the sign kept, and 0x1234 would read
  // 0x3412 with its bytes swapped.
  bytes.replace(93, 10, Int16(15) + Int16(-2) + Int16(0x1234) + Int16(8) + Int16(9));
  bytes[103] = ' ';
  WriteBytes("LAUNCHR.CF0", bytes);
  ASSERT_TRUE(launchr::LoadSettings());
  EXPECT_EQ(launchr::FixedText(Settings.CompanyName, 50), "ACME" + std::string(46, '.'));
  EXPECT_EQ(launchr::FixedText(Settings.RunPassword, 8), "RUNPW");
  EXPECT_EQ(launchr::FixedText(Settings.ExitPassword, 8), "EXITPW");
  EXPECT_EQ(launchr::FixedText(Settings.ShellPassword, 8), "SHELLPW");
  EXPECT_EQ(launchr::FixedText(Settings.MaintenancePassword, 8), "MAINTPW");
  EXPECT_EQ(std::string(Settings.SaverMinutes, 2), "5 ");
  EXPECT_EQ(Settings.PauseAfterRun, 'X');
  EXPECT_EQ(Settings.StayInDos, ' ');
  EXPECT_EQ(Settings.AlarmOn, 'X');
  EXPECT_EQ(std::string(Settings.AlarmTime, 4), "0130");
  EXPECT_EQ(Settings.AlarmAm, ' ');
  EXPECT_EQ(Settings.SpareFlag, 'X');
  EXPECT_EQ(Settings.TextColour, 15);
  EXPECT_EQ(Settings.TitleColour, -2);
  EXPECT_EQ(Settings.BackColour, 0x1234);
  EXPECT_EQ(Settings.KeyColour, 8);
  EXPECT_EQ(Settings.BarColour, 9);
  EXPECT_EQ(Settings.ShowKeyBar, ' ');
  // What was read encodes back to the same bytes.
  const launchr::SettingsBytes again = launchr::EncodeSettingsRecord(Settings);
  EXPECT_EQ(std::string(again.begin(), again.end()), bytes);
  // Loading never rewrites a file that has contents.
  EXPECT_EQ(ReadBytes("launchr.cf0"), bytes);
}

TEST_F(SettingsFileTest, ShortFileReadsMissingBytesAsBlanks) {
  WriteBytes("launchr.cf0", "SHORT CO");
  ASSERT_TRUE(launchr::LoadSettings());
  EXPECT_EQ(launchr::FixedText(Settings.CompanyName, 50), "SHORT CO");
  // Two missing bytes read as two blanks, 0x20 each, so a colour becomes 0x2020 and not 0.
  EXPECT_EQ(Settings.TextColour, 0x2020);
  EXPECT_EQ(Settings.BarColour, 0x2020);
  EXPECT_EQ(Settings.ShowKeyBar, ' ');
  EXPECT_EQ(ReadBytes("launchr.cf0"), "SHORT CO");  // left as it was

  // A longer file: only the first 104 bytes are the record.
  WriteBytes("launchr.cf0", DefaultBytes() + "TRAILING");
  ASSERT_TRUE(launchr::LoadSettings());
  EXPECT_EQ(Settings.ShowKeyBar, 'X');
}

TEST_F(SettingsFileTest, ReloadOfEmptyFileGivesBlankRecordAndWritesNothing) {
  WriteBytes("launchr.cf0", "");
  // Starting from the defaults makes the difference visible: here an empty file turns the record
  // blank, where LoadSettings would store and keep the defaults.
  Settings = launchr::DefaultSettingsRecord();
  launchr::ReloadSettings();
  const launchr::SettingsBytes bytes = launchr::EncodeSettingsRecord(Settings);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(104, ' '));
  EXPECT_EQ(Settings.TitleColour, 0x2020);
  EXPECT_EQ(ReadBytes("launchr.cf0"), "");

  WriteBytes("launchr.cf0", DefaultBytes());
  launchr::ReloadSettings();
  EXPECT_EQ(Settings.BackColour, 11);
}

TEST_F(SettingsFileTest, SaveWritesWholeRecordAndRecomputesIdleSeconds) {
  // The file is longer than a record, to show that saving replaces the first 104 bytes and leaves
  // the other 96 alone.
  WriteBytes("launchr.cf0", std::string(200, 'Z'));
  Settings = launchr::DefaultSettingsRecord();
  std::memcpy(Settings.SaverMinutes, " 5", 2);
  Settings.SpareFlag = 'X';
  launchr::IdleSeconds = 600;
  ASSERT_TRUE(launchr::SaveSettings());
  // Five minutes give 300 seconds, replacing the 600 set above, so a new saver time takes effect
  // with the save.
  EXPECT_EQ(launchr::IdleSeconds, 300);
  std::string expected = DefaultBytes();
  expected.replace(82, 2, " 5");
  expected[92] = 'X';
  EXPECT_EQ(ReadBytes("launchr.cf0"), expected + std::string(96, 'Z'));
  // SpareFlag and everything else come back unchanged.
  Settings = GarbageRecord();
  ASSERT_TRUE(launchr::LoadSettings());
  EXPECT_EQ(Settings.SpareFlag, 'X');
  EXPECT_EQ(launchr::SaverSeconds(Settings), 300);
}

TEST_F(SettingsFileTest, FileThatCannotBeOpenedLeavesARecordToWorkWith) {
  // A folder of that name exists but cannot be opened as a file, which makes all three calls fail.
  std::filesystem::create_directory(dir_ / "LAUNCHR.CF0");  // a folder in the file's place
  Settings = GarbageRecord();
  EXPECT_FALSE(launchr::LoadSettings());
  const launchr::SettingsBytes loaded = launchr::EncodeSettingsRecord(Settings);
  // A failed load still puts the defaults in memory, so the program has usable settings. A failed
  // reload, checked next, leaves the present record as it is.
  EXPECT_EQ(std::string(loaded.begin(), loaded.end()), DefaultBytes());

  std::memcpy(Settings.CompanyName, "KEPT", 4);
  EXPECT_FALSE(launchr::ReloadSettings());
  EXPECT_EQ(launchr::FixedText(Settings.CompanyName, 4), "KEPT");
  // The record that could not be saved is told, as any file not saved is.
  static std::vector<std::string> notices;
  notices.clear();
  launchr::HotKeyTable.ShowNotice = [](std::string_view text1, std::string_view) {
    notices.emplace_back(text1);
  };
  EXPECT_FALSE(launchr::SaveSettings());
  // The hook is shared by the whole program and is taken back here, so later tests do not report
  // into this list.
  launchr::HotKeyTable.ShowNotice = nullptr;
  EXPECT_EQ(notices, std::vector<std::string>{" Read-only - settings not saved "});
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "LAUNCHR.CF0"));
}

TEST_F(SettingsFileTest, SaverSecondsTakeTheLeadingNumber) {
  struct Case {
    const char* minutes;
    int seconds;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit: "7X" is
  // 7 * 60 = 420. Text that does not start with a number gives 0, and so does a negative one.
  for (const Case& c :
       {Case{"  ", 0}, Case{"0 ", 0}, Case{" 0", 0}, Case{"5 ", 300}, Case{" 5", 300},
        Case{"15", 900}, Case{"99", 5940}, Case{"7X", 420}, Case{"X7", 0}, Case{"-5", 0}}) {
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(launchr::SaverSeconds(WithText(c.minutes, "    ", ' ')), c.seconds);
  }
}

TEST_F(SettingsFileTest, AlarmMomentIn24HourTime) {
  struct Case {
    const char* time;
    char am;
    int hour;
    int minute;
  };
  // An 'X' marks the morning. Twelve is the special hour: 1200 becomes 0:00 with the mark and
  // stays 12:00 without it, while other hours gain 12 without the mark, so 0130 becomes 13:30. A
  // small 'x' does not count as the mark, so 1245 stays 12:45, and a blank before a one-digit hour
  // is accepted.
  for (const Case& c : {Case{.time = "1200", .am = 'X', .hour = 0, .minute = 0},
                        Case{.time = "1200", .am = ' ', .hour = 12, .minute = 0},
                        Case{.time = "0130", .am = ' ', .hour = 13, .minute = 30},
                        Case{.time = "0130", .am = 'X', .hour = 1, .minute = 30},
                        Case{.time = "1159", .am = 'X', .hour = 11, .minute = 59},
                        Case{.time = "1159", .am = ' ', .hour = 23, .minute = 59},
                        Case{.time = "1245", .am = 'x', .hour = 12, .minute = 45},
                        Case{.time = " 905", .am = 'X', .hour = 9, .minute = 5}}) {
    SCOPED_TRACE(std::string(c.time) + " am=" + c.am);
    const launchr::AlarmMoment moment = launchr::AlarmMomentOf(WithText("  ", c.time, c.am));
    EXPECT_EQ(moment.hour, c.hour);
    EXPECT_EQ(moment.minute, c.minute);
  }
}

TEST_F(SettingsFileTest, PasswordFieldComparesWithoutTrailingBlanks) {
  SettingsRecord record = launchr::BlankSettingsRecord();
  std::memcpy(record.MaintenancePassword, "AB      ", 8);
  // Only the trailing blanks go, so a short password compares equal to the text as typed, without
  // padding.
  EXPECT_EQ(launchr::FixedText(record.MaintenancePassword, 8), "AB");
}

}  // namespace
}  // namespace launchr_test
