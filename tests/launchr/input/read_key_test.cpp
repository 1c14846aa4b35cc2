#include "launchr/input/read_key.h"

#include <filesystem>

#include "launchr/forms/field_table.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/forms/show_screen.h"
#include "platform/bios/keyboard.h"

namespace launchr {
namespace {

using ReadKeyTest = FormsTest;

const std::string kNoKey;
std::string Extended(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

void PushAltSlash() {
  platform::TestPushKey(0, 53);
}
void PushAlt(uint8_t scan) {
  platform::TestPushKey(0, scan);
}
constexpr uint8_t kAltF = 33;
constexpr uint8_t kAltG = 34;

TEST(MacroLetter, AltLetterScanCodes) {
  struct Case {
    std::string key;
    char letter;
  };
  const Case cases[] = {{Extended(16), 'Q'},
                        {Extended(25), 'P'},
                        {Extended(26), 0},
                        {Extended(29), 0},
                        {Extended(30), 'A'},
                        {Extended(33), 'F'},
                        {Extended(38), 'L'},
                        {Extended(39), 0},
                        {Extended(43), 0},
                        {Extended(44), 'Z'},
                        {Extended(50), 'M'},
                        {Extended(51), 0},
                        {Extended(53), 0},
                        {Extended(15), 0},
                        {Extended(0), 0},
                        {"F", 0},
                        {"", 0},
                        {std::string("\0", 1), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(MacroLetter(c.key), c.letter) << (c.key.size() == 2 ? int(uint8_t(c.key[1])) : -1);
}

TEST_F(ReadKeyTest, RecordsTheExampleMacroByteForByte) {
  PushAltSlash();
  platform::TestPushText("fdir\r");
  PushAlt(kAltF);
  EXPECT_EQ(ReadKey(), kNoKey) << "Alt + slash and the letter";
  EXPECT_EQ(MacroState, -1);
  EXPECT_EQ(ScreenLevel, 0) << "the prompt is gone";
  EXPECT_EQ(ReadKey(), "d");
  EXPECT_EQ(ReadKey(), "i");
  EXPECT_EQ(ReadKey(), "r");
  EXPECT_EQ(ReadKey(), "\r");
  EXPECT_EQ(ReadKey(), kNoKey) << "Alt + F stops recording and is not returned";
  EXPECT_EQ(MacroState, 0);
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_EQ(ReadFile("MACRO_F.KEY"), "Fdir\r");
  EXPECT_EQ(MacroBuffer, "Fdir\r");
}

TEST_F(ReadKeyTest, PlaysAMacroFromItsFile) {
  WriteFile("MACRO_F.KEY", "Fdir\r");
  PushAlt(kAltF);
  platform::TestPushText("k");  // waits in the ring until playback is over
  EXPECT_EQ(ReadKey(), Extended(kAltF));
  EXPECT_EQ(MacroState, 1);
  EXPECT_EQ(ReadKey(), "d");
  EXPECT_EQ(ReadKey(), "i");
  EXPECT_EQ(ReadKey(), "r");
  EXPECT_EQ(ReadKey(), "\r");
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(MacroState, 0);
  EXPECT_EQ(ReadKey(), "k");
}

TEST_F(ReadKeyTest, ExtendedKeysRecordAsTwoBytesAndPlayAsOneKey) {
  PushAltSlash();
  platform::TestPushText("g");
  platform::TestPushKey(0, 80);
  platform::TestPushKey('a', 30);
  PushAlt(kAltG);
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(ReadKey(), Extended(80));
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(ReadFile("MACRO_G.KEY"), std::string("G\0Pa", 4));

  PushAlt(kAltG);
  EXPECT_EQ(ReadKey(), Extended(kAltG));
  EXPECT_EQ(ReadKey(), Extended(80));
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), kNoKey);
}

TEST_F(ReadKeyTest, RecordingStopsGrowingAtOneThousandBytes) {
  struct Case {
    size_t start;
    std::pair<uint8_t, uint8_t> key;
    size_t after;
  };
  const Case cases[] = {{.start = 998, .key = {'a', 0}, .after = 999},
                        {.start = 999, .key = {'a', 0}, .after = 1000},
                        {.start = 999, .key = {0, 80}, .after = 1001},
                        {.start = 1000, .key = {'a', 0}, .after = 1000},
                        {.start = 1001, .key = {0, 80}, .after = 1001}};
  for (const Case& c : cases) {
    MacroBuffer = "R" + std::string(c.start - 1, 'x');
    MacroState = -1;
    platform::TestPushKey(c.key.first, c.key.second);
    const std::string key = ReadKey();
    EXPECT_FALSE(key.empty()) << "the key is returned either way";
    EXPECT_EQ(MacroBuffer.size(), c.after) << c.start;
  }
  PushAlt(19);  // Alt + R stops
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(ReadFile("MACRO_R.KEY").size(), 1001u);
}

TEST_F(ReadKeyTest, EscAtThePromptCancelsAndOtherKeysAreIgnored) {
  PushAltSlash();
  platform::TestPushKey('1', 2);
  platform::TestPushKey(0, 59);
  platform::TestPushKey(0, kAltF);
  platform::TestPushKey(27, 1);
  platform::TestPushText("x");
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(MacroState, 0);
  EXPECT_EQ(MacroBuffer, "");
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_EQ(ReadKey(), "x") << "the keys up to Esc were taken by the prompt";
  EXPECT_FALSE(FileExists("MACRO_F.KEY"));
}

TEST_F(ReadKeyTest, ThePromptsRestoreTheFormBeneath) {
  FillScreen(2);
  ShowScreenHeader(HeaderOf(3, 5, 20, 75, 7, 1, 0, 0, 0, ""), 0);
  FieldLine[1] = "1 form field";
  FieldValue[1] = "typed";
  FormState.LastInput = 1;
  FormState.FieldCount = 1;
  const std::string screen = ScreenBytes();
  PushAltSlash();
  platform::TestPushText("qz");
  PushAlt(16);
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(ScreenLevel, 1);
  EXPECT_EQ(FieldLine[1], "1 form field");
  EXPECT_EQ(FieldValue[1], "typed");
  EXPECT_EQ(FormState.FieldCount, 1);
  EXPECT_TRUE(ScreenBytes() == screen);
  EXPECT_EQ(ReadKey(), "z");
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(FieldLine[1], "1 form field");
  EXPECT_TRUE(ScreenBytes() == screen);
  EXPECT_EQ(ReadFile("MACRO_Q.KEY"), "Qz");
}

TEST_F(ReadKeyTest, ReplaysTheCopyInMemoryAfterItsFileIsDeleted) {
  PushAltSlash();
  platform::TestPushText("gok");
  PushAlt(kAltG);
  for (int i = 0; i < 4; ++i) ReadKey();
  ASSERT_EQ(MacroState, 0);
  std::filesystem::remove(dir_ / "MACRO_G.KEY");
  PushAlt(kAltG);
  EXPECT_EQ(ReadKey(), Extended(kAltG));
  EXPECT_EQ(ReadKey(), "o");
  EXPECT_EQ(ReadKey(), "k");
  EXPECT_EQ(ReadKey(), kNoKey);
}

TEST_F(ReadKeyTest, OddMacroFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {.what = "empty", .bytes = "", .played = {}},
      {.what = "ends in 0", .bytes = std::string("Ea\0", 3), .played = {"a", std::string("\0", 1)}},
      {.what = "letter only", .bytes = "E", .played = {}},
      {.what = "another letter inside", .bytes = "Zq", .played = {"q"}},
  };
  for (const Case& c : cases) {
    ResetInputHub();
    WriteFile("MACRO_E.KEY", c.bytes);
    PushAlt(18);
    EXPECT_EQ(ReadKey(), Extended(18)) << c.what;
    for (const std::string& key : c.played) EXPECT_EQ(ReadKey(), key) << c.what;
    EXPECT_EQ(ReadKey(), kNoKey) << c.what;
    EXPECT_EQ(MacroState, 0) << c.what;
  }
}

TEST_F(ReadKeyTest, AMacroWithoutFileOrMemoryDoesNothing) {
  PushAlt(37);  // Alt + K
  EXPECT_EQ(ReadKey(), Extended(37));
  EXPECT_EQ(MacroState, 0);
  EXPECT_EQ(ReadKey(), kNoKey);
}

TEST_F(ReadKeyTest, UnreadableAndUnwritableMacroFilesBreakNothing) {
  // A directory stands where the file should be: it can be neither read nor written.
  std::filesystem::create_directory(dir_ / "MACRO_F.KEY");
  PushAlt(kAltF);
  EXPECT_EQ(ReadKey(), Extended(kAltF));
  EXPECT_EQ(MacroState, 0);

  PushAltSlash();
  platform::TestPushText("fab");
  PushAlt(kAltF);
  platform::TestPushText(" ");  // acknowledges the notice that the macro was not saved
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), "b");
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(platform::KeyboardWaiting(), 0) << "no notice took the key";
  EXPECT_EQ(MacroState, 0);
  EXPECT_EQ(ScreenLevel, 0);
  EXPECT_EQ(MacroBuffer, "Fab");
  PushAlt(kAltF);
  EXPECT_EQ(ReadKey(), Extended(kAltF));
  EXPECT_EQ(ReadKey(), "a") << "the macro still plays from memory";
}

