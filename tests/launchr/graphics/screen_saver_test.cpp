// The screen saver: colour schemes by date, the kaleidoscope's steps and
// figure, how it ends, and the screen coming back exactly whatever happens to
// the saved-screen file.
#include "launchr/graphics/screen_saver.h"

#include <atomic>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "launchr/base/shared_state.h"
#include "launchr/graphics/graphics_support.h"
#include "launchr/graphics/saved_screen.h"
#include "launchr/graphics/saver_colours.h"
#include "launchr/input/read_key.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace {

using graphics_test::GraphicsTest;
using graphics_test::kPaper;
using graphics_test::PatternScreen;

// Copies the four planes one after another, plane p starting at p * kPlaneBytes, so that one
// comparison covers the whole picture.
std::vector<uint8_t> Planes() {
  std::vector<uint8_t> planes(4 * platform::kPlaneBytes);
  for (int p = 0; p < 4; ++p) {
    std::memcpy(planes.data() + p * platform::kPlaneBytes, platform::VideoPlane(p),
                platform::kPlaneBytes);
  }
  return planes;
}

// The planes as the saver must leave them: as before, with pixel (0, 0) black,
// which the picture routines plot before they save.
std::vector<uint8_t> PlanesWithOriginBlack() {
  std::vector<uint8_t> planes = Planes();
  // The top bit of a plane's first byte belongs to pixel (0, 0). Clearing it in all four planes
  // makes the pixel colour 0 and leaves its seven neighbours alone.
  for (int p = 0; p < 4; ++p) planes[p * platform::kPlaneBytes] &= 0x7F;
  return planes;
}

// Writes out the first `length` colours with blanks between them, so that a mismatch prints a
// readable list. Entries past `length` are not looked at.
std::string TableText(const launchr::SaverColourTable& table) {
  std::string text;
  for (int i = 0; i < table.length; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(table.colours[static_cast<size_t>(i)]);
  }
  return text;
}

// Fixture for the saver's pure calculations, for single steps on a SaverStateRecord, and for whole
// runs. ScreenSaver() does not return until something ends it, so a whole run stays on the test's
// thread while a second thread plays the user and watches the video generation to know when to
// act.
class ScreenSaverTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Tests here overwrite launchr globals such as TempDir, NodeNumber and IdleSeconds, so the
    // shared state is reset before a test begins.
    launchr::ResetSharedState();
    launchr::ResetInputHub();
    // 10 March lies outside the December and July dates that select a scheme of their own.
    platform::TestSetClock(2026, 3, 10, 14, 0, 0);
  }

  // Runs the saver on another thread's watch: `during` is called once the saver
  // has drawn (the video generation moved on), so that it acts while the saver
  // runs. A safety timeout presses a key so that a saver that fails to end
  // never hangs the test.
  template <typename During>
  void RunSaverWith(During during) {
    std::atomic<bool> done{false};
    // The watcher has to exist before ScreenSaver() is called, because that call blocks this
    // thread. It may hold references to locals since it is joined before they go away.
    std::thread watcher([&] { during(done); });
    launchr::ScreenSaver();
    // Set before the join: if the saver ended early, a watcher still waiting for drawing sees this
    // and stops waiting.
    done = true;
    watcher.join();
  }

  // Runs the saver until the key is typed, once it has started drawing.
  void RunSaverEndedBy(uint8_t character, uint8_t scan) {
    // The key has to come while the saver runs, since keys typed earlier are left waiting and do
    // not end it. One change of the screen is taken as the sign that it is at work.
    RunSaverWith([&](const std::atomic<bool>& done) {
      WaitForDrawing(Generation(), 1, done);
      platform::TestPushKey(character, scan);
    });
  }

  // The counter is atomic, so the watcher can read it while the saver draws on the other thread.
  static uint32_t Generation() { return platform::Pc().video.generation.load(); }

  // Waits until the video generation has moved `steps` past `from`, or the
  // saver ended.
  static bool WaitForDrawing(uint32_t from, uint32_t steps, const std::atomic<bool>& done) {
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFFE to 1 is 3 steps.
    platform::TestWaitFor([&] { return Generation() - from >= steps || done; });
    // Worked out again, so that a wait cut short by `done` is reported as false unless the steps
    // were reached anyway.
    return Generation() - from >= steps;
  }
};

