// The script language: every command parsed into its parts; mistakes reported with their line.
#include "pc/script.h"

#include <gtest/gtest.h>

#include "platform/core/pc_memory.h"

namespace {

using pc::ScriptOp;

// Takes only scripts that should parse. A non-void function can't use ASSERT, so a failed parse is
// recorded and the test goes on with whatever was filled in; callers therefore assert the size
// before they index the result.
std::vector<pc::ScriptCommand> Parse(const std::string& text) {
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(pc::ParseScript(text, commands, error)) << error;
  return commands;
}

TEST(Script, ParsesEveryCommand) {
  const auto c = Parse(
      "# a comment\r\n"
      "\n"
      "type dir /w{Enter}\r\n"
      "hold LShift Ctrl\n"
      "release LShift+Ctrl\n"
      "mouse 639 479 both\n"
      "mouse 10 20\n"
      "wait 250\n"
      "wait-text \"C:\\>\" 5000\n"
      "wait-text \"say \\\"hi\\\"\\nC:\\LAUNCHR>\"\n"
      "expect-text \"EXIT TO DOS\"\n"
      "expect-no-text \"Bad command\"\n"
      "screenshot \"shot one.png\"\n"
      "dump-text out.txt\n"
      "wait-exit\n"
      "wait-exit 300\n"
      "expect-tone 800\n"
      "wait-drawn 150\n"
      "wait-drawn 50 2000\n"
      "dump-times times.txt\n"
      "clock \"2026-12-20 10:04:30\"\n"
      "wait-idle\n"
      "wait-idle 400\n"
      "expect-tone 600 5000\n");
  // Twenty-four script lines give 22 commands, because the comment line and the empty line produce
  // none. This has to be an ASSERT, since the checks below index up to c[21].
  ASSERT_EQ(c.size(), 22u);
  EXPECT_EQ(c[0].op, ScriptOp::kType);
  EXPECT_EQ(c[0].line, 3);
  // The six characters of "dir /w" plus {Enter} make seven keys. A carriage return left on from
  // the CRLF line end would make it eight.
  EXPECT_EQ(c[0].keys.size(), 7u);
  EXPECT_EQ(c[1].op, ScriptOp::kHold);
  // Hold separates its keys with a space and release with a plus sign; both spellings must give
  // the same bits.
  EXPECT_EQ(c[1].shift_bits, platform::kShiftLeft | platform::kShiftCtrl);
  EXPECT_EQ(c[2].op, ScriptOp::kRelease);
  EXPECT_EQ(c[2].shift_bits, platform::kShiftLeft | platform::kShiftCtrl);
  EXPECT_EQ(c[3].op, ScriptOp::kMouse);
  EXPECT_EQ(c[3].x, 639);
  EXPECT_EQ(c[3].y, 479);
  EXPECT_EQ(c[3].buttons, 3);
  EXPECT_EQ(c[4].buttons, 0);
  EXPECT_EQ(c[5].op, ScriptOp::kWait);
  EXPECT_EQ(c[5].ms, 250);
  EXPECT_EQ(c[6].op, ScriptOp::kWaitText);
  // The script itself reads "C:\>" once C++ has taken its own escapes out. A backslash before a
  // character that forms no escape stays in the text, so DOS prompts need no doubling.
  EXPECT_EQ(c[6].text, "C:\\>");
  EXPECT_EQ(c[6].ms, 5000);
  EXPECT_EQ(c[7].text, "say \"hi\"\nC:\\LAUNCHR>") << "\\n is a line break, \\L a backslash";
  EXPECT_EQ(c[7].ms, pc::kDefaultWaitMs);
  EXPECT_EQ(c[8].op, ScriptOp::kExpectText);
  EXPECT_EQ(c[9].op, ScriptOp::kExpectNoText);
  EXPECT_EQ(c[9].text, "Bad command");
  EXPECT_EQ(c[10].op, ScriptOp::kScreenshot);
  EXPECT_EQ(c[10].text, "shot one.png");
  EXPECT_EQ(c[11].op, ScriptOp::kDumpText);
  EXPECT_EQ(c[11].text, "out.txt");
  EXPECT_EQ(c[12].op, ScriptOp::kWaitExit);
  EXPECT_EQ(c[12].ms, pc::kDefaultWaitMs);
  EXPECT_EQ(c[13].ms, 300);
  EXPECT_EQ(c[14].op, ScriptOp::kExpectTone);
  EXPECT_EQ(c[14].hz, 800u);
  EXPECT_EQ(c[14].ms, 0) << "a tone is looked for once unless a time is given";
  EXPECT_EQ(c[15].op, ScriptOp::kWaitDrawn);
  EXPECT_EQ(c[15].ms, 150);
  // With wait-drawn the first number goes to ms and the second to limit_ms, so "50 2000" gives 50
  // and 2000, while a lone 150 leaves the limit at its default.
  EXPECT_EQ(c[15].limit_ms, pc::kDefaultWaitMs);
  EXPECT_EQ(c[16].ms, 50);
  EXPECT_EQ(c[16].limit_ms, 2000);
  EXPECT_EQ(c[17].op, ScriptOp::kDumpTimes);
  EXPECT_EQ(c[17].text, "times.txt");
  EXPECT_EQ(c[18].op, ScriptOp::kSetClock);
  EXPECT_EQ(c[18].clock.year, 2026);
  EXPECT_EQ(c[18].clock.minute, 4);
  EXPECT_EQ(c[18].clock.second, 30);
  EXPECT_EQ(c[19].op, ScriptOp::kWaitIdle);
  EXPECT_EQ(c[19].ms, pc::kDefaultWaitMs);
  EXPECT_EQ(c[20].ms, 400);
  EXPECT_EQ(c[21].op, ScriptOp::kExpectTone);
  EXPECT_EQ(c[21].hz, 600u);
  EXPECT_EQ(c[21].ms, 5000);
}

TEST(Script, WaitGoneTakesATextAndATime) {
  const auto c = Parse("wait-gone \"ENTRY OPTIONS\" 700\nwait-gone \"A\"\n");
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].op, ScriptOp::kWaitGone);
  EXPECT_EQ(c[0].text, "ENTRY OPTIONS");
  EXPECT_EQ(c[0].ms, 700);
  // The default is written out as a number here, not taken from kDefaultWaitMs, so a change to it
  // makes this test fail.
  EXPECT_EQ(c[1].ms, 10000);
}

