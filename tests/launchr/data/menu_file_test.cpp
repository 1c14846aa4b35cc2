/*
 * Checks the menu file LAUNCHR.CF1 byte by byte: its creation, the encoding of records and
 * entries, and reads and writes of whole records, single entries, titles and heads. A record is
 * 18527 bytes, a 44-byte head (40 of title, two 16-bit parent numbers) followed by 101 entries of
 * 183 bytes, and record n starts at (n - 1) * 18527. The file must be opened with OpenMenuFile
 * before records can be read or written. Reads with one argument go to the shared
 * CurrentMenuRecord, while the two-argument form fills a record of the caller's own.
 */
#include "launchr/data/menu_file.h"

#include <cstring>

#include "launchr/base/fixed_text.h"
#include "launchr/launchr_fixture.h"

namespace launchr_test {
namespace {

using launchr::MenuEntry;
using launchr::MenuRecord;

// 183 bytes of an unused entry: blanks with SubMenu 0.
std::string BlankEntryBytes() {
  // SubMenu lies at offset 142, after 40 + 1 + 50 + 50 + 1 bytes, and is a binary number, so an
  // unused entry holds two zero bytes there and not blanks; 142 + 2 + 39 = 183.
  return std::string(142, ' ') + std::string(2, '\0') + std::string(39, ' ');
}

// The title must have at most 40 characters, as the padding count is unsigned. Both parent numbers
// are laid down low byte first, independently of the encoder under test.
std::string RecordBytes(const std::string& title, int parent_menu, int parent_entry) {
  std::string bytes = title + std::string(40 - title.size(), ' ');
  bytes += std::string{static_cast<char>(parent_menu & 0xFF), static_cast<char>(parent_menu >> 8)};
  bytes +=
      std::string{static_cast<char>(parent_entry & 0xFF), static_cast<char>(parent_entry >> 8)};
  for (int i = 0; i < 101; ++i) bytes += BlankEntryBytes();
  return bytes;
}

MenuEntry SampleEntry() {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, 40, "WORD PROCESSOR");
  entry.Drive = 'D';
  launchr::PutFixedText(entry.Directory, 50, "APPS\\WP");
  launchr::PutFixedText(entry.Command, 50, "WP.EXE /R");
  entry.Kind = launchr::kEntryProgram;
  // The two bytes differ, so a swapped byte order would show up in the encoded entry.
  entry.SubMenu = 0x0102;
  entry.HasHelp = launchr::kFlagSet;
  launchr::PutFixedText(entry.Password, 8, "SECRET");
  return entry;
}

using MenuFileTest = LaunchrTest;

TEST_F(MenuFileTest, NewFileHoldsExactlyTheMainMenuRecord) {
  ASSERT_TRUE(launchr::OpenMenuFile());
  EXPECT_TRUE(launchr::MenuFileIsOpen());
  const std::string bytes = ReadBytes("launchr.CF1");
  ASSERT_EQ(bytes.size(), 18527u);
  EXPECT_EQ(bytes, RecordBytes("MAIN MENU", 0, 0));
  // Opening also leaves the main menu in CurrentMenuRecord, without a separate read.
  EXPECT_EQ(launchr::FixedText(launchr::CurrentMenuRecord.Title, 40), "MAIN MENU");
  EXPECT_EQ(HostFile("launchr.CF1").filename(), "LAUNCHR.CF1");  // created under its DOS name

  // An existing file is used as it is, never recreated.
  launchr::CloseMenuFile();
  EXPECT_FALSE(launchr::MenuFileIsOpen());
  // The title differs from the default one, so a file created afresh would not compare equal.
  const std::string own = RecordBytes("OWN MENU", 0, 0);
  WriteBytes("LAUNCHR.CF1", own);
  ASSERT_TRUE(launchr::OpenMenuFile());
  EXPECT_EQ(ReadBytes("launchr.CF1"), own);
}

TEST_F(MenuFileTest, EntryFieldsEncodeAtTheirOffsets) {
  const launchr::MenuEntryBytes bytes = launchr::EncodeMenuEntry(SampleEntry());
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, 40), "WORD PROCESSOR" + Blanks(26));
  EXPECT_EQ(text.substr(40, 1), "D");
  EXPECT_EQ(text.substr(41, 50), "APPS\\WP" + Blanks(43));
  EXPECT_EQ(text.substr(91, 50), "WP.EXE /R" + Blanks(41));
  EXPECT_EQ(text.substr(141, 1), "P");
  EXPECT_EQ(text.substr(142, 2), Int16(0x0102));
  EXPECT_EQ(text.substr(144, 1), "X");
  EXPECT_EQ(text.substr(145, 8), "SECRET  ");
  EXPECT_EQ(text.substr(153, 30), Blanks(30));
  const MenuEntry back = launchr::DecodeMenuEntry(bytes.data(), bytes.size());
  // Comparing the encoded bytes covers the fields of the decoded entry in one step, padding
  // included.
  EXPECT_EQ(launchr::EncodeMenuEntry(back), bytes);
}