TEST_F(ReadKeyTest, LongFilesPlayOnlyAsFarAsTheStateCounts) {
  WriteFile("MACRO_E.KEY", "E" + std::string(40000, 'y'));
  PushAlt(18);
  ReadKey();
  int played = 0;
  while (!ReadKey().empty() && played < 50000) ++played;
  EXPECT_EQ(played, 32765);
  EXPECT_EQ(MacroState, 0);
  // An extended key cut at the limit plays its 0 alone, and playback ends cleanly.
  ResetInputHub();  // else the copy in memory would play
  WriteFile("MACRO_E.KEY", "E" + std::string(32764, 'y') + std::string(3, '\0'));
  PushAlt(18);
  ReadKey();
  played = 0;
  std::string last;
  for (std::string key = ReadKey(); !key.empty() && played < 50000; key = ReadKey()) {
    ++played;
    last = key;
  }
  EXPECT_EQ(played, 32765);
  EXPECT_EQ(last, std::string("\0", 1));
  EXPECT_EQ(MacroState, 0);
  platform::TestPushText("n");
  EXPECT_EQ(ReadKey(), "n") << "idle again";
}

TEST_F(ReadKeyTest, TestKeyFlagReadsOneShiftBit) {
  struct Case {
    uint8_t state;
    int bit;
    int result;
  };
  const Case cases[] = {
      {.state = 0x80, .bit = 7, .result = -1}, {.state = 0x80, .bit = 6, .result = 0},
      {.state = 0x20, .bit = 5, .result = -1}, {.state = 0x03, .bit = 0, .result = -1},
      {.state = 0x03, .bit = 1, .result = -1}, {.state = 0x03, .bit = 2, .result = 0},
      {.state = 0xFF, .bit = 8, .result = 0},  {.state = 0xFF, .bit = -1, .result = 0}};
  for (const Case& c : cases) {
    platform::TestSetShiftState(c.state);
    EXPECT_EQ(TestKeyFlag(c.bit), c.result) << int(c.state) << " bit " << c.bit;
  }
}

}  // namespace
}  // namespace launchr
