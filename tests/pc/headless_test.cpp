// The headless backend following a script on a private PC block: keys into the ring, shift keys,
// mouse, waits and expectations with their verdicts, tones, text dumps and screenshots.
#include "pc/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "pc/pc_wake.h"
#include "pc/script_fixture.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace {

// A test loads a script and drives it with TurnAt, whose argument is the script's clock in
// milliseconds. True means the script has more to do; false means it has ended, and ExitCode() and
// Report() then hold the verdict. A second argument of false stands for a PC that has switched
// itself off.
class Headless : public pc_test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A space (20h) in attribute 07h, so the screen reads as empty and text searches find only
    // what a test has put there.
    for (auto& cell : platform::Pc().video.text_cells) cell = 0x0720;
  }
  // Empties the ring while collecting, so a second call returns only keys stored since the first,
  // and a script waiting for room can go on. The words have the BIOS layout, scan code high and
  // character low.
  std::vector<uint16_t> Keys() {
    std::vector<uint16_t> words;
    platform::KeyStroke key;
    while (platform::KeyboardRead(key)) {
      words.push_back(static_cast<uint16_t>(key.scan << 8 | key.character));
    }
    return words;
  }
  // Writes one cell per byte, starting at column 0. Cells behind the text keep their content, so a
  // shorter text does not erase a longer one.
  void ShowText(int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      // The inner cast matters for characters from 80h up: with a signed char, \xC9 would widen to
      // FFC9h and overwrite the attribute 07h.
      platform::Pc().video.text_cells[row * 80 + i] =
          static_cast<uint16_t>(0x0700 | static_cast<uint8_t>(text[i]));
    }
    // Raised after the cells are written, so a reader that sees the new generation finds the
    // complete text.
    platform::Pc().video.generation.fetch_add(1);
  }
};

// A turn that waits sleeps until what it waits for can have happened, however far its deadline:
// a program drawing ends the sleep of wait-text, the loop being woken (the interpreter's end, a
// host signal) that of wait-exit. Neither waits out its 20 s deadline.
TEST_F(Headless, AWaitingTurnEndsWhenThePictureChangesOrTheLoopIsWoken) {
  Load("wait-text \"READY\" 20000\nwait-exit 20000\n");
  pc::PcStatus status;
  status.wakes_on_end = true;
  const auto started = std::chrono::steady_clock::now();
  status.wakes = pc::PcLoopWakes();
  // The text is drawn, and then the loop woken, once the turn sleeps.
  const pid_t turning = gettid();
  bool asleep = false;
  std::thread drawer([&] {
    asleep = platform::TestWaitUntilAsleep(turning);
    const std::string text = "READY";
    for (size_t i = 0; i < text.size(); ++i) {
      platform::Pc().video.text_cells[i] = static_cast<uint16_t>(0x0700 | text[i]);
    }
    platform::MarkVideoChanged();
  });
  EXPECT_TRUE(presenter_->Turn(platform::Pc(), status));  // sleeps until the text is drawn
  drawer.join();
  EXPECT_TRUE(asleep);
  status.wakes = pc::PcLoopWakes();
  asleep = false;
  std::thread waker([&] {
    asleep = platform::TestWaitUntilAsleep(turning);
    pc::WakePcLoop();
  });
  EXPECT_TRUE(presenter_->Turn(platform::Pc(), status));  // finds the text; wait-exit sleeps
  waker.join();
  EXPECT_TRUE(asleep);
  status.program_running = false;
  EXPECT_FALSE(presenter_->Turn(platform::Pc(), status));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// The space before {Enter} is itself typed (3920h), and {{ stands for one '{' (1A7Bh). That makes
// 15 words, just what the ring holds, so one turn is enough.
TEST_F(Headless, TypeStoresTheBiosWordsOfCharactersAndNamedKeys) {
  Load("type aB1 {Enter}{Esc}{F1}{F12}{Ctrl+X}{Alt+M}{Shift+Tab}{Ctrl+End}{Alt+/}{Up}{{\n");
  EXPECT_FALSE(TurnAt(0));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed);
  const std::vector<uint16_t> expected = {0x1E61, 0x3042, 0x0231, 0x3920, 0x1C0D,
                                          0x011B, 0x3B00, 0x8600, 0x2D18, 0x3200,
                                          0x0F00, 0x7500, 0x3500, 0x4800, 0x1A7B};
  EXPECT_EQ(Keys(), expected);
}