TEST_F(MenuFileTest, RecordsRoundTripAtTheirOffsets) {
  ASSERT_TRUE(launchr::OpenMenuFile());
  MenuRecord record = launchr::BlankMenuRecord();
  launchr::PutFixedText(record.Title, 40, "TOOLS");
  record.ParentMenu = 1;
  record.ParentEntry = 3;
  // EntryOf counts from 1, so 1 and 101 are the two ends of the record. A wrong entry size or base
  // would misplace the last entry, expected at 44 + 100 * 183 within the record.
  launchr::EntryOf(record, 1) = SampleEntry();
  launchr::EntryOf(record, 101) = SampleEntry();
  ASSERT_TRUE(launchr::WriteMenuRecord(2, record));

  const std::string bytes = ReadBytes("launchr.CF1");
  ASSERT_EQ(bytes.size(), 2u * 18527u);
  const launchr::MenuEntryBytes entry = launchr::EncodeMenuEntry(SampleEntry());
  EXPECT_EQ(bytes.substr(18527, 44), "TOOLS" + Blanks(35) + Int16(1) + Int16(3));
  EXPECT_EQ(bytes.substr(18527 + 44, 183), std::string(entry.begin(), entry.end()));
  EXPECT_EQ(bytes.substr(18527 + 44 + 183, 183), BlankEntryBytes());
  EXPECT_EQ(bytes.substr(18527 + 44 + 100 * 183, 183), std::string(entry.begin(), entry.end()));

  // Memory is blanked first, so the values checked below can only have come from the file.
  launchr::CurrentMenuRecord = launchr::BlankMenuRecord();
  ASSERT_TRUE(launchr::ReadMenuRecord(2));
  EXPECT_EQ(launchr::FixedText(launchr::CurrentMenuRecord.Title, 40), "TOOLS");
  EXPECT_EQ(launchr::CurrentMenuRecord.ParentEntry, 3);
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(launchr::CurrentMenuRecord, 101).Command, 50),
            "WP.EXE /R");
}

TEST_F(MenuFileTest, RecordAtOrPastTheEndReadsBlankWithParentsZero) {
  ASSERT_TRUE(launchr::OpenMenuFile());
  for (int n : {2, 3, 900, 32767}) {
    SCOPED_TRACE(n);
    // Filling the record with 'Q' beforehand reveals any field that the read leaves as it was.
    const std::string garbage(launchr::kMenuRecordBytes, 'Q');
    launchr::CurrentMenuRecord =
        launchr::DecodeMenuRecord(reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size());
    // Reading past the end succeeds with a blank record; only MenuRecordInFile tells such a record
    // from one that is stored.
    EXPECT_TRUE(launchr::ReadMenuRecord(n));
    EXPECT_FALSE(launchr::MenuRecordInFile(n));
    std::vector<uint8_t> bytes(launchr::kMenuRecordBytes);
    launchr::EncodeMenuRecord(launchr::CurrentMenuRecord, bytes.data());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), RecordBytes("", 0, 0));
  }
  EXPECT_TRUE(launchr::MenuRecordInFile(1));
  // Record numbers below 1 are no record at all.
  EXPECT_FALSE(launchr::ReadMenuRecord(0));
  EXPECT_EQ(launchr::CurrentMenuRecord.ParentMenu, 0);
  EXPECT_FALSE(launchr::WriteMenuRecord(-1));
  // Neither the reads past the end nor the refused write made the file longer.
  EXPECT_EQ(ReadBytes("launchr.CF1").size(), 18527u);
}