TEST_F(ScreenSaverTest, SchemeFollowsTheDate) {
  struct Case {
    int month, day, scheme;
  };
  // Both ranges include their ends, 15 to 31 December and 1 to 7 July, and the days just outside
  // give 0, which means no dated scheme. 24 November shows that the day alone does not decide.
  const Case cases[] = {
      {.month = 12, .day = 24, .scheme = launchr::kSaverDecemberScheme},
      {.month = 12, .day = 15, .scheme = launchr::kSaverDecemberScheme},
      {.month = 12, .day = 31, .scheme = launchr::kSaverDecemberScheme},
      {.month = 12, .day = 14, .scheme = 0},
      {.month = 7, .day = 1, .scheme = launchr::kSaverJulyScheme},
      {.month = 7, .day = 7, .scheme = launchr::kSaverJulyScheme},
      {.month = 7, .day = 8, .scheme = 0},
      {.month = 6, .day = 30, .scheme = 0},
      {.month = 1, .day = 1, .scheme = 0},
      {.month = 11, .day = 24, .scheme = 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launchr::SaverSchemeForDate(c.month, c.day), c.scheme) << c.month << "/" << c.day;
  }
}

TEST_F(ScreenSaverTest, ColourTablesOfEveryScheme) {
  struct Case {
    int scheme;
    const char* colours;
  };
  // Tables have 14 or 15 colours, for example two runs of seven or three runs of five. The step
  // code wraps at the table's own length, so the length matters as much as the colours.
  const Case cases[] = {
      {launchr::kSaverDecemberScheme, "10 10 10 10 10 10 10 15 15 15 15 15 15 15"},
      {launchr::kSaverJulyScheme, "8 8 8 8 8 15 15 15 15 15 7 7 7 7 7"},
      {1, "8 8 8 8 8 9 9 9 9 9 11 11 11 11 11"},
      {2, "1 2 3 4 5 6 7 6 5 4 3 2 1 0"},
      {3, "12 12 12 12 12 15 15 15 15 15 13 13 13 13 13"},
      {4, "10 10 10 10 10 10 10 14 14 14 14 14 14 14"},
      {5, "9 9 9 9 9 9 9 14 14 14 14 14 14 14"},
      {6, "8 8 8 8 8 15 15 15 15 15 14 14 14 14 14"},
      {7, "8 8 9 9 10 10 11 11 12 12 13 13 14 14"},
  };
  for (const Case& c : cases) {
    const launchr::SaverColourTable table = launchr::SaverColours(c.scheme);
    EXPECT_EQ(TableText(table), c.colours) << "scheme " << c.scheme;
    EXPECT_TRUE(table.length == 14 || table.length == 15);
  }
}

TEST_F(ScreenSaverTest, RandomSchemeNumber) {
  struct Case {
    double r;
    int scheme;
  };
  // The range 0 to 1 is cut into seven equal parts: 0.5 * 7 = 3.5 lies in the fourth. A value of
  // 1.0 would fall in an eighth part and is held at 7, and a negative one is held at 1. The pair
  // around 1/7 checks the first boundary from both sides.
  const Case cases[] = {{0.0, 1}, {1.0 / 7 - 1e-9, 1}, {1.0 / 7 + 1e-9, 2}, {0.5, 4}, {0.999999, 7},
                        {1.0, 7}, {-0.25, 1},          {6.0 / 7, 7}};
  for (const Case& c : cases) EXPECT_EQ(launchr::SaverRandomScheme(c.r), c.scheme) << c.r;
}

TEST_F(ScreenSaverTest, VelocitiesAreTheNineEvenSteps) {
  // The fixed seed makes the draws repeatable, so the test cannot fail by chance on one run and
  // pass on another.
  platform::RandomSeed(12345);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) seen.insert(launchr::SaverVelocity());
  // Comparing sets checks both directions: all nine values turn up and no other does. Zero is not
  // among them, so a coordinate never gets a step that leaves it standing still.
  EXPECT_EQ(seen, (std::set<int>{-6, -4, -2, 2, 4, 6, 8, 10, 12}));
}