// The first turn stores a to o. Once Keys() has made room, the second stores p to t and then Z, 6
// more, making 21 in order with none lost or repeated.
TEST_F(Headless, TypeWaitsForRoomInAFullRing) {
  Load("type abcdefghijklmnopqrst\ntype Z\n");
  EXPECT_TRUE(TurnAt(0)) << "15 keys fit; the rest wait";
  EXPECT_EQ(platform::KeyboardWaiting(), platform::kKeyRingCapacity);
  std::vector<uint16_t> all = Keys();
  EXPECT_FALSE(TurnAt(5));
  for (uint16_t w : Keys()) all.push_back(w);
  ASSERT_EQ(all.size(), 21u);
  EXPECT_EQ(all[0] & 0xFF, 'a');
  EXPECT_EQ(all[19] & 0xFF, 't');
  EXPECT_EQ(all[20], 0x2C5A);
}

// The ring is never emptied here. The wait runs from the turn at 0, and a turn at exactly
// kKeyRingWaitMs is still within it; one millisecond more fails the script.
TEST_F(Headless, AFullRingNobodyReadsFailsTheScript) {
  Load("type abcdefghijklmnopqrst\n");
  EXPECT_TRUE(TurnAt(0));
  EXPECT_TRUE(TurnAt(pc::kKeyRingWaitMs));
  EXPECT_FALSE(TurnAt(pc::kKeyRingWaitMs + 1));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  EXPECT_NE(Report().find("test.lnr:1: the keyboard buffer stayed full"), std::string::npos);
}

// Held keys also affect plain characters: c becomes Ctrl+C (2E03h) and a becomes 'A' (1E41h). The
// right Shift is never released, so it must be the only bit left among the low four, which hold
// the Shift, Ctrl and Alt keys.
TEST_F(Headless, HeldShiftKeysShowInTheStateAndChangeTheKeys) {
  Load("hold Ctrl\ntype c{End}\nrelease Ctrl\nhold LShift RShift\ntype {Tab}a\nrelease LShift\n");
  EXPECT_FALSE(TurnAt(0));
  const std::vector<uint16_t> expected = {0x2E03, 0x7500, 0x0F00, 0x1E41};
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(platform::KeyboardShiftState() & 0x0F, platform::kShiftRight);
}

// Num Lock starts on and the script turns it off, so Pad8 acts as Up (4800h) and not as the digit.
// Ins both stores its word and toggles its bit; the two lock keys store nothing.
TEST_F(Headless, LockKeysToggleTheirBits) {
  platform::TestSetShiftState(platform::kShiftNumLock);
  Load("type {NumLock}{Pad8}{Ins}{CapsLock}q\n");
  EXPECT_FALSE(TurnAt(0));
  const std::vector<uint16_t> expected = {0x4800, 0x5200, 0x1071};
  EXPECT_EQ(Keys(), expected) << "a typed character is the character, whatever Caps Lock says";
  EXPECT_EQ(platform::KeyboardShiftState(), platform::kShiftInsert | platform::kShiftCapsLock);
}