TEST_F(MenuFileTest, PartialLastRecordIsReadAsFarAsItGoes) {
  // Record 1 whole, then record 2 cut in the middle of its second entry's Description.
  std::string record2 = RecordBytes("CUT SHORT", 1, 7);
  launchr::MenuEntryBytes sample = launchr::EncodeMenuEntry(SampleEntry());
  record2.replace(44, 183, std::string(sample.begin(), sample.end()));
  record2.replace(44 + 183, 10, "SECOND ENT");
  // The cut falls at byte 44 + 183 + 10 = 237 of record 2, so entry 1 is whole and entry 2 has
  // only the first ten characters of its Description.
  WriteBytes("LAUNCHR.CF1", RecordBytes("MAIN MENU", 0, 0) + record2.substr(0, 44 + 183 + 10));
  ASSERT_TRUE(launchr::OpenMenuFile());
  EXPECT_TRUE(launchr::MenuRecordInFile(2));
  MenuRecord record;
  ASSERT_TRUE(launchr::ReadMenuRecord(2, record));
  EXPECT_EQ(launchr::FixedText(record.Title, 40), "CUT SHORT");
  EXPECT_EQ(record.ParentMenu, 1);
  EXPECT_EQ(record.ParentEntry, 7);
  EXPECT_EQ(record.Entries[0].Kind, 'P');
  EXPECT_EQ(launchr::FixedText(record.Entries[1].Description, 40), "SECOND ENT");
  EXPECT_EQ(record.Entries[1].Kind, ' ');
  // A missing SubMenu reads 0, not the 0x2020 that two blanks would give, so the lost part of a
  // cut record names no sub-menu.
  EXPECT_EQ(record.Entries[1].SubMenu, 0);
  EXPECT_EQ(record.Entries[100].SubMenu, 0);

  // Writing record 3 completes the cut record with blanks, so every record stays in its place.
  ASSERT_TRUE(launchr::WriteMenuRecord(3, launchr::NewMainMenuRecord()));
  const std::string bytes = ReadBytes("launchr.CF1");
  ASSERT_EQ(bytes.size(), 3u * 18527u);
  EXPECT_EQ(bytes.substr(18527 + 44 + 183 + 10, 100), Blanks(100));
  EXPECT_EQ(bytes.substr(2 * 18527, 9), "MAIN MENU");
}

