// The owner's setup screens over the installation's screen files, with keys typed into the private
// PC: setup options, document printing and colour setup, and the pure steps beneath them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/settings_file.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_keys.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/install_data.h"
#include "launchr/screens/colour_setup.h"
#include "launchr/screens/document_printing.h"
#include "launchr/screens/setup_screen.h"
#include "platform/core/pc.h"
#include "platform/testing/test_waits.h"

namespace launchr {
namespace {

// ---- the pure steps ----------------------------------------------------------------------------

TEST(AlarmTimeCheck, HoursOneToTwelveAndMinutesBelowSixtyOrBlank) {
  struct Case {
    const char* value;
    bool passes;
  };
  const Case cases[] = {
      {"0930", true}, {"1259", true},  {"", true},      {"    ", true},  {"0100", true},
      {"1200", true}, {"1300", false}, {"0000", false}, {"0960", false}, {"0059", false},
      {"9", true},     // a lone hour: nine o'clock, as the clock reads it
      {"930", false},  // hour 93: a one-digit hour needs its leading 0
      {"12", true},   {"1", true},     {"1A30", true},  {"AB30", false}, {"1260", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlarmTimePasses(c.value), c.passes) << "'" << c.value << "'";
}

TEST(SetupFields, EachFieldEditsItsRecordFieldAtItsWidth) {
  SettingsRecord record = DefaultSettingsRecord();
  EXPECT_EQ(SetupFieldText(record, 1), "TARNWELL COMPUTER SERVICES");
  EXPECT_EQ(SetupFieldText(record, 13), "X");
  EXPECT_EQ(SetupFieldText(record, 2), "");
  struct Case {
    int field;
    const char* typed;
    const char* stored;  // as the record holds it
  };
  const Case cases[] = {
      {.field = 1, .typed = "ACME LTD   ", .stored = "ACME LTD"},
      {.field = 2, .typed = "RUNRUNRUNRUN", .stored = "RUNRUNRU"},
      {.field = 3, .typed = "BYE", .stored = "BYE     "},
      {.field = 4, .typed = "SH", .stored = "SH      "},
      {.field = 5, .typed = "FIX", .stored = "FIX     "},
      {.field = 6, .typed = "5", .stored = "5 "},
      {.field = 7, .typed = "X", .stored = "X"},
      {.field = 8, .typed = "", .stored = " "},
      {.field = 9, .typed = "X", .stored = "X"},
      {.field = 10, .typed = "0930", .stored = "0930"},
      {.field = 11, .typed = "X", .stored = "X"},
      {.field = 12, .typed = "X", .stored = "X"},
      {.field = 13, .typed = "", .stored = " "},
  };
  for (const Case& c : cases) {
    StoreSetupField(record, c.field, c.typed);
    const std::string stored = SetupFieldText(record, c.field);
    EXPECT_EQ(stored, TrimTrailingBlanks(c.stored)) << "field " << c.field;
  }
  EXPECT_EQ(RawFixedText(record.CompanyName, 50), "ACME LTD" + std::string(42, ' '));
  EXPECT_EQ(RawFixedText(record.RunPassword, 8), "RUNRUNRU");
  EXPECT_EQ(RawFixedText(record.MaintenancePassword, 8), "FIX     ");
  EXPECT_EQ(SaverSeconds(record), 300);
  EXPECT_EQ(record.PauseAfterRun, launchr::kFlagSet);
  EXPECT_EQ(record.StayInDos, ' ');
  EXPECT_EQ(record.ShowKeyBar, ' ');
  // The colours are not the setup screen's.
  EXPECT_TRUE(MenuColoursOf(record) == MenuColoursOf(DefaultSettingsRecord()));
  StoreSetupField(record, 0, "X");
  StoreSetupField(record, 14, "X");
  EXPECT_EQ(SetupFieldText(record, 14), "");
}

std::vector<int> MarkedFields(const std::array<std::string, kColourMarks>& marks) {
  std::vector<int> fields;
  for (int i = 0; i < kColourMarks; ++i)
    if (marks[static_cast<size_t>(i)] == "X") fields.push_back(i + 1);
  return fields;
}

TEST(ColourMarks, OneMarkPerGroupFromTheStoredColours) {
  EXPECT_EQ(MarkedFields(MarksOfColours(MenuColoursOf(DefaultSettingsRecord()))),
            (std::vector<int>{1, 19, 24, 36, 52}));
  struct Case {
    int colour;
    int k;  // 0: no mark
  };
  const Case cases[] = {{0, 1},  {7, 2},  {5, 3},   {15, 4},  {8, 5},     {9, 6}, {10, 7},
                        {11, 8}, {12, 9}, {13, 10}, {14, 11}, {1, 0},     {2, 0}, {3, 0},
                        {4, 0},  {6, 0},  {16, 0},  {-1, 0},  {0x2020, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MarkOfColour(c.colour), c.k) << c.colour;
    MenuColours colours;
    colours.bar = static_cast<int16_t>(c.colour);
    const std::vector<int> marked = MarkedFields(MarksOfColours(colours));
    std::vector<int> expected{1, 12, 23, 45};  // colour 0 in the other groups
    if (c.k != 0) expected.insert(expected.begin() + 3, 33 + c.k);
    EXPECT_EQ(marked, expected) << "bar colour " << c.colour;
  }
}

TEST(ColourMarks, TheLastMarkOfAGroupWinsAndAGroupWithoutOneKeepsItsColour) {
  const MenuColours stored = MenuColoursOf(DefaultSettingsRecord());
  struct Case {
    std::vector<int> marked;
    MenuColours colours;  // text, key, title, bar, back
  };
  const Case cases[] = {
      {{1, 19, 24, 36, 52}, {0, 11, 7, 5, 11}},
      {{1, 19, 24, 36, 50, 52}, {0, 11, 7, 5, 11}},  // 52 comes after 50
      {{1, 19, 24, 36, 50}, {0, 11, 7, 5, 9}},
      {{1, 11, 19, 24, 36, 52}, {14, 11, 7, 5, 11}},
      {{}, stored},                              // nothing marked: nothing changes
      {{19, 24, 36, 52}, {0, 11, 7, 5, 11}},     // the text keeps its own colour, not the back's
      {{12, 13, 14, 15, 16}, {0, 8, 7, 5, 11}},  // a whole group marked: its last field
      {{34}, {0, 11, 7, 0, 11}},
  };
  for (const Case& c : cases) {
    std::array<std::string, kColourMarks> values{};
    for (int field : c.marked) values[static_cast<size_t>(field - 1)] = "X";
    const MenuColours read = ColoursOfMarks(values.data(), stored);
    EXPECT_EQ(read.text, c.colours.text);
    EXPECT_EQ(read.key, c.colours.key);
    EXPECT_EQ(read.title, c.colours.title);
    EXPECT_EQ(read.bar, c.colours.bar);
    EXPECT_EQ(read.back, c.colours.back);
  }
  // A group whose stored colour is not offered keeps it too.
  MenuColours odd = stored;
  odd.title = 3;
  std::array<std::string, kColourMarks> values = MarksOfColours(odd);
  EXPECT_EQ(ColoursOfMarks(values.data(), odd).title, 3);
}

TEST(ColourMarks, LeftAndRightGoAcrossTheGroupsAndWrap) {
  struct Case {
    int from;
    int left;
    int right;
  };
  const Case cases[] = {
      {.from = 50, .left = 6, .right = 39}, {.from = 3, .left = 14, .right = 47},
      {.from = 1, .left = 12, .right = 45}, {.from = 11, .left = 22, .right = 55},
      {.from = 45, .left = 1, .right = 34}, {.from = 55, .left = 11, .right = 44},
      {.from = 12, .left = 23, .right = 1}, {.from = 44, .left = 55, .right = 33}};
  for (const Case& c : cases) {
    EXPECT_EQ(FieldToTheLeft(c.from), c.left) << c.from;
    EXPECT_EQ(FieldToTheRight(c.from), c.right) << c.from;
  }
}

TEST(PrintChoiceOfMarks, TheLaterMarkOfAGroupWins) {
  struct Case {
    std::vector<std::string> values;  // fields 1 to 5
    const char* document;
    const char* port;
  };
  const Case cases[] = {
      {.values = {"X", "", "X", "", ""}, .document = "INVOICE.DOC", .port = "LPT1:"},
      {.values = {"X", "X", "X", "", "X"}, .document = "LAUNCHR.TXT", .port = "LPT3:"},
      {.values = {"", "X", "", "X", ""}, .document = "LAUNCHR.TXT", .port = "LPT2:"},
      {.values = {"X", "", "X", "X", ""}, .document = "INVOICE.DOC", .port = "LPT2:"},
      {.values = {"", "", "X", "", ""}, .document = "", .port = "LPT1:"},
      {.values = {"X", "", "", "", ""}, .document = "INVOICE.DOC", .port = ""},
      {.values = {" X ", "x", "", "", ""}, .document = "INVOICE.DOC", .port = ""},
  };
  for (const Case& c : cases) {
    const PrintChoice choice = ChoosePrinting(c.values.data());
    EXPECT_EQ(choice.document, c.document) << c.values[0] << c.values[1];
    EXPECT_EQ(choice.port, c.port) << c.values[2] << c.values[3] << c.values[4];
  }
}

// ---- the screens -------------------------------------------------------------------------------

class SetupScreensTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    for (const auto& entry :
         std::filesystem::directory_iterator(InstallDataFile(".").parent_path())) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (ext == ".scr" || ext == ".HLP" || ext == ".DOC" || ext == ".TXT")
        std::filesystem::copy_file(entry.path(), dir_ / name);
    }
    platform::TestSetClock(2026, 3, 14, 10, 0, 0);
    WriteSettings(DefaultSettingsRecord());
    Settings = DefaultSettingsRecord();
    FillScreen(3);
    PlotPoint(0, 0, 0);  // region copies always mark this pixel
    spool_ = (dir_ / "spool.out").string();
  }
  void WriteSettings(const SettingsRecord& record) {
    const SettingsBytes bytes = EncodeSettingsRecord(record);
    WriteFile("LAUNCHR.CF0", std::string(bytes.begin(), bytes.end()));
  }
  SettingsRecord StoredSettings() {
    const std::string bytes = ReadFile("LAUNCHR.CF0");
    return DecodeSettingsRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  static void SetPrinter(int port, const std::string& target) {
    std::strncpy(platform::Pc().printers.target[port], target.c_str(),
                 platform::kHostPathBytes - 1);
  }
  // Runs a screen on the keys; every key must be taken and the screen beneath come back.
  void Run(void (*screen)(), const std::vector<std::string>& keys) {
    const std::string before = ScreenBytes();
    {
      KeyFeeder feeder(keys);
      screen();
      EXPECT_TRUE(feeder.AllTaken());
    }
    EXPECT_EQ(ScreenLevel, 0);
    EXPECT_TRUE(ScreenBytes() == before) << "the screen beneath comes back";
  }

  std::string spool_;
};

// Tab, n times.
std::vector<std::string> Tabs(int n) {
  return std::vector<std::string>(static_cast<size_t>(n), kTabKey);
}

TEST_F(SetupScreensTest, SetupSavesWhatWasTypedAndTheSaverDelay) {
  SettingsRecord spare = DefaultSettingsRecord();
  spare.SpareFlag = launchr::kFlagSet;
  spare.BarColour = 12;
  WriteSettings(spare);
  // Company name, the saver delay (field 6), the alarm on (field 9) at 0715 (field 10) before
  // noon (field 11).
  Run(SetupScreen, Keys({{kCtrlEndKey},
                         Chars("acme ltd"),
                         Tabs(5),
                         Chars("5"),
                         Tabs(3),
                         Chars(" "),
                         {kTabKey},
                         Chars("0715"),
                         {kTabKey},
                         Chars(" "),
                         {kF10Key}}));
  const SettingsRecord stored = StoredSettings();
  EXPECT_EQ(FixedText(stored.CompanyName, 50), "ACME LTD");
  EXPECT_EQ(RawFixedText(stored.SaverMinutes, 2), "5 ");
  EXPECT_EQ(stored.AlarmOn, launchr::kFlagSet);
  EXPECT_EQ(RawFixedText(stored.AlarmTime, 4), "0715");
  EXPECT_EQ(stored.AlarmAm, launchr::kFlagSet);
  EXPECT_EQ(stored.SpareFlag, launchr::kFlagSet);  // untouched
  EXPECT_EQ(stored.BarColour, 12);                 // the colours stay as reloaded
  EXPECT_EQ(stored.ShowKeyBar, launchr::kFlagSet);
  EXPECT_EQ(FixedText(Settings.CompanyName, 50), "ACME LTD");
  EXPECT_EQ(IdleSeconds, 300);
}

TEST_F(SetupScreensTest, EscLeavesAtOnceUnlessSomethingChanged) {
  struct Case {
    std::vector<std::string> keys;
    const char* company;  // stored afterwards
  };
  const Case cases[] = {
      {{kEscKey}, "TARNWELL COMPUTER SERVICES"},
      {Keys({Tabs(3), {kShiftTabKey, kEscKey}}), "TARNWELL COMPUTER SERVICES"},
      // A change asks; "N" keeps the screen open with the change, which F10 then saves.
      {Keys({{kCtrlEndKey}, Chars("NEW"), {kEscKey}, Chars("N"), {kF10Key}}), "NEW"},
      {Keys({{kCtrlEndKey}, Chars("NEW"), {kEscKey}, Chars("Y")}), "TARNWELL COMPUTER SERVICES"},
      {Keys({{kCtrlEndKey}, Chars("NEW"), {kEscKey, kEscKey, kEscKey}, Chars("y")}),
       "TARNWELL COMPUTER SERVICES"},
  };
  for (const Case& c : cases) {
    WriteSettings(DefaultSettingsRecord());
    Run(SetupScreen, c.keys);
    EXPECT_EQ(FixedText(StoredSettings().CompanyName, 50), c.company);
  }
}

TEST_F(SetupScreensTest, AnAlarmTimeThatFailsKeepsTheFocusUntilItPasses) {
  // Each refusal shows a message that takes one key; the field keeps the focus, so the figures
  // typed next go into it again.
  Run(SetupScreen, Keys({Tabs(9),
                         Chars("1300"),
                         {kTabKey, kEnterKey},
                         {kCtrlEndKey},
                         Chars("0960"),
                         {kF10Key, kEnterKey},
                         {kCtrlEndKey},
                         Chars("1259"),
                         {kF10Key}}));
  EXPECT_EQ(RawFixedText(StoredSettings().AlarmTime, 4), "1259");
}

TEST_F(SetupScreensTest, PasswordsOpenOnlyToTheMaintenancePassword) {
  SettingsRecord record = DefaultSettingsRecord();
  std::memcpy(record.MaintenancePassword, "FIX     ", 8);
  WriteSettings(record);
  // Typing into a hidden password field changes nothing; after Ctrl+P and the password it does.
  Run(SetupScreen, Keys({Tabs(4), Chars("ABC"), {kF10Key}}));
  EXPECT_EQ(RawFixedText(StoredSettings().MaintenancePassword, 8), "FIX     ");
  Run(SetupScreen,
      Keys({Tabs(4), {kCtrlPKey}, Chars("WRONG"), {kEnterKey}, Chars("ABC"), {kF10Key}}));
  EXPECT_EQ(RawFixedText(StoredSettings().MaintenancePassword, 8), "FIX     ");
  Run(SetupScreen, Keys({Tabs(4),
                         {kCtrlPKey},
                         Chars("FIX"),
                         {kEnterKey},
                         {kCtrlEndKey},
                         Chars("new"),
                         {kF10Key}}));
  EXPECT_EQ(RawFixedText(StoredSettings().MaintenancePassword, 8), "NEW     ");
}

TEST_F(SetupScreensTest, SetupReloadsTheFileAndAnEmptyOneGivesBlanks) {
  SettingsRecord other = DefaultSettingsRecord();
  PutFixedText(other.CompanyName, 50, "SET ELSEWHERE");
  WriteSettings(other);
  Run(SetupScreen, {kEscKey});
  EXPECT_EQ(FixedText(Settings.CompanyName, 50), "SET ELSEWHERE");
  WriteFile("LAUNCHR.CF0", "");
  Run(SetupScreen, Keys({Chars("A"), {kF10Key}}));
  EXPECT_EQ(FixedText(StoredSettings().CompanyName, 50), "A");
  EXPECT_EQ(ReadFile("LAUNCHR.CF0").size(), kSettingsRecordBytes);
}

TEST_F(SetupScreensTest, PrintingFromSetupSendsTheDocumentWithCrLfAndComesBack) {
  SetPrinter(0, spool_);
  WriteFile("INVOICE.DOC", "first\r\nsecond\rthird\nfourth");
  // F9 on the company name, F10 prints; the name typed before is still there for F10 to save.
  Run(SetupScreen, Keys({{kCtrlEndKey}, Chars("KEPT"), {Ext(67), kF10Key, kF10Key}}));
  EXPECT_EQ(ReadFile("spool.out"), "first\r\nsecond\r\nthird\r\nfourth\r\n");
  EXPECT_EQ(FixedText(StoredSettings().CompanyName, 50), "KEPT");
}

TEST_F(SetupScreensTest, PrintingTakesTheMarkedDocumentAndPort) {
  SetPrinter(0, spool_);
  SetPrinter(2, (dir_ / "lpt3.out").string());
  WriteFile("INVOICE.DOC", "order form\r\n");
  WriteFile("LAUNCHR.TXT", "guide\r\n");
  // Space selects the radio button under the focus: field 2 (guide), then field 5 (LPT3).
  Run(DocumentPrinting, Keys({{kTabKey}, Chars(" "), Tabs(3), Chars(" "), {kF10Key}}));
  EXPECT_EQ(ReadFile("lpt3.out"), "guide\r\n");
  EXPECT_FALSE(FileExists("spool.out"));
  Run(DocumentPrinting, {kF10Key});
  EXPECT_EQ(ReadFile("spool.out"), "order form\r\n");
  Run(DocumentPrinting, {kEscKey});
  EXPECT_EQ(ReadFile("spool.out"), "order form\r\n");
}

TEST_F(SetupScreensTest, PrintDocumentSendsEveryLineAsItStandsWithCrLf) {
  SetPrinter(0, spool_);
  const std::string long_line(100, 'w');
  struct Case {
    std::string document;
    std::string printed;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\r\n\r\nb", "a\r\n\r\nb\r\n"},  // the empty line too, and the last one without its end
      {"a\rb\nc\r\n", "a\r\nb\r\nc\r\n"},
      {long_line + "\r\n", long_line + "\r\n"},  // the printer wraps it
      {"", ""},
      {"page\r\n\x1a junk", "page\r\n"},  // Ctrl+Z ends the text
  };
  for (const Case& c : cases) {
    std::filesystem::remove(spool_);
    WriteFile("INVOICE.DOC", c.document);
    EXPECT_EQ(PrintDocument("INVOICE.DOC", "LPT1:"), PrintResult::kPrinted);
    EXPECT_EQ(ReadFile("spool.out"), c.printed);
  }
}

TEST_F(SetupScreensTest, PrintDocumentFailures) {
  WriteFile("INVOICE.DOC", "a\r\n");
  std::filesystem::remove(dir_ / "LAUNCHR.TXT");
  std::filesystem::create_directory(dir_ / "LAUNCHR.TXT");
  SetPrinter(0, spool_);
  SetPrinter(1, "|/bin/false");
  SetPrinter(2, "|/no/such/spooler");
  struct Case {
    const char* document;
    const char* port;
    PrintResult result;
  };
  const Case cases[] = {
      {.document = "INVOICE.DOC", .port = "LPT1:", .result = PrintResult::kPrinted},
      // the command fails
      {.document = "INVOICE.DOC", .port = "LPT2:", .result = PrintResult::kPrinterError},
      // the command is not there
      {.document = "INVOICE.DOC", .port = "LPT3:", .result = PrintResult::kPrinterError},
      // no port marked
      {.document = "INVOICE.DOC", .port = "", .result = PrintResult::kPrinterError},
      {.document = "MISSING.DOC", .port = "LPT1:", .result = PrintResult::kNothing},
      // a directory is no document
      {.document = "LAUNCHR.TXT", .port = "LPT1:", .result = PrintResult::kNothing},
      {.document = "", .port = "LPT1:", .result = PrintResult::kNothing},  // no document marked
      {.document = "", .port = "", .result = PrintResult::kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintDocument(c.document, c.port), c.result) << c.document << " " << c.port;
  }
  EXPECT_EQ(ReadFile("spool.out"), "a\r\n");
}

TEST_F(SetupScreensTest, APrinterErrorIsShownAfterThePrintingScreenHasClosed) {
  WriteFile("INVOICE.DOC", "a\r\n");
  // LPT1 leads nowhere: the message takes the last key.
  Run(DocumentPrinting, {kF10Key, kEnterKey});
  // Without a document marked nothing is printed and nothing shown: F10 is the last key.
  SetPrinter(0, spool_);
  Run(DocumentPrinting, Keys({Chars(" "), {kDelKey}, {kF10Key}}));
  EXPECT_FALSE(FileExists("spool.out"));
}

TEST_F(SetupScreensTest, ColourSetupStoresTheMarkedColours) {
  struct Case {
    std::vector<std::string> keys;
    MenuColours stored;  // text, key, title, bar, back
  };
  // The focus starts on field 1 (text, black); Tab walks down a group, Left goes to the same
  // colour in the next group.
  const Case cases[] = {
      {{kF10Key}, {0, 11, 7, 5, 11}},
      // Field 50 marked besides field 52: the later one wins.
      {Keys({Tabs(49), Chars(" "), {kF10Key}}), {0, 11, 7, 5, 11}},
      // Field 52 cleared and 50 marked.
      {Keys({Tabs(49), Chars(" "), Tabs(2), Chars(" "), {kF10Key}}), {0, 11, 7, 5, 9}},
      // Left from field 1 is field 12 (keys, black); its old mark at 19 comes later and wins.
      {Keys({{kLeftKey}, Chars(" "), {kF10Key}}), {0, 11, 7, 5, 11}},
      // Right from field 3 is field 47 (back, grey); the mark at 52 comes later and wins.
      {Keys({Tabs(2), {kRightKey}, Chars(" "), {kF10Key}}), {0, 11, 7, 5, 11}},
      // Right from field 8 is field 52: cleared, it leaves its group without a mark, and the
      // group keeps its stored colour.
      {Keys({Tabs(7), {kRightKey}, Chars(" "), {kF10Key}}), {0, 11, 7, 5, 11}},
      // Left three times from field 7 is field 40 (bar, colour 10); Up four times is the bar's
      // old mark at 36, cleared.
      {Keys({Tabs(6),
             {kLeftKey, kLeftKey, kLeftKey},
             Chars(" "),
             {kUpKey, kUpKey, kUpKey, kUpKey},
             Chars(" "),
             {kF10Key}}),
       {0, 11, 7, 10, 11}},
  };
  for (const Case& c : cases) {
    WriteSettings(DefaultSettingsRecord());
    Run(ColourSetup, c.keys);
    const MenuColours stored = MenuColoursOf(StoredSettings());
    EXPECT_TRUE(stored == c.stored) << stored.text << " " << stored.key << " " << stored.title
                                    << " " << stored.bar << " " << stored.back;
    EXPECT_TRUE(MenuColoursOf(Settings) == c.stored);
  }
}

TEST_F(SetupScreensTest, ColourSetupAsksOnEscOnlyAfterAMarkChanged) {
  const SettingsRecord record = DefaultSettingsRecord();
  const std::string before = ReadFile("LAUNCHR.CF0");
  // Moving the focus is no change; a mark set and cleared again is none either.
  Run(ColourSetup, Keys({Tabs(5), {kLeftKey, kRightKey, kRightKey, kEscKey}}));
  Run(ColourSetup, Keys({{kTabKey}, Chars("  "), {kEscKey}}));
  // A change asks; "N" goes on, "Y" leaves.
  Run(ColourSetup, Keys({{kTabKey}, Chars(" "), {kEscKey}, Chars("N"), {kEscKey}, Chars("Y")}));
  EXPECT_EQ(ReadFile("LAUNCHR.CF0"), before);
  EXPECT_TRUE(MenuColoursOf(Settings) == MenuColoursOf(record));
}

TEST_F(SetupScreensTest, TheColourSampleFollowsTheMarks) {
  // The sample selection bar's face at row 20, column 42: the bar colour marked, drawn again
  // when the focus leaves a marked field.
  const int x = (42 - 1) * 8 + 4;
  const int y = (20 - 1) * 16 + 40 + 1;
  FormThread form([] { ColourSetup(); });
  ASSERT_TRUE(platform::TestWaitFor([&] { return Pixel(x, y) == 5; }));
  // To field 43 (bar, colour 13): Tabs from 1, then Space and a Tab to leave it marked.
  std::vector<std::string> keys = Tabs(42);
  keys.push_back(" ");
  keys.push_back(kTabKey);
  {
    KeyFeeder feeder(keys);
    ASSERT_TRUE(feeder.AllTaken());
  }
  EXPECT_TRUE(platform::TestWaitFor([&] { return Pixel(x, y) == 13; }));
  KeyFeeder save({kF10Key});
  EXPECT_TRUE(form.Finished());
  EXPECT_EQ(StoredSettings().BarColour, 13);
}

TEST_F(SetupScreensTest, MissingScreenFilesChangeNothing) {
  for (const char* name : {"setup.scr", "COLsetup.scr", "regprt.scr"})
    std::filesystem::remove(dir_ / name);
  SetPrinter(0, spool_);
  const std::string before = ReadFile("LAUNCHR.CF0");
  Run(SetupScreen, {});
  Run(ColourSetup, {});
  Run(DocumentPrinting, {});
  EXPECT_EQ(ReadFile("LAUNCHR.CF0"), before);
  EXPECT_FALSE(FileExists("spool.out"));
}

}  // namespace
}  // namespace launchr