// With max_x at 319, x = 500 stops at 319, while y = 200 is within its limit and stays. In the
// second script both lines run in one turn, and the later one names no button, which releases
// those pressed before.
TEST_F(Headless, MouseMovesWithinTheDriversLimits) {
  platform::Pc().mouse.max_x.store(319);
  Load("mouse 500 200 left\n");
  EXPECT_FALSE(TurnAt(0));
  EXPECT_EQ(platform::Pc().mouse.x.load(), 319);
  EXPECT_EQ(platform::Pc().mouse.y.load(), 200);
  EXPECT_EQ(platform::Pc().mouse.buttons.load(), 1);
  Load("mouse 5 6 both\nmouse 7 8\n");
  EXPECT_FALSE(TurnAt(0));
  EXPECT_EQ(platform::Pc().mouse.x.load(), 7);
  EXPECT_EQ(platform::Pc().mouse.buttons.load(), 0);
}

// The 100 ms count from the turn that reaches the line, here at 1000, and not from 0. The wait is
// over at exactly 1100, and the key is typed in that same turn.
TEST_F(Headless, WaitLetsTimePass) {
  Load("wait 100\ntype x\n");
  EXPECT_TRUE(TurnAt(1000));
  EXPECT_TRUE(TurnAt(1099));
  EXPECT_EQ(platform::KeyboardWaiting(), 0);
  EXPECT_FALSE(TurnAt(1100));
  EXPECT_EQ(platform::KeyboardWaiting(), 1);
}

// The clock is set where the script says and runs on from there, as --clock starts it.
TEST_F(Headless, ClockSetsThePcsClock) {
  platform::TestSetClock(2026, 12, 20, 10, 0, 0);
  Load("clock \"2026-12-20 10:04:30\"\nwait 10\n");
  EXPECT_TRUE(TurnAt(1000));
  const double seconds = platform::ClockSeconds();
  EXPECT_GE(seconds, 10 * 3600 + 4 * 60 + 30);
  EXPECT_LT(seconds, 10 * 3600 + 4 * 60 + 32);
  EXPECT_EQ(platform::ClockDate().day, 20);
}

TEST_F(Headless, WaitTextPassesWhenTheTextComes) {
  Load("wait-text \"C:\\>\" 500\nexpect-text \"C:\\>\"\nexpect-no-text \"Bad command\"\n");
  EXPECT_TRUE(TurnAt(0));
  EXPECT_TRUE(TurnAt(400));
  ShowText(3, "C:\\>");
  EXPECT_FALSE(TurnAt(450));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed);
  EXPECT_EQ(Report(), "");
}

TEST_F(Headless, WaitGonePassesWhenTheTextGoes) {
  ShowText(3, "Bad command or file name");
  Load("wait-gone \"Bad command\" 500\nexpect-no-text \"Bad command\"\n");
  EXPECT_TRUE(TurnAt(0));
  EXPECT_TRUE(TurnAt(400));
  ShowText(3, std::string(24, ' '));
  EXPECT_FALSE(TurnAt(450));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed);
  EXPECT_EQ(Report(), "");
}

TEST_F(Headless, FailedExpectationsSayWhichWithTheScreensText) {
  struct Case {
    const char* script;
    int64_t at_ms;
    const char* message;
  };
  const Case cases[] = {
      {.script = "wait-text \"READY\" 300\n",
       .at_ms = 300,
       .message = "test.lnr:1: \"READY\" did not appear within 300 ms"},
      {.script = "expect-text \"READY\"\n",
       .at_ms = 0,
       .message = "test.lnr:1: \"READY\" is not on the screen"},
      {.script = "wait 1\nexpect-no-text \"Bad command\"\n",
       .at_ms = 1,
       .message = "test.lnr:2: \"Bad command\" is on the screen"},
      {.script = "wait-gone \"Bad command\" 300\n",
       .at_ms = 300,
       .message = "test.lnr:1: \"Bad command\" did not go within 300 ms"},
      {.script = "wait-exit 200\n",
       .at_ms = 200,
       .message = "test.lnr:1: the PC did not switch itself off within 200 ms"},
      {.script = "expect-tone 440\n",
       .at_ms = 0,
       .message = "no tone of 440 Hz has sounded (heard: none)"},
      {.script = "expect-tone 440 200\n",
       .at_ms = 200,
       .message = "no tone of 440 Hz has sounded within 200 ms (heard: none)"},
      {.script = "wait-idle 200\n",
       .at_ms = 200,
       .message = "test.lnr:1: the program did not come back for keys within 200 ms"},
  };
  for (const Case& c : cases) {
    TearDown();  // a fresh PC and report for each case
    SetUp();
    ShowText(0, "Bad command or file name");
    Load(c.script);
    bool going = true;
    for (int64_t t = 0; going; t += 50) {
      going = TurnAt(std::min(t, c.at_ms));
      if (t >= c.at_ms) break;
    }
    EXPECT_FALSE(going) << c.script;
    EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed) << c.script;
    const std::string report = Report();
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_NE(report.find("Screen text:\n  |Bad command or file name\n"), std::string::npos)
        << report;
  }
}