TEST_F(MenuFileTest, SingleEntriesTitlesAndHeads) {
  ASSERT_TRUE(launchr::OpenMenuFile());
  const MenuEntry sample = SampleEntry();
  ASSERT_TRUE(launchr::WriteMenuEntry(1, 3, sample));
  const std::string bytes = ReadBytes("launchr.CF1");
  ASSERT_EQ(bytes.size(), 18527u);
  const launchr::MenuEntryBytes encoded = launchr::EncodeMenuEntry(sample);
  EXPECT_EQ(bytes.substr(44 + 2 * 183, 183), std::string(encoded.begin(), encoded.end()));
  MenuEntry entry;
  ASSERT_TRUE(launchr::ReadMenuEntry(1, 3, entry));
  EXPECT_EQ(launchr::EncodeMenuEntry(entry), encoded);
  // The variable still holds the sample from the read before, so a blank Kind shows that it was
  // overwritten.
  ASSERT_TRUE(launchr::ReadMenuEntry(1, 4, entry));
  EXPECT_EQ(entry.Kind, ' ');
  // Past the end of the file and outside 1 to 101.
  ASSERT_TRUE(launchr::ReadMenuEntry(5, 1, entry));
  EXPECT_EQ(launchr::EncodeMenuEntry(entry), launchr::EncodeMenuEntry(launchr::BlankMenuEntry()));
  EXPECT_FALSE(launchr::ReadMenuEntry(1, 102, entry));
  EXPECT_FALSE(launchr::WriteMenuEntry(1, 0, sample));

  // ReadMenuTitle returns the full 40 characters with trailing blanks, unlike FixedText, which
  // drops them.
  EXPECT_EQ(launchr::ReadMenuTitle(1), "MAIN MENU" + Blanks(31));
  EXPECT_EQ(launchr::ReadMenuTitle(2), Blanks(40));

  // The head rewrite touches the first 44 bytes only.
  ASSERT_TRUE(launchr::WriteMenuHead(1, "RENAMED", 4, 9));
  std::string after = ReadBytes("launchr.CF1");
  EXPECT_EQ(after.substr(0, 44), "RENAMED" + Blanks(33) + Int16(4) + Int16(9));
  EXPECT_EQ(after.substr(44), bytes.substr(44));
  // Freeing writes 44 blanks: the parent numbers then read 0x2020 and the entries stay.
  ASSERT_TRUE(launchr::WriteBlankMenuHead(1));
  after = ReadBytes("launchr.CF1");
  EXPECT_EQ(after.substr(0, 44), Blanks(44));
  EXPECT_EQ(after.substr(44), bytes.substr(44));
  ASSERT_TRUE(launchr::ReadMenuRecord(1));
  // Bytes present in the file are taken as they stand, so a blanked head gives 0x2020, whereas a
  // record past the end gives parents of 0.
  EXPECT_EQ(launchr::CurrentMenuRecord.ParentMenu, 0x2020);
  EXPECT_EQ(launchr::CurrentMenuRecord.ParentEntry, 0x2020);
  EXPECT_EQ(launchr::CurrentMenuRecord.Entries[2].Kind, 'P');
}

TEST_F(MenuFileTest, OffsetsAreComputedBeyondSixteenBits) {
  EXPECT_EQ(launchr::MenuRecordOffset(1), 0);
  EXPECT_EQ(launchr::MenuRecordOffset(2), 18527);
  // Record 3 already starts at 37054, more than a signed 16-bit number holds, and record 900
  // starts at 16655773.
  EXPECT_EQ(launchr::MenuRecordOffset(900), 899LL * 18527);
  EXPECT_EQ(launchr::MenuRecordOffset(32767), 32766LL * 18527);
  ASSERT_TRUE(launchr::OpenMenuFile());
  // Only the 44 bytes of the head are written, so the file ends inside record 5, at 4 * 18527 + 44
  // = 74152 bytes.
  ASSERT_TRUE(launchr::WriteMenuHead(5, "FIFTH", 1, 1));
  EXPECT_EQ(ReadBytes("launchr.CF1").size(), 4u * 18527u + 44u);
  EXPECT_EQ(launchr::ReadMenuTitle(5), "FIFTH" + Blanks(35));
  EXPECT_EQ(launchr::ReadMenuTitle(3), Blanks(40));  // the gap was filled with blanks
}

TEST_F(MenuFileTest, ClosedFileReadsBlankAndRefusesWrites) {
  // The record starts with a title, so the empty one after the failed read shows that a refused
  // read still blanks its target.
  MenuRecord record = launchr::NewMainMenuRecord();
  EXPECT_FALSE(launchr::ReadMenuRecord(1, record));
  EXPECT_EQ(launchr::FixedText(record.Title, 40), "");
  EXPECT_FALSE(launchr::WriteMenuRecord(1, record));
  EXPECT_FALSE(launchr::MenuRecordInFile(1));
  // The refused calls must not create the file as a side effect.
  EXPECT_FALSE(Exists("launchr.CF1"));
}

}  // namespace
}  // namespace launchr_test