// Traced by hand, the text gives a, space, { from the doubled brace, b, a lone } standing for
// itself, Ctrl+End, } from {}}, Alt+/, F12 and ü: ten keys.
TEST(Script, TypedTextSplitsIntoCharactersAndNamedKeys) {
  std::vector<pc::ScriptKey> keys;
  std::string error;
  ASSERT_TRUE(pc::ParseTypedText("a {{b}{Ctrl+End}{}}{Alt+/}{F12}ü", keys, error)) << error;
  ASSERT_EQ(keys.size(), 10u);
  const char plain[] = {'a', ' ', '{', 'b', '}'};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(keys[i].named) << i;
    EXPECT_EQ(keys[i].character, static_cast<uint8_t>(plain[i])) << i;
  }
  EXPECT_TRUE(keys[5].named);
  EXPECT_EQ(keys[5].key, pc::PcKey::kEnd);
  EXPECT_EQ(keys[5].modifiers, platform::kShiftCtrl);
  EXPECT_FALSE(keys[6].named) << "{}} is the closing brace";
  EXPECT_EQ(keys[6].character, '}');
  EXPECT_EQ(keys[7].key, pc::PcKey::kSlash);
  EXPECT_EQ(keys[7].modifiers, platform::kShiftAlt);
  EXPECT_EQ(keys[8].key, pc::PcKey::kF12);
  EXPECT_EQ(keys[9].character, 0x81) << "UTF-8 u-umlaut is code page 437's 0x81";
}

TEST(Script, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message_part;
  };
  // Message parts are matched as substrings, so wording around them may change freely. The mouse
  // cases sit one past the last valid position, 640 and 480, to pin the limits exactly.
  const Case cases[] = {
      {"frobnicate", "line 1: unknown command"},
      {"\n\ntype {Nope}", "line 3: unknown key {Nope}"},
      {"type {Enter", "not closed"},
      {"type", "needs some text"},
      {"hold", "shift keys"},
      {"hold Tab", "shift keys"},
      {"mouse 640 0", "X (0-639)"},
      {"mouse 0 480", "Y (0-479)"},
      {"mouse 1", "mouse wants"},
      {"mouse 1 2 middle", "buttons"},
      {"wait", "milliseconds"},
      {"wait -5", "milliseconds"},
      {"wait 10ms", "milliseconds"},
      {"wait-text", "TEXT"},
      {"wait-text \"open", "TEXT"},
      {"wait-text \"\"", "TEXT"},
      {"expect-text \"x\" 100", "unexpected 100"},
      {"screenshot", "file name"},
      {"dump-text a b", "file name"},
      {"wait-exit soon", "milliseconds"},
      {"expect-tone", "hertz"},
      {"expect-tone 0", "hertz"},
      {"expect-tone 600 soon", "milliseconds"},
      {"expect-tone 600 100 200", "too many words"},
      {"wait-idle -1", "milliseconds"},
      {"wait-idle 100 200", "too many words"},
      {"clock", "clock wants"},
      {"clock \"2026-02-30 10:00:00\"", "real date"},
      {"clock \"2026-12-20 10:00\"", "real date"},
      {"clock \"2026-12-20 10:00:00\" later", "clock wants"},
  };
  for (const Case& c : cases) {
    // Both outputs are fresh for each case, so a message left from an earlier case can't satisfy
    // this one.
    std::vector<pc::ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(pc::ParseScript(c.text, commands, error)) << c.text;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.text << " said: " << error;
  }
}

}  // namespace