TEST_F(Headless, WaitExitAndTheEndOfTheScriptSwitchOff) {
  Load("wait-exit 1000\nexpect-text \"bye\"\n");
  ShowText(0, "bye");
  EXPECT_TRUE(TurnAt(0));
  // The PC going off satisfies wait-exit, and expect-text still reads the screen it left behind.
  EXPECT_FALSE(TurnAt(10, false));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed);
  // Typing into a PC that is off cannot succeed, and its screen will not change any more.
  Load("type x\n");
  EXPECT_FALSE(TurnAt(0, false));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  Load("wait-text \"never\" 60000\n");
  EXPECT_FALSE(TurnAt(0, false)) << "no waiting out the minute";
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  EXPECT_NE(Report().find("\"never\" is not on the screen, and the PC has switched off"),
            std::string::npos);
}

TEST_F(Headless, TonesAreRecordedFromTheSpeakerLog) {
  // Appends a record as the speaker would: the slot is filled first and the count raised
  // afterwards, so a reader never counts a tone that is not there yet. The log is a ring, hence
  // the modulo.
  auto sound = [](uint32_t hz, uint32_t ms) {
    platform::SpeakerState& s = platform::Pc().speaker;
    const uint32_t n = s.tone_count.load();
    s.log[n % platform::kToneLogSlots] = platform::ToneRecord{hz, ms, 0};
    s.tone_count.store(n + 1);
  };
  Load("wait 10\nexpect-tone 523\nexpect-tone 880\n");
  sound(523, 100);
  EXPECT_TRUE(TurnAt(0));
  sound(880, 55);
  EXPECT_FALSE(TurnAt(10));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed);
  // Tones stay listed in the order heard, also after an expect-tone has matched them.
  ASSERT_EQ(presenter_->tones().size(), 2u);
  EXPECT_EQ(presenter_->tones()[1].frequency_hz, 880u);
  EXPECT_EQ(presenter_->tones()[1].duration_ms, 55u);
}

TEST_F(Headless, ExpectToneWaitsForTheToneWithinItsTime) {
  Load("expect-tone 600 500\nexpect-tone 500\n");
  EXPECT_TRUE(TurnAt(0));
  EXPECT_TRUE(TurnAt(499)) << "not sounded yet";
  platform::SpeakerState& s = platform::Pc().speaker;
  s.log[0] = platform::ToneRecord{600, 55, 0};
  s.log[1] = platform::ToneRecord{500, 55, 0};
  s.tone_count.store(2);
  EXPECT_FALSE(TurnAt(500));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
}

