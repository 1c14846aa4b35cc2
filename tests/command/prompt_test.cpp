// The prompt: its text, typed lines with their editing keys, keys waiting in the ring, ending.
#include "command/prompt.h"
#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/console.h"
#include "platform/bios/vga.h"

namespace command_test {
namespace {

constexpr uint8_t kScanF3 = 61;

class PromptTest : public CommandTest {
 protected:
  // The typed line as the cells show it on one row after the prompt.
  std::string RowText(int row) const { return Rows()[static_cast<size_t>(row)]; }
};

TEST_F(PromptTest, PromptShowsDriveAndDirectoryAndABlankLineAfterEachCommand) {
  fs::create_directories(root_ / "LAUNCHR");
  RunPromptWith("echo hi\rcd launchr\r\r");
  EXPECT_EQ(Screen(),
            "\n"
            "C:\\>echo hi\n"
            "hi\n"
            "\n"
            "C:\\>cd launchr\n"
            "\n"
            "C:\\LAUNCHR>\n"
            "C:\\LAUNCHR>");
}

TEST_F(PromptTest, PromptCodes) {
  platform::TestSetClock(2026, 3, 7, 14, 5, 9, 25);
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"$P$G", "C:\\>"},     {"$n$g", "C>"},           {"$$$Q$L$B", "$=<|"}, {"[$_]", "[\r\n]"},
      {"$T", "14:05:09.25"}, {"$D", "Sat 03-07-2026"}, {"a$Xb", "ab"},       {"$", ""},
      {"$e[1m", "\x1b[1m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(command::ExpandPrompt(c.format), c.text);
  }
  setenv("PROMPT", "$N$G", 1);
  EXPECT_EQ(command::PromptText(), "C>");
  unsetenv("PROMPT");
  EXPECT_EQ(command::PromptText(), "C:\\>");
}

TEST_F(PromptTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string keys;
    const char* shown;  // the row of the typed line after Enter
    const char* ran;    // what the line showed when it ran
  };
  const Case cases[] = {
      {.name = "backspace", .keys = "echo abc\b\bxy\r", .shown = "C:\\>echo axy", .ran = "axy"},
      {.name = "backspace on an empty line",
       .keys = "\b\becho ok\r",
       .shown = "C:\\>echo ok",
       .ran = "ok"},
      {.name = "esc clears the line",
       .keys = "echo wrong\x1b"
               "echo right\r",
       .shown = "C:\\>echo right",
       .ran = "right"},
      {.name = "ctrl c abandons the line",
       .keys = "echo no\x03",
       .shown = "C:\\>echo no^C",
       .ran = "C:\\>"},
      {.name = "ctrl break abandons the line",
       .keys = std::string("echo no") + '\0',
       .shown = "C:\\>echo no^C",
       .ran = "C:\\>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetVideoMode(platform::VideoMode::kText);
    shell_.exit_requested = false;
    shell_.blank_line_before_prompt = false;
    RunPromptWith(c.keys);
    EXPECT_EQ(RowText(0), c.shown);
    EXPECT_EQ(RowText(1), c.ran);
  }
}

TEST_F(PromptTest, F3CopiesThePreviousLine) {
  Type("echo one\r");
  TypeKey(0, kScanF3);
  RunPromptWith("\r");
  EXPECT_EQ(Screen(), "\nC:\\>echo one\none\n\nC:\\>echo one\none\n\nC:\\>");
}

TEST_F(PromptTest, LineStopsAt127CharactersAndWrapsAcrossRows) {
  shell_.blank_line_before_prompt = false;
  RunPromptWith(std::string(130, 'a') + "\r");
  EXPECT_EQ(shell_.template_line, std::string(127, 'a'));
  EXPECT_EQ(RowText(0), "C:\\>" + std::string(76, 'a'));
  EXPECT_EQ(RowText(1), std::string(51, 'a'));
  EXPECT_EQ(RowText(2), command::kMsgBadCommand);
}

TEST_F(PromptTest, BackspaceAndEscReachBackOverWrappedAndScrolledRows) {
  // The prompt on the bottom row: typing past its end scrolls the screen.
  platform::ConsoleSetCursor(platform::kTextRows - 1, 0);
  shell_.blank_line_before_prompt = false;
  Type(std::string(80, 'x'));  // 76 on the prompt's row, 4 on the next, which scrolled up
  Type("\b\b\b\b\b");          // back over the row boundary
  const int prompt_row = platform::kTextRows - 2;
  shell_.keys_ran_out = [&] {
    if (FeedKeys()) return true;
    // Everything is typed: check the cells before ending.
    EXPECT_EQ(RowText(prompt_row), "C:\\>" + std::string(75, 'x'));
    EXPECT_EQ(RowText(prompt_row + 1), "");
    EXPECT_EQ(platform::Pc().video.cursor_row, prompt_row);
    EXPECT_EQ(platform::Pc().video.cursor_col, 79);
    return false;
  };
  command::RunPrompt(shell_);

  shell_.exit_requested = false;
  platform::SetVideoMode(platform::VideoMode::kText);
  platform::ConsoleSetCursor(platform::kTextRows - 1, 0);
  Type(std::string(100, 'y') +
       "\x1b"
       "echo z\r");
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  command::RunPrompt(shell_);
  // The long line scrolled the screen once; Esc blanked it on both rows and the line typed after
  // it ran from the prompt's row (the output and the next prompt scrolled it up twice more).
  EXPECT_FALSE(ScreenHas("y")) << Screen();
  EXPECT_EQ(RowText(platform::kTextRows - 4), "C:\\>echo z") << Screen();
  EXPECT_EQ(RowText(platform::kTextRows - 3), "z");
  EXPECT_EQ(RowText(platform::kTextRows - 1), "C:\\>");
}

TEST_F(PromptTest, KeysWaitingInTheRingAreTypedAtThePrompt) {
  platform::TestPushText("ver\r");  // stored by a program before it ended
  shell_.blank_line_before_prompt = false;
  RunPromptWith("");
  EXPECT_EQ(RowText(0), "C:\\>ver");
  EXPECT_EQ(RowText(2), command::kMsgVersion);
}

TEST_F(PromptTest, ExitEndsThePromptAndLeavesLaterKeys) {
  RunPromptWith("exit\recho x\r");
  EXPECT_TRUE(shell_.exit_requested);
  EXPECT_FALSE(ScreenHas("echo x"));
  EXPECT_EQ(platform::KeyboardWaiting(), 7);  // "echo x" and Enter are still waiting
}

TEST_F(PromptTest, PowerOffEndsThePromptAtOnce) {
  platform::TestPushText("echo no\r");
  platform::Pc().machine.power_off.store(1);
  shell_.keys_ran_out = nullptr;
  command::RunPrompt(shell_);
  EXPECT_FALSE(ScreenHas("no"));
  EXPECT_EQ(platform::KeyboardWaiting(), 8);
}

TEST_F(PromptTest, GraphicsModeLeftByAProgramIsSwitchedBackForThePrompt) {
  platform::SetVideoMode(platform::VideoMode::kGraphics);
  RunPromptWith("echo visible\r");
  EXPECT_EQ(platform::GetVideoMode(), platform::VideoMode::kText);
  EXPECT_TRUE(ScreenHas("C:\\>echo visible\nvisible")) << Screen();
}

}  // namespace
}  // namespace command_test
