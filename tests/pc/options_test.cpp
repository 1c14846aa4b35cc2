// lnrpc's command line: what it accepts, what it refuses and with which message.
#include "pc/options.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Hands argument lists to pc::ParseOptions and checks either the fields it fills or its refusal
// and the message left in error. Tables hold the refusals and the clock's limits, the latter going
// straight to pc::ParseClock. Whether a headless PC makes sense depends on several options
// together, so pc::CheckHeadlessOptions judges it in a second step, after a parse that succeeded.
TEST(Options, AcceptsEveryOption) {
  pc::PcOptions o;
  std::string error;
  // A value may follow as its own argument or after an equals sign. In --drive=d=/home/x only the
  // first sign separates the option, leaving d=/home/x as the value, and the small d fills entry 3
  // like a capital one.
  ASSERT_TRUE(pc::ParseOptions(Args{"--drive", "C=/tmp/c", "--drive=d=/home/x", "--headless",
                                    "--clock", "2024-02-29 23:59:58", "--lpt1", "out.prn",
                                    "--lpt3=|lpr -P office", "--node", "7", "--no-mouse"},
                               o, error))
      << error;
  EXPECT_EQ(o.drives[2], "/tmp/c");
  EXPECT_EQ(o.drives[3], "/home/x");
  EXPECT_TRUE(o.headless);
  ASSERT_TRUE(o.clock.has_value());
  EXPECT_EQ(o.clock->year, 2024);
  EXPECT_EQ(o.clock->month, 2);
  EXPECT_EQ(o.clock->day, 29);
  EXPECT_EQ(o.clock->hour, 23);
  EXPECT_EQ(o.clock->second, 58);
  EXPECT_EQ(o.printers[0], "out.prn");
  EXPECT_EQ(o.printers[1], "");
  EXPECT_EQ(o.printers[2], "|lpr -P office");
  // A single digit is padded to two, so 7 becomes 07.
  EXPECT_EQ(o.node, "07");
  EXPECT_TRUE(o.no_mouse);
  EXPECT_FALSE(o.show_help);
}

TEST(Options, DefaultsAndScriptImplyingHeadless) {
  pc::PcOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseOptions(Args{}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.node, "01");
  EXPECT_FALSE(o.clock.has_value());
  for (const std::string& d : o.drives) EXPECT_EQ(d, "");

  // Both spellings of the letter lead to entry 2, so the second --drive replaces a with b. The
  // script alone turns headless on, without the option being given.
  ASSERT_TRUE(
      pc::ParseOptions(Args{"--script", "demo.lnr", "--drive", "C=a", "--drive", "c=b"}, o, error));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script_path, "demo.lnr");
  EXPECT_EQ(o.drives[2], "b") << "a later --drive for the same letter wins";
}

TEST(Options, RefusesBadOptionsWithAMessageNamingThem) {
  struct Case {
    Args args;
    const char* message_part;
  };
  // Each row is wrong in one way: C:/tmp has no equals sign, C= no folder, 2023 no 29 February,
  // and the lone bar names no command to pipe into.
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"stray"}, "stray"},
      {{"--drive"}, "needs a value"},
      {{"--drive", "C"}, "L=DIR"},
      {{"--drive", "C:/tmp"}, "L=DIR"},
      {{"--drive", "1=/tmp"}, "L=DIR"},
      {{"--drive", "C="}, "L=DIR"},
      {{"--node", "123"}, "--node"},
      {{"--node", "A1"}, "--node"},
      {{"--node", ""}, "--node"},
      {{"--clock", "2024-13-01 00:00:00"}, "--clock"},
      {{"--clock", "2023-02-29 00:00:00"}, "--clock"},
      {{"--clock", "2024-01-01 24:00:00"}, "--clock"},
      {{"--clock", "1979-12-31 23:59:59"}, "--clock"},
      {{"--clock", "2024-01-01"}, "--clock"},
      {{"--clock", "2024-1-01 00:00:00"}, "--clock"},
      {{"--lpt2", "|"}, "--lpt2"},
      {{"--lpt1"}, "needs a value"},
      {{"--script", ""}, "--script"},
      {{"--headless=yes"}, "takes no value"},
  };
  for (const Case& c : cases) {
    // Options and message are fresh for each row, so an earlier row's message cannot satisfy the
    // check.
    pc::PcOptions o;
    std::string error;
    std::string joined;
    // Brackets keep an empty argument visible in a failure: --node with an empty value shows as
    // [--node][].
    for (const auto& a : c.args) joined += "[" + a + "]";
    EXPECT_FALSE(pc::ParseOptions(c.args, o, error)) << joined;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << joined << " said: " << error;
  }
}

TEST(Options, ClockAcceptsTheWholeDosRange) {
  // The range runs from the first day of 1980 to the last second of 2099. The year 2000 is a leap
  // year because 400 divides it.
  for (const char* text : {"1980-01-01 00:00:00", "2099-12-31 23:59:59", "2000-02-29 12:00:00"}) {
    pc::ClockStart c;
    EXPECT_TRUE(pc::ParseClock(text, c)) << text;
  }
  for (const char* text : {"2100-01-01 00:00:00", "1900-02-29 00:00:00", "2024-04-31 00:00:00",
                           "2024-01-01 00:60:00", "2024-01-01T00:00:00", "2024-01-01 00:00:0x"}) {
    pc::ClockStart c;
    EXPECT_FALSE(pc::ParseClock(text, c)) << text;
  }
}

TEST(Options, HelpAndVersionAreFlags) {
  pc::PcOptions o;
  std::string error;
  // Neither flag ends the parse, so both are set by a single call.
  ASSERT_TRUE(pc::ParseOptions(Args{"--help", "--version"}, o, error));
  EXPECT_TRUE(o.show_help);
  EXPECT_TRUE(o.show_version);
  for (const char* option : {"--drive L=DIR", "--headless", "--script", "--clock", "--lpt1",
                             "--node", "--no-mouse", "--help", "--version"}) {
    EXPECT_NE(pc::UsageText().find(option), std::string::npos) << option;
  }
}

TEST(Options, HeadlessNeedsAScriptOrAViewer) {
  struct Case {
    Args args;
    bool accepted;
  };
  // Headless is accepted only with a script or one of the two viewer options. The last row is not
  // headless at all and passes.
  const Case cases[] = {
      {.args = {"--headless"}, .accepted = false},
      {.args = {"--headless", "--no-mouse", "--node", "3"}, .accepted = false},
      {.args = {"--headless", "--script", "run.lnr"}, .accepted = true},
      {.args = {"--script", "run.lnr"}, .accepted = true},
      {.args = {"--headless", "--vnc", "5901"}, .accepted = true},
      {.args = {"--headless", "--vnc-web", "6080"}, .accepted = true},
      {.args = {}, .accepted = true},
  };
  for (const Case& c : cases) {
    pc::PcOptions o;
    std::string error;
    // Parsing succeeds even for the rows that are refused, because the rule lies wholly in the
    // check that follows.
    ASSERT_TRUE(pc::ParseOptions(c.args, o, error)) << error;
    EXPECT_EQ(pc::CheckHeadlessOptions(o, error), c.accepted) << c.args.size();
    if (!c.accepted) {
      EXPECT_NE(error.find("needs a script"), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
  }
}

}  // namespace