// wait-idle: every key typed taken and a mouse press asked for (with a driver), then two looks at
// the empty ring; keys still waiting or a press not yet seen start the count again.
TEST_F(Headless, WaitIdleWaitsForTheProgramToTakeEverythingAndLookAgainTwice) {
  platform::KeyStroke key;
  Load("type ab\nmouse 10 10 left\nwait-idle 1000\n");
  EXPECT_TRUE(TurnAt(0));
  EXPECT_TRUE(platform::KeyboardRead(key));
  EXPECT_TRUE(TurnAt(1)) << "'b' is still waiting";
  EXPECT_TRUE(platform::KeyboardRead(key));
  EXPECT_EQ(key.character, 'b');
  EXPECT_FALSE(platform::KeyboardWaitForKey(0));
  EXPECT_FALSE(platform::KeyboardWaitForKey(0));
  EXPECT_TRUE(TurnAt(2)) << "the press has not been asked for";
  platform::Pc().mouse.unseen_presses.store(0);  // the program asked for the mouse's state
  EXPECT_TRUE(TurnAt(3));
  EXPECT_FALSE(platform::KeyboardWaitForKey(0));
  EXPECT_TRUE(TurnAt(4)) << "one look since";
  EXPECT_FALSE(platform::KeyboardWaitForKey(0));
  EXPECT_FALSE(TurnAt(5));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();

  // Without a mouse driver nobody asks for a press, which is not waited for.
  platform::Pc().mouse.driver_present.store(0);
  Load("mouse 20 20 left\nwait-idle 1000\n");
  EXPECT_TRUE(TurnAt(10));
  EXPECT_FALSE(platform::KeyboardWaitForKey(0));
  EXPECT_FALSE(platform::KeyboardWaitForKey(0));
  EXPECT_FALSE(TurnAt(11));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  Load("wait-idle 1000\n");
  EXPECT_FALSE(TurnAt(0, false));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  EXPECT_NE(Report().find("no program waits for keys"), std::string::npos) << Report();
}