TEST_F(ScreenSaverTest, FigureMirrorsAndSwapsTheAxes) {
  struct Case {
    launchr::SaverEntry entry;
    std::array<launchr::SaverLine, 8> lines;
  };
  const Case cases[] = {
      // The start entry: 0.75 * 250 = 187.5 and 0.75 * 290 = 217.5 round to the
      // even 188, 218.
      {{{250, 170}, {290, 110}},
       {{{250, 170, 290, 110},
         {389, 170, 349, 110},
         {250, 309, 290, 369},
         {389, 309, 349, 369},
         {226, 188, 146, 218},
         {411, 188, 491, 218},
         {226, 292, 146, 262},
         {411, 292, 491, 262}}}},
      // 0.75 * 254 = 190.5 rounds down to the even 190.
      {{{254, 170}, {290, 110}},
       {{{254, 170, 290, 110},
         {385, 170, 349, 110},
         {254, 309, 290, 369},
         {385, 309, 349, 369},
         {226, 190, 146, 218},
         {411, 190, 491, 218},
         {226, 289, 146, 262},
         {411, 289, 491, 262}}}},
      // An unused entry: the corners and (637, 0), (637, 479).
      {{{0, 0}, {0, 0}},
       {{{0, 0, 0, 0},
         {639, 0, 639, 0},
         {0, 479, 0, 479},
         {639, 479, 639, 479},
         {0, 0, 0, 0},
         {637, 0, 637, 0},
         {0, 479, 0, 479},
         {637, 479, 637, 479}}}},
  };
  for (const Case& c : cases) {
    const auto lines = launchr::SaverFigure(c.entry);
    for (size_t i = 0; i < 8; ++i) {
      const launchr::SaverLine& got = lines[i];
      const launchr::SaverLine& want = c.lines[i];
      // Compared as lists of four numbers, so that a failure prints both lines in full.
      EXPECT_EQ(std::vector<int>({got.x1, got.y1, got.x2, got.y2}),
                std::vector<int>({want.x1, want.y1, want.x2, want.y2}))
          << "entry (" << c.entry.first.x << ", " << c.entry.first.y << "), line " << i + 1;
    }
  }
}

// A step moves to the next trail entry, erases in black the figure stored there and draws the new
// one in its place. Until the trail has filled up, the entry to erase is still all zeros, and its
// figure shrinks to six single pixels.
TEST_F(ScreenSaverTest, EarlyStepsEraseOnlyTheUnusedEntriesCornerPixels) {
  Paper();
  platform::RandomSeed(7);
  launchr::SaverStateRecord state;
  launchr::StartSaver(state, launchr::SaverColours(launchr::kSaverDecemberScheme));
  launchr::SaverStep(state);
  // The entries count from 1 and the start position is entry 1, so the first step fills entry 2.
  // The start figure itself is not drawn.
  EXPECT_EQ(state.current_entry, 2);
  EXPECT_EQ(state.colour_index, 1);
  const int corners[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {637, 0}, {637, 479}};
  for (const auto& corner : corners) {
    EXPECT_EQ(platform::ReadPixel(corner[0], corner[1]), 0) << corner[0] << ", " << corner[1];
  }
  // Nothing else is black: everything else drawn is the new figure in
  // colour 10.
  EXPECT_EQ(graphics_test::CountColour(0), 6);
  EXPECT_GT(graphics_test::CountColour(10), 0);
  // Adding up to the full screen rules out a pixel in any further colour.
  EXPECT_EQ(graphics_test::CountColour(10) + 6 + graphics_test::CountColour(kPaper), 640 * 480);
}

TEST_F(ScreenSaverTest, FifteenthStepErasesTheStartFigureThatWasNeverDrawn) {
  // A state just before its fifteenth step: entry 15 is current and moves on by
  // (2, 2).
  launchr::SaverStateRecord state;
  launchr::StartSaver(state, launchr::SaverColours(launchr::kSaverDecemberScheme));
  // The entry number counts from 1, so entry 15 is trail[14], the last one, and the next step must
  // wrap to entry 1.
  state.current_entry = 15;
  state.colour_index = 14;
  state.trail[14] = launchr::SaverEntry{{100, 100}, {120, 104}};
  state.dx1 = state.dy1 = state.dx2 = state.dy2 = 2;
  // Copied before the step, which overwrites trail[0] with the moved entry.
  const launchr::SaverEntry start = state.trail[0];
  // Entry 15 plus (2, 2) at both ends: (100, 100) becomes (102, 102) and (120, 104) becomes (122,
  // 106).
  const launchr::SaverEntry moved{{102, 102}, {122, 106}};

  Paper();
  // Black first and the new figure second, the order the step must follow too. Where the two
  // figures cross, the later one wins, and the reverse order would leave gaps in the new lines.
  launchr::DrawSaverFigure(start, 0);
  launchr::DrawSaverFigure(moved, 10);
  const std::vector<uint8_t> expected = Planes();

  Paper();
  launchr::SaverStep(state);
  EXPECT_EQ(state.current_entry, 1);
  EXPECT_EQ(state.colour_index, 1);  // back to 1 after 14 on a table of 14
  EXPECT_EQ(state.trail[0].first.x, 102);
  EXPECT_EQ(state.trail[0].second.y, 106);
  EXPECT_EQ(Planes(), expected);
  EXPECT_EQ(platform::ReadPixel(250, 170),
            0);  // the start figure's end point, now black
}

