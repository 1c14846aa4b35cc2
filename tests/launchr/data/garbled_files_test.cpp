// The data files hold whatever other workstations, crashes or editors left in them: every length
// and every byte must be read without harm, and a write must leave what it wrote readable.
#include <random>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/launchr_fixture.h"

namespace launchr_test {
namespace {

// Supplies the garbage for the tests. GoogleTest builds a new fixture object for each test, so the
// generator starts from the same seed whichever tests ran before.
class GarbledFilesTest : public LaunchrTest {
 protected:
  std::string RandomBytes(size_t n) {
    // The distribution is over int because the standard does not allow character types here.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random_));
    return bytes;
  }
  std::mt19937 random_{20261220};
};

// Most lengths lie just below, at and just above a record size: 82 for help, 104 for settings,
// 18527 for a menu. 40000 runs past two whole menu records, which take 37054 bytes.
constexpr size_t kLengths[] = {1, 3, 4, 81, 82, 83, 103, 104, 105, 18526, 18527, 18528, 40000};

TEST_F(GarbledFilesTest, SettingsOfAnyLengthLoadAndSave) {
  for (size_t length : kLengths) {
    SCOPED_TRACE(length);
    const std::string bytes = RandomBytes(length);
    WriteBytes("LAUNCHR.CF0", bytes);
    ASSERT_TRUE(launchr::LoadSettings());
    const launchr::SettingsBytes loaded = launchr::EncodeSettingsRecord(launchr::Settings);
    // A file of 81 bytes keeps all 81 and the other 23 must load as blanks; a file of 40000 counts
    // only up to byte 104.
    const size_t kept = std::min<size_t>(length, 104);
    EXPECT_EQ(std::string(loaded.begin(), loaded.begin() + static_cast<ptrdiff_t>(kept)),
              bytes.substr(0, kept));
    EXPECT_EQ(std::string(loaded.begin() + static_cast<ptrdiff_t>(kept), loaded.end()),
              Blanks(104 - kept));
    ASSERT_TRUE(launchr::SaveSettings());
    EXPECT_EQ(ReadBytes("launchr.cf0").substr(0, 104), std::string(loaded.begin(), loaded.end()));
    // Whatever bytes were loaded, the idle time must stay within 0 to 5940 seconds.
    EXPECT_GE(launchr::IdleSeconds, 0);
    EXPECT_LE(launchr::IdleSeconds, 99 * 60);
  }
}

TEST_F(GarbledFilesTest, MenuFileOfAnyLengthReadsAndKeepsWhatIsWritten) {
  for (size_t length : kLengths) {
    SCOPED_TRACE(length);
    WriteBytes("LAUNCHR.CF1", RandomBytes(length));
    ASSERT_TRUE(launchr::OpenMenuFile());
    // Even the longest file ends inside record 3, so these reads also cover records cut short or
    // wholly past the end.
    for (int n = 1; n <= 4; ++n) {
      EXPECT_TRUE(launchr::ReadMenuRecord(n));
      EXPECT_EQ(launchr::ReadMenuTitle(n).size(), 40u);
    }
    launchr::MenuRecord record = launchr::NewMainMenuRecord();
    launchr::PutFixedText(record.Entries[7].Description, 40, "WRITTEN");
    ASSERT_TRUE(launchr::WriteMenuRecord(2, record));
    ASSERT_TRUE(launchr::ReadMenuRecord(2));
    std::vector<uint8_t> want(launchr::kMenuRecordBytes), got(launchr::kMenuRecordBytes);
    launchr::EncodeMenuRecord(record, want.data());
    launchr::EncodeMenuRecord(launchr::CurrentMenuRecord, got.data());
    EXPECT_EQ(got, want);
    // Record 2 ends at byte 37054, so a shorter file must have grown.
    EXPECT_GE(ReadBytes("launchr.CF1").size(), 2u * 18527u);
    launchr::CloseMenuFile();
  }
}

TEST_F(GarbledFilesTest, HelpFileOfAnyLengthGivesBackWhatWasWritten) {
  for (size_t length : kLengths) {
    SCOPED_TRACE(length);
    // Some records of the garbage belong to (1, 1), some are free.
    std::string bytes = RandomBytes(length);
    // Marks the records at 0, 246, 492 and so on; the next line frees those at 82, 328 and so on,
    // and every third one stays random.
    for (size_t p = 0; p + 4 <= length; p += 82 * 3) bytes.replace(p, 4, Int16(1) + Int16(1));
    for (size_t p = 82; p + 4 <= length; p += 82 * 3) bytes.replace(p, 4, Int16(0) + Int16(0));
    WriteBytes("LAUNCHR.CF2", bytes);
    EXPECT_LE(launchr::ReadHelpLines(1, 1, 21).size(), 21u);
    ASSERT_TRUE(launchr::WriteHelpLines(1, 1, {"ONE", "", "THREE"}));
    // The limit of 100 is far above three, so an old line still held by the pair would show up
    // here. Each line returns padded to 78 characters, the empty one included.
    EXPECT_EQ(launchr::ReadHelpLines(1, 1, 100),
              (std::vector<std::string>{"ONE" + Blanks(75), Blanks(78), "THREE" + Blanks(73)}));
    EXPECT_GE(ReadBytes("launchr.CF2").size(), length);
  }
}

}  // namespace
}  // namespace launchr_test