// A wait-idle turn sleeps until the program looks at the empty ring, however far its deadline; a
// program polling needs two looks, one asleep on the ring one.
TEST_F(Headless, AProgramLookingForKeysEndsTheSleepOfWaitIdle) {
  Load("wait-idle 20000\n");
  pc::PcStatus status;
  status.wakes_on_end = true;
  status.wakes = pc::PcLoopWakes();
  const auto started = std::chrono::steady_clock::now();
  // Each look comes once the turn sleeps.
  const pid_t turning = gettid();
  for (int look = 0; look < 2; ++look) {
    bool asleep = false;
    std::thread program([&] {
      asleep = platform::TestWaitUntilAsleep(turning);
      platform::KeyStroke key;
      platform::KeyboardRead(key);
    });
    EXPECT_TRUE(presenter_->Turn(platform::Pc(), status));
    program.join();
    EXPECT_TRUE(asleep) << look;
  }
  EXPECT_FALSE(presenter_->Turn(platform::Pc(), status));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// A program asleep on the ring is idle after one look: after keys, one since they were stored,
// even before the wait began; after the mouse, one since the wait found the mouse read.
TEST_F(Headless, AProgramAsleepOnTheRingIsIdleAfterOneLook) {
  const auto fall_asleep = [] {
    std::thread program([] { platform::KeyboardWaitForKey(60'000); });
    while (platform::Pc().keyboard.key_sleepers.load() == 0) std::this_thread::yield();
    return program;
  };
  const auto wake = [](std::thread& program) {
    platform::KeyboardStore(platform::KeyStroke{'w', 0x11});  // a key ends its sleep, however late
    program.join();
    platform::KeyStroke key;
    EXPECT_TRUE(platform::KeyboardRead(key));
  };
  Load("type x\nwait 5\nwait-idle 1000\nmouse 1 1\nwait-idle 1000\n");
  EXPECT_TRUE(TurnAt(0));
  platform::KeyStroke key;
  EXPECT_TRUE(platform::KeyboardRead(key));
  std::thread program = fall_asleep();
  EXPECT_TRUE(TurnAt(5)) << "idle after the keys at once; asleep since before the mouse moved";
  wake(program);
  program = fall_asleep();
  EXPECT_FALSE(TurnAt(6));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  wake(program);
}

TEST_F(Headless, DumpTextAndScreenshotWriteFiles) {
  ShowText(0, "C:\\>dir");
  ShowText(2, "\xC9\xCD\xBB");
  const std::string text_file = dir_ + "/screen.txt";
  const std::string png_file = dir_ + "/screen.png";
  Load("dump-text \"" + text_file + "\"\nscreenshot \"" + png_file + "\"\n");
  EXPECT_FALSE(TurnAt(0));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  std::ifstream text(text_file, std::ios::binary);
  std::stringstream got;
  got << text.rdbuf();
  // Blanks at the end of a row are dropped, the empty row 1 stays as an empty line, and nothing
  // follows the last row with text. The three box-drawing characters come out as three bytes of
  // UTF-8 each.
  EXPECT_EQ(got.str(), "C:\\>dir\n\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n");

  std::ifstream png(png_file, std::ios::binary);
  std::string head(24, '\0');
  png.read(head.data(), 24);
  ASSERT_TRUE(png.good());
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // In a PNG, width and height follow the 8-byte signature and the 8 bytes of chunk length and
  // type, high byte first: 0280h is 640 and 01E0h is 480. The length 8 is given because the string
  // would otherwise end at its first zero byte.
  EXPECT_EQ(head.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xE0", 8)) << "640 x 480";
}

// wait-drawn needs a change after the last key and then a still picture; dump-times tells when
// the key was typed and the picture last changed, on the host's clock. Both judge the host's
// clock, which no test controls: the sleeps make the picture stand still for real, each at least
// as long as it asks, so that the outcome never depends on the load.
TEST_F(Headless, WaitDrawnWaitsForAStillPictureAfterTheKeyAndDumpTimesTellsWhen) {
  const std::string times_file = dir_ + "/times.txt";
  // Whole seconds rounded down and scaled to nanoseconds, so the value cannot lie after the key
  // that is typed next.
  const int64_t before = static_cast<int64_t>(std::time(nullptr)) * 1'000'000'000;
  platform::MarkVideoChanged();
  Load("type x\nwait-drawn 20\ndump-times \"" + times_file + "\"\n");
  EXPECT_TRUE(TurnAt(0));  // typed; the picture has not changed since
  // The stillness of the picture is measured in real time, so the test really sleeps as well as
  // moving the script's clock on.
  usleep(40 * 1000);
  EXPECT_TRUE(TurnAt(40)) << "still since before the key: not yet drawn";
  platform::MarkVideoChanged();
  EXPECT_TRUE(TurnAt(41)) << "changed just now";
  usleep(40 * 1000);
  EXPECT_FALSE(TurnAt(81));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  std::ifstream in(times_file);
  std::string key_name, drawn_name;
  int64_t key = 0, drawn = 0;
  in >> key_name >> key >> drawn_name >> drawn;
  EXPECT_EQ(key_name, "key");
  EXPECT_EQ(drawn_name, "drawn");
  EXPECT_GE(key, before);
  // The real sleep of 40 ms lies between key and change; asking for 30 leaves some slack. The
  // upper bound of a minute below catches a wrong unit or a clock with another starting point.
  EXPECT_GT(drawn, key + 30'000'000) << "the change came 40 ms after the key";
  EXPECT_LT(drawn, before + 60'000'000'000);
}

// No change follows the key, so a picture that merely stands still must not pass. The second
// number is the limit, and it is reached at exactly 100 ms.
TEST_F(Headless, WaitDrawnFailsAtItsLimit) {
  Load("type x\nwait-drawn 20 100\n");
  EXPECT_TRUE(TurnAt(0));
  EXPECT_TRUE(TurnAt(50));
  EXPECT_FALSE(TurnAt(100));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  EXPECT_NE(Report().find("did not stand still for 20 ms within 100 ms"), std::string::npos)
      << Report();
}

// The directory does not exist, so the file cannot be created. That must give kExitScriptError,
// which tells a script that could not be carried out from one whose expectation failed.
TEST_F(Headless, AFileThatCannotBeWrittenIsAScriptError) {
  Load("screenshot " + dir_ + "/no/such/dir/x.png\n");
  EXPECT_FALSE(TurnAt(0));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitScriptError);
  EXPECT_NE(Report().find("cannot create"), std::string::npos);
}

}  // namespace