TEST_F(ScreenSaverTest, OnTwentyFourthDecemberColoursRepeatEveryFourteenLines) {
  platform::RandomSeed(99);
  launchr::SaverStateRecord state;
  launchr::StartSaver(state, launchr::SaverColours(launchr::SaverSchemeForDate(12, 24)));
  std::vector<int> drawn;
  // Thirty steps run through the 14 colours twice and start a third time. They also pass the point
  // where the 15 trail entries are reused, so the two cycles are seen to run independently.
  for (int step = 0; step < 30; ++step) {
    // A clean screen for each step leaves the lines of that step as the only ones in a scheme
    // colour.
    Paper();
    launchr::SaverStep(state);
    const launchr::SaverEntry& entry = state.trail[static_cast<size_t>(state.current_entry - 1)];
    // The first point is an end of the figure's first line, so it is sure to carry the colour of
    // the step.
    drawn.push_back(platform::ReadPixel(entry.first.x, entry.first.y));
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i], i % 14 < 7 ? 10 : 15) << "line " << i + 1;
  }
}

TEST_F(ScreenSaverTest, PointsStayOnTheScreen) {
  platform::RandomSeed(2024);
  launchr::SaverStateRecord state;
  launchr::StartSaver(state, launchr::SaverColours(1));
  // A thousand steps of up to 12 pixels meet the edges many times. Looking at the newest entry is
  // enough, as the older ones were checked when they were made.
  for (int step = 0; step < 1000; ++step) {
    launchr::SaverStep(state);
    const launchr::SaverEntry& e = state.trail[static_cast<size_t>(state.current_entry - 1)];
    for (const launchr::SaverPoint& p : {e.first, e.second}) {
      ASSERT_TRUE(p.x >= 0 && p.x <= 639 && p.y >= 0 && p.y <= 479)
          << "step " << step << ": (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST_F(ScreenSaverTest, AKeyEndsItIsConsumedAndTheScreenComesBackFromTheFile) {
  struct Case {
    const char* name;
    uint8_t character, scan;
  };
  // F1 has character 0 and is known by its scan code alone, so the saver must not take a zero
  // character for no key.
  const Case cases[] = {{.name = "letter", .character = 'x', .scan = 0x2D},
                        {.name = "Enter", .character = 13, .scan = 0x1C},
                        {.name = "F1", .character = 0, .scan = 59}};
  for (const Case& c : cases) {
    PatternScreen();
    // Taken before the run, while the screen still shows the pattern; saving plots the origin
    // black, so that pixel is expected to differ.
    const std::vector<uint8_t> expected = PlanesWithOriginBlack();
    RunSaverEndedBy(c.character, c.scan);
    EXPECT_EQ(Planes(), expected) << c.name;
    // The key that ended the saver must not reach whatever reads the keyboard next.
    EXPECT_EQ(platform::KeyboardWaiting(), 0) << c.name;
    const std::string file = HostFile("TEMPDIM.01");
    ASSERT_GE(file.size(), 4u) << c.name;
    // The file starts with width and height, low byte first: 224 + 1 * 256 = 480 rows.
    EXPECT_EQ(file.substr(0, 4), graphics_test::Bytes({80, 0, 224, 1})) << c.name;  // 80 x 480
  }
}

TEST_F(ScreenSaverTest, DrawsUntilAKeyIsTyped) {
  PatternScreen();
  const std::vector<uint8_t> expected = PlanesWithOriginBlack();
  // Written by the watcher thread and read after RunSaverWith has joined it, so a plain bool is
  // enough.
  bool saw_lines = false;
  RunSaverWith([&](const std::atomic<bool>& done) {
    WaitForDrawing(Generation(), 200, done);
    // If the saver had stopped by itself, `done` would be set by now and this would be false.
    saw_lines = !done;
    platform::TestPushKey('q', 0x10);
  });
  EXPECT_TRUE(saw_lines);
  EXPECT_EQ(Planes(), expected);
  EXPECT_EQ(platform::KeyboardWaiting(), 0);
}

TEST_F(ScreenSaverTest, KeysTypedBeforeItStartsWaitForTheMenu) {
  // Typed in the same instant as the saver's keys went down: the saver ends only on the key typed
  // while it runs, and the earlier ones are still there, in order, in front of any typed after.
  PatternScreen();
  const std::vector<uint8_t> expected = PlanesWithOriginBlack();
  // Pushed before the saver starts, so both keys are already waiting when it looks at the keyboard
  // for the first time.
  platform::TestPushKey(0, 80);     // Down
  platform::TestPushKey('\r', 28);  // Enter
  bool ran = false;
  RunSaverWith([&](const std::atomic<bool>& done) {
    // Fifty changes of the screen with two keys waiting show that these do not end it.
    ran = WaitForDrawing(Generation(), 50, done);
    platform::TestPushKey('q', 0x10);  // ends it
  });
  EXPECT_TRUE(ran) << "the waiting keys ended the saver";
  EXPECT_EQ(Planes(), expected);
  // Two keys are left, not three: the 'q' was taken, although it was typed last.
  ASSERT_EQ(platform::KeyboardWaiting(), 2);
  platform::KeyStroke key;
  ASSERT_TRUE(platform::KeyboardRead(key));
  EXPECT_EQ(key.scan, 80);
  ASSERT_TRUE(platform::KeyboardRead(key));
  EXPECT_EQ(key.character, '\r');
}

TEST_F(ScreenSaverTest, AModifierPressedWhileItRunsEndsIt) {
  const uint8_t modifiers[] = {platform::kShiftLeft, platform::kShiftRight, platform::kShiftCtrl,
                               platform::kShiftAlt};
  for (uint8_t modifier : modifiers) {
    // Num Lock is on from the start and stays on, so the modifier is the one thing that changes.
    // Setting it in each round also releases the modifier of the round before.
    platform::TestSetShiftState(platform::kShiftNumLock);
    PatternScreen();
    const std::vector<uint8_t> expected = PlanesWithOriginBlack();
    bool pressed_while_running = false;
    RunSaverWith([&](const std::atomic<bool>& done) {
      pressed_while_running = WaitForDrawing(Generation(), 50, done);
      platform::TestSetShiftState(platform::kShiftNumLock | modifier);
    });
    // Printed as an int, since a uint8_t would go out as a character.
    EXPECT_TRUE(pressed_while_running) << int{modifier};
    EXPECT_EQ(Planes(), expected) << int{modifier};
  }
  platform::TestSetShiftState(platform::kShiftNumLock);
}

// The keys that call the saver are still down when it starts, so a held modifier must not count as
// a new press. The test goes through held, released and pressed again, and the last of these alone
// may end the run.
TEST_F(ScreenSaverTest, TheHotKeyHeldAtTheStartEndsItOnlyWhenPressedAgain) {
  const uint8_t hot = platform::kShiftCtrl | platform::kShiftAlt | platform::kShiftLeft;
  platform::TestSetShiftState(hot);
  PatternScreen();
  const std::vector<uint8_t> expected = PlanesWithOriginBlack();
  bool ran_while_held = false;
  bool ran_after_release = false;
  RunSaverWith([&](const std::atomic<bool>& done) {
    // Many steps go by with the keys still held, and after they are let go.
    ran_while_held = WaitForDrawing(Generation(), 400, done);
    // Letting go is a change of the shift state too, but it must not count as activity.
    platform::TestSetShiftState(0);
    ran_after_release = WaitForDrawing(Generation(), 400, done);
    // One Shift key is enough; the full combination is not needed to end the saver.
    platform::TestSetShiftState(platform::kShiftLeft);
  });
  EXPECT_TRUE(ran_while_held);
  EXPECT_TRUE(ran_after_release);
  EXPECT_EQ(Planes(), expected);
  platform::TestSetShiftState(platform::kShiftNumLock);
}

TEST_F(ScreenSaverTest, ScreenComesBackWhenTheFileCannotBeWritten) {
  struct Case {
    const char* name;
    const char* temp_dir;
    bool noise;             // a screen too varied for a picture file
    bool name_is_a_folder;  // "tempdim.01" taken by a directory
  };
  // In none of these cases is there a usable picture file, so the screen has to come back from a
  // copy kept elsewhere.
  const Case cases[] = {
      {.name = "missing temporary directory",
       .temp_dir = "C:\\NOSUCH\\",
       .noise = false,
       .name_is_a_folder = false},
      {.name = "name taken by a directory",
       .temp_dir = "C:\\",
       .noise = false,
       .name_is_a_folder = true},
      {.name = "screen too varied to save",
       .temp_dir = "C:\\",
       .noise = true,
       .name_is_a_folder = false},
  };
  for (const Case& c : cases) {
    launchr::TempDir = c.temp_dir;
    if (c.name_is_a_folder) std::filesystem::create_directory(dir_ / "TEMPDIM.01");
    if (c.noise) {
      // A fixed seed gives the same noise on each run. Random bytes seldom repeat, so the file's
      // packets cannot shorten them.
      std::mt19937 random(5);
      for (int p = 0; p < 4; ++p) {
        for (int i = 0; i < platform::kPlaneBytes; ++i) {
          platform::VideoPlane(p)[i] = static_cast<uint8_t>(random());
        }
      }
    } else {
      PatternScreen();
    }
    const std::vector<uint8_t> expected = PlanesWithOriginBlack();
    RunSaverEndedBy('x', 0x2D);
    EXPECT_EQ(Planes(), expected) << c.name;
    EXPECT_EQ(platform::KeyboardWaiting(), 0) << c.name;
    // Clears the name for the next case, which would otherwise find the folder in its way. The
    // error code form keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(dir_ / "TEMPDIM.01", ignored);
  }
}

TEST_F(ScreenSaverTest, ScreenComesBackWhenTheFileIsSpoiledBeforeItIsRead) {
  struct Case {
    const char* name;
    int keep_bytes;  // the file cut to this length; -1 = replaced by a small
                     // valid picture
  };
  // The last case is the hard one: the file loads without an error but is not the picture that was
  // saved, so a successful load does not prove that the screen is back.
  const Case cases[] = {{"deleted", 0}, {"cut short", 5000}, {"header only", 4}, {"other", -1}};
  for (const Case& c : cases) {
    PatternScreen();
    launchr::SavedScreenRecord saved;
    // Saving and restoring are called directly here, because the file has to be changed between
    // the two.
    launchr::SaveWholeScreen(saved);
    // Without a written file there would be nothing to spoil, and the case would pass without
    // testing anything.
    ASSERT_TRUE(saved.file_written) << c.name;
    // Taken after saving, so the black origin is already in it and needs no correction.
    const std::vector<uint8_t> expected = Planes();
    const std::string file = HostFile("TEMPDIM.01");
    if (c.keep_bytes == 0) {
      std::filesystem::remove(dir_ / "TEMPDIM.01");
    } else if (c.keep_bytes > 0) {
      WriteHostFile("TEMPDIM.01", file.substr(0, static_cast<size_t>(c.keep_bytes)));
    } else {
      // One byte column of one row, valid and drawn cleanly.
      WriteHostFile("TEMPDIM.01", graphics_test::Bytes({1, 0,    1, 0, 2, 0,    0, 0xFF, 2, 0,
                                                        0, 0xFF, 2, 0, 0, 0xFF, 2, 0,    0, 0xFF}));
    }
    // Wipes the pattern, so that pixels can be right afterwards only if they were really restored.
    Paper();
    launchr::RestoreWholeScreen(saved);
    EXPECT_EQ(Planes(), expected) << c.name;
  }
}

TEST_F(ScreenSaverTest, WorkstationNumberNamesTheFileInTheTemporaryDirectory) {
  std::filesystem::create_directory(dir_ / "TMP");
  struct Case {
    const char* node;
    const char* temp_dir;
    const char* host_name;
  };
  const Case cases[] = {{.node = "03", .temp_dir = "C:\\", .host_name = "TEMPDIM.03"},
                        {.node = "17", .temp_dir = "C:\\TMP\\", .host_name = "TMP/TEMPDIM.17"}};
  for (const Case& c : cases) {
    launchr::NodeNumber = c.node;
    launchr::TempDir = c.temp_dir;
    EXPECT_EQ(launchr::SavedScreenName(), std::string("tempdim.") + c.node);
    PatternScreen();
    RunSaverEndedBy('x', 0x2D);
    EXPECT_TRUE(HostFileExists(c.host_name)) << c.host_name;
  }
}

TEST_F(ScreenSaverTest, SaverDueOnHeldKeysOrAfterTheIdleTime) {
  constexpr uint8_t kCtrlAlt = platform::kShiftCtrl | platform::kShiftAlt;
  struct Case {
    uint8_t shift;
    int idle_seconds;
    int waited_seconds;  // since the last activity, on the PC's clock
    bool idle_counts;
    bool due;
  };
  // The idle time must be exceeded, not just reached: 60 of 60 seconds is not due, 61 is. Ctrl and
  // Alt with either Shift make the saver due at once, even where idle time does not count or is
  // set to 0.
  const Case cases[] = {
      // exactly the idle time
      {.shift = 0, .idle_seconds = 60, .waited_seconds = 60, .idle_counts = true, .due = false},
      // past it
      {.shift = 0, .idle_seconds = 60, .waited_seconds = 61, .idle_counts = true, .due = true},
      // idle time does not count
      {.shift = 0, .idle_seconds = 60, .waited_seconds = 61, .idle_counts = false, .due = false},
      // 0: never by idle time
      {.shift = 0, .idle_seconds = 0, .waited_seconds = 3000, .idle_counts = true, .due = false},
      // the saver keys
      {.shift = kCtrlAlt | platform::kShiftLeft,
       .idle_seconds = 60,
       .waited_seconds = 0,
       .idle_counts = false,
       .due = true},
      {.shift = kCtrlAlt | platform::kShiftRight,
       .idle_seconds = 0,
       .waited_seconds = 0,
       .idle_counts = true,
       .due = true},
      // no Shift key
      {.shift = kCtrlAlt,
       .idle_seconds = 60,
       .waited_seconds = 0,
       .idle_counts = true,
       .due = false},
      // no Alt
      {.shift = platform::kShiftCtrl | platform::kShiftLeft,
       .idle_seconds = 60,
       .waited_seconds = 0,
       .idle_counts = true,
       .due = false},
  };
  for (const Case& c : cases) {
    launchr::IdleSeconds = c.idle_seconds;
    platform::TestSetShiftState(c.shift);
    // The clock goes back to 14:00:00 for each case, so the activity is noted at a known time and
    // the wait is exact.
    platform::TestSetClock(2026, 3, 10, 14, 0, 0);
    launchr::IdleTimerRecord idle;
    launchr::NoteActivity(idle);
    // Splits the wait into minutes and seconds: 61 becomes 14:01:01 and 3000 becomes 14:50:00. The
    // hour stays fixed, so a wait has to be under 3600 seconds.
    platform::TestSetClock(2026, 3, 10, 14, c.waited_seconds / 60, c.waited_seconds % 60);
    EXPECT_EQ(launchr::SaverDue(idle, c.idle_counts), c.due)
        << "shift " << int(c.shift) << ", idle " << c.idle_seconds << ", waited "
        << c.waited_seconds;
  }
}

TEST_F(ScreenSaverTest, AClockThatWentBackPastMidnightStartsTheIdleTimeAgain) {
  launchr::IdleSeconds = 60;
  platform::TestSetClock(2026, 3, 10, 23, 59, 30);
  launchr::IdleTimerRecord idle;
  launchr::NoteActivity(idle);
  // 75 seconds have really passed, more than the 60 allowed, but the time of day has dropped from
  // 23:59:30 to 0:00:45. The saver must not become due on such a jump.
  platform::TestSetClock(2026, 3, 11, 0, 0, 45);
  EXPECT_FALSE(launchr::SaverDue(idle, true)) << "the idle time starts again at midnight";
  // This is 61 seconds after the check before and 106 after midnight, so the limit of 60 is passed
  // from either starting point.
  platform::TestSetClock(2026, 3, 11, 0, 1, 46);
  EXPECT_TRUE(launchr::SaverDue(idle, true));
}

}  // namespace
