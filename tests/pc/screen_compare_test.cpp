// Screen comparison: PNG pictures read back pixel for pixel, differences counted outside the areas
// left out, and the expect-screen command of scripts passing, waiting and failing on a private PC.
#include "pc/screen_compare.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "pc/headless.h"
#include "pc/png_file.h"
#include "pc/script_fixture.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace {

// mkdtemp overwrites the X's of its argument in place, so the pattern has to be a writable array
// and not a pointer to a literal. The name is copied into the returned string before the array
// goes away. An empty string means that no directory could be made.
std::string MakeTempDir() {
  char pattern[] = "/tmp/lnr-compare-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir != nullptr ? dir : "";
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Reads up to the end of the stream, zero bytes included. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A frame in which every pixel differs from its neighbours.
pc::Frame PatternFrame() {
  pc::Frame frame;
  for (int y = 0; y < pc::kFrameHeight; ++y) {
    for (int x = 0; x < pc::kFrameWidth; ++x) {
      // The casts keep the low 8 bits, so the first two values wrap after 256 pixels. Neighbours
      // still differ, because a step in x or y changes the first or the second value. The products
      // are taken before the ^: at x 2, y 1 the third value is 14 ^ 3 = 13.
      frame.pixels[static_cast<size_t>(y) * pc::kFrameWidth + x] = pc::MakePixel(
          static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x * 7 ^ y * 3));
    }
  }
  return frame;
}

// Rows lie one after another with no gap, and nothing is checked here: an x equal to the frame
// width would change the first pixel of the next row. Callers keep both coordinates inside the
// frame.
void SetPixel(pc::Frame& frame, int x, int y, pc::Pixel p) {
  frame.pixels[static_cast<size_t>(y) * pc::kFrameWidth + x] = p;
}

// Each test gets a directory of its own, so fixed file names cannot meet those of another test or
// an earlier run. TearDown also runs after a failed ASSERT, so the pictures go in that case too.
class ScreenComparePictures : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(ScreenComparePictures, AScreenshotReadsBackPixelForPixel) {
  const pc::Frame written = PatternFrame();
  const std::string path = dir_ + "/shot.png";
  std::string error;
  ASSERT_TRUE(pc::WritePng(path, written, error)) << error;
  pc::Frame read;
  ASSERT_TRUE(pc::ReadPng(path, read, error)) << error;
  EXPECT_EQ(pc::CompareFrames(written, read, {}).pixels, 0u);
  // Compares the raw pixels without CompareFrames, so a comparison that wrongly counted nothing
  // could not hide a bad reading.
  EXPECT_TRUE(read.pixels == written.pixels);
}

TEST_F(ScreenComparePictures, PicturesThatCannotServeAreRefusedWithTheirName) {
  std::string error;
  const std::string good = dir_ + "/good.png";
  ASSERT_TRUE(pc::WritePng(good, PatternFrame(), error)) << error;
  const std::string good_bytes = ReadBytes(good);

  // A correct PNG of another size.
  const std::string small = dir_ + "/small.png";
  {
    // libpng wants this structure zeroed, with the version set, before its first call; the braces
    // clear the fields not assigned below.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 10;
    image.height = 20;
    image.format = PNG_FORMAT_RGB;
    // 600 bytes, three for each of 200 pixels. The row stride of 0 in the call below tells libpng
    // that the rows are packed without padding.
    const std::vector<png_byte> rgb(10 * 20 * 3, 0x55);
    ASSERT_TRUE(png_image_write_to_file(&image, small.c_str(), 0, rgb.data(), 0, nullptr));
  }
  WriteBytes(dir_ + "/empty.png", "");
  WriteBytes(dir_ + "/text.png", "C:\\>dir\r\n");
  // The first half of a real screenshot still begins with a valid PNG signature, so looking at the
  // first bytes is not enough to refuse it; the reader has to notice that the data ends early.
  WriteBytes(dir_ + "/cut.png", good_bytes.substr(0, good_bytes.size() / 2));

  struct Case {
    std::string name;
    std::string says;
  };
  // The small picture is a valid PNG, so its message must give the size found instead of claiming
  // that the file cannot be read.
  const Case cases[] = {
      {"missing.png", "cannot read"}, {"empty.png", "cannot read"}, {"text.png", "cannot read"},
      {"cut.png", "cannot read"},     {"small.png", "10 x 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Frame frame;
    // Cleared for each file, so that a message left by the case before cannot satisfy the checks
    // below.
    error.clear();
    EXPECT_FALSE(pc::ReadPng(dir_ + "/" + c.name, frame, error));
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ScreenCompare, CountsDifferingPixelsOutsideTheAreasLeftOut) {
  struct Point {
    int x{0};
    int y{0};
  };
  // One comparison: the pixels changed in a copy of the pattern, the areas left out, and the
  // expected count and bounding box. The box takes in both ends, so a single pixel at 5, 7 has
  // left and right 5, top and bottom 7. Pixels inside an area affect neither the count nor the
  // box.
  struct Case {
    const char* what;
    std::vector<Point> changed;
    // Each area is x, y, width, height. {100, 100, 10, 10} covers 100 to 109 both ways, so a
    // change at 109, 109 is left out and one at x 110 counts. An area may run past the frame: 600
    // + 640 is far beyond the last column, yet the corner pixel is still covered.
    std::vector<pc::FrameArea> ignored;
    size_t pixels;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {.what = "equal",
       .changed = {},
       .ignored = {},
       .pixels = 0,
       .left = 0,
       .top = 0,
       .right = 0,
       .bottom = 0},
      {.what = "one pixel",
       .changed = {{5, 7}},
       .ignored = {},
       .pixels = 1,
       .left = 5,
       .top = 7,
       .right = 5,
       .bottom = 7},
      {.what = "the four corners",
       .changed = {{0, 0}, {639, 0}, {0, 479}, {639, 479}},
       .ignored = {},
       .pixels = 4,
       .left = 0,
       .top = 0,
       .right = 639,
       .bottom = 479},
      {.what = "box of scattered pixels",
       .changed = {{300, 200}, {10, 250}, {400, 100}},
       .ignored = {},
       .pixels = 3,
       .left = 10,
       .top = 100,
       .right = 400,
       .bottom = 250},
      {.what = "all inside an area",
       .changed = {{100, 100}, {109, 109}},
       .ignored = {{100, 100, 10, 10}},
       .pixels = 0,
       .left = 0,
       .top = 0,
       .right = 0,
       .bottom = 0},
      {.what = "just outside an area",
       .changed = {{110, 100}, {100, 110}},
       .ignored = {{100, 100, 10, 10}},
       .pixels = 2,
       .left = 100,
       .top = 100,
       .right = 110,
       .bottom = 110},
      {.what = "partly left out",
       .changed = {{50, 50}, {60, 60}},
       .ignored = {{55, 55, 10, 10}},
       .pixels = 1,
       .left = 50,
       .top = 50,
       .right = 50,
       .bottom = 50},
      {.what = "two areas",
       .changed = {{1, 1}, {600, 400}, {320, 240}},
       .ignored = {{0, 0, 2, 2}, {590, 390, 50, 90}},
       .pixels = 1,
       .left = 320,
       .top = 240,
       .right = 320,
       .bottom = 240},
      {.what = "an area past the edge",
       .changed = {{639, 479}},
       .ignored = {{600, 400, 640, 480}},
       .pixels = 0,
       .left = 0,
       .top = 0,
       .right = 0,
       .bottom = 0},
  };
  const pc::Frame expected = PatternFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc::Frame actual = expected;
    // Flips a single bit, the least a pixel can differ by, so a comparison with any tolerance
    // would fail here. The value comes from the untouched pattern, which keeps each change
    // independent of the others.
    for (const Point& p : c.changed) SetPixel(actual, p.x, p.y, expected.At(p.x, p.y) ^ 0x010000);
    const pc::FrameDifference d = pc::CompareFrames(expected, actual, c.ignored);
    EXPECT_EQ(d.pixels, c.pixels);
    // With no differing pixel there is no box, so the zeros in those cases are not compared.
    if (c.pixels == 0) continue;
    EXPECT_EQ(d.left, c.left);
    EXPECT_EQ(d.top, c.top);
    EXPECT_EQ(d.right, c.right);
    EXPECT_EQ(d.bottom, c.bottom);
  }
}

TEST(ScreenCompare, TheActualPictureLiesBesideTheExpectedOne) {
  // A .png ending in either case is replaced by .actual.png, and a name without it just gets that
  // added. Only the last ending goes: a.b.png keeps its a.b. A name that is nothing but .png
  // counts as a name with no ending, so it is kept whole.
  const std::pair<const char*, const char*> cases[] = {
      {"menu.png", "menu.actual.png"}, {"shots/menu.png", "shots/menu.actual.png"},
      {"MENU.PNG", "MENU.actual.png"}, {"menu", "menu.actual.png"},
      {".png", ".png.actual.png"},     {"a.b.png", "a.b.actual.png"},
  };
  for (const auto& [expected, actual] : cases) {
    EXPECT_EQ(pc::ActualPicturePath(expected), actual) << expected;
  }
}

TEST(ScreenCompare, OptionsAfterTheFileName) {
  // Options are an optional wait in milliseconds, then any number of "except x y width height"
  // groups. The wait has to come first: "except 1 2 3 4 300" is refused.
  struct Case {
    const char* text;
    bool ok;
    int wait_ms;
    std::vector<pc::FrameArea> ignored;
  };
  // The limits shown: the corner lies on the 640 x 480 screen, so x 639 is taken and 640 refused;
  // width and height are at least 1, and a width of 641 is too much. Corner and size are judged
  // separately, which is why 639 479 640 480 passes although it reaches past the edge.
  const Case cases[] = {
      {.text = "", .ok = true, .wait_ms = 0, .ignored = {}},
      {.text = "   ", .ok = true, .wait_ms = 0, .ignored = {}},
      {.text = "2500", .ok = true, .wait_ms = 2500, .ignored = {}},
      {.text = "except 532 48 98 100", .ok = true, .wait_ms = 0, .ignored = {{532, 48, 98, 100}}},
      {.text = "300 except 0 0 1 1 except 639 479 640 480",
       .ok = true,
       .wait_ms = 300,
       .ignored = {{0, 0, 1, 1}, {639, 479, 640, 480}}},
      {.text = "except 1 2 3", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 1 2 3 4 5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except -1 0 5 5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 640 0 5 5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 0 480 5 5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 0 0 0 5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 0 0 5 0", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 0 0 641 5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "soon", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "-5", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "100 200", .ok = false, .wait_ms = 0, .ignored = {}},
      {.text = "except 1 2 3 4 300", .ok = false, .wait_ms = 0, .ignored = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at a value no case expects, so the parser must itself store the 0 when the text names
    // no wait.
    int wait_ms = -1;
    std::vector<pc::FrameArea> ignored;
    std::string error;
    ASSERT_EQ(pc::ParseScreenOptions(c.text, wait_ms, ignored, error), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(wait_ms, c.wait_ms);
    ASSERT_EQ(ignored.size(), c.ignored.size());
    for (size_t i = 0; i < ignored.size(); ++i) {
      EXPECT_EQ(ignored[i].x, c.ignored[i].x);
      EXPECT_EQ(ignored[i].y, c.ignored[i].y);
      EXPECT_EQ(ignored[i].width, c.ignored[i].width);
      EXPECT_EQ(ignored[i].height, c.ignored[i].height);
    }
  }
}

TEST(ScreenCompare, ScriptsNameThePictureAndItsOptions) {
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(
      pc::ParseScript("expect-screen \"my shots/menu.png\" 750 except 10 20 30 40\n"
                      "expect-screen plain.png\n",
                      commands, error))
      << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].op, pc::ScriptOp::kExpectScreen);
  EXPECT_EQ(commands[0].text, "my shots/menu.png");
  EXPECT_EQ(commands[0].ms, 750);
  ASSERT_EQ(commands[0].ignored.size(), 1u);
  EXPECT_EQ(commands[0].ignored[0].x, 10);
  EXPECT_EQ(commands[0].ignored[0].height, 40);
  EXPECT_EQ(commands[1].text, "plain.png");
  EXPECT_EQ(commands[1].ms, 0);
  EXPECT_TRUE(commands[1].ignored.empty());

  // In turn: no file name, an area with one number instead of four, a second number after the
  // wait, and a quote that is never closed.
  const char* const mistakes[] = {"expect-screen\n", "expect-screen a.png except 1\n",
                                  "expect-screen a.png 10 20\n", "expect-screen \"a.png\n"};
  for (const char* script : mistakes) {
    error.clear();
    EXPECT_FALSE(pc::ParseScript(script, commands, error)) << script;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the line number.
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
}

// expect-screen as the headless PC runs it, on a private PC block in graphics mode.
class ExpectScreen : public pc_test::ScriptTest {
 protected:
  // The base class is set up first, because the PC block and dir_ are used right after it.
  void SetUp() override {
    ScriptTest::SetUp();
    platform::PcMemory& pc = platform::Pc();
    pc.video.mode.store(static_cast<uint8_t>(platform::VideoMode::kGraphics));
    for (int i = 0; i < 16; ++i) {
      // Entry 0 becomes 0, 1, 2 and entry 15 becomes 60, 61, 62. All 16 entries differ, so
      // painting with attribute 15 over 0 gives pixels of another colour.
      for (int c = 0; c < 3; ++c) pc.video.palette[i][c] = static_cast<uint8_t>(i * 4 + c);
    }
    shot_ = dir_ + "/menu.png";
  }
  // Sets the 8 pixels of byte column `column` in pixel row `y` to colour attribute 15 (`on`) or 0.
  void Paint(int column, int y, bool on) {
    // A row is 80 bytes of 8 pixels, so column 3 is x 24-31. An attribute takes one bit from each
    // of the four planes; setting the byte in all of them gives 15, clearing it gives 0.
    for (auto& plane : platform::Pc().video.planes) plane[y * 80 + column] = on ? 0xFF : 0x00;
    platform::Pc().video.generation.fetch_add(1);
  }
  // Takes the screenshot that later commands compare with.
  void Shoot() {
    Load("screenshot " + shot_ + "\n");
    // TurnAt gives the script a turn at a time in milliseconds and returns true while it is still
    // waiting, false once it has ended. A failed ASSERT here leaves only this helper, not the test
    // that called it.
    EXPECT_FALSE(TurnAt(0));
    ASSERT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  }

  std::string shot_;
};

TEST_F(ExpectScreen, TheScreenAsShotPassesAndAChangeFailsWithTheActualPicture) {
  Paint(3, 50, true);
  Shoot();
  Load("expect-screen " + shot_ + "\n");
  EXPECT_FALSE(TurnAt(10));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/menu.actual.png"));

  Paint(3, 50, false);   // 8 pixels put back to the background
  Paint(10, 100, true);  // and 8 more drawn
  Load("expect-screen " + shot_ + "\n");
  EXPECT_FALSE(TurnAt(20));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  const std::string report = Report();
  // Column 3 in row 50 is x 24-31 and column 10 in row 100 is x 80-87: 8 + 8 pixels, and one box
  // around both. A pixel that went back to the background counts like one newly drawn.
  EXPECT_NE(report.find("in 16 pixels, within x 24-87, y 50-100"), std::string::npos) << report;
  EXPECT_NE(report.find(dir_ + "/menu.actual.png"), std::string::npos) << report;

  // The picture left beside it is the screen as it was at the failure.
  pc::Frame actual;
  pc::Frame now;
  std::string error;
  ASSERT_TRUE(pc::ReadPng(dir_ + "/menu.actual.png", actual, error)) << error;
  // Nothing has been painted since the failing turn, so rendering the PC block now must give the
  // picture that was saved.
  pc::RenderFrame(platform::Pc(), pc::ScreenshotFrameOptions(), now);
  EXPECT_EQ(pc::CompareFrames(now, actual, {}).pixels, 0u);
}

TEST_F(ExpectScreen, AreasLeftOutDoNotCount) {
  Shoot();
  Paint(10, 100, true);  // x 80-87
  Load("expect-screen " + shot_ + " except 80 100 8 1\n");
  EXPECT_FALSE(TurnAt(10));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitPassed) << Report();

  // One column narrower, the area ends at x 86 and leaves just x 87 to count.
  Load("expect-screen " + shot_ + " except 80 100 7 1\n");
  EXPECT_FALSE(TurnAt(20));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  EXPECT_NE(Report().find("in 1 pixel, within x 87-87, y 100-100"), std::string::npos) << Report();
}

TEST_F(ExpectScreen, WaitingPassesOnceTheScreenComesBack) {
  Shoot();
  Paint(0, 0, true);
  // The second command has no wait and looks for text that is not there. Its failure in the report
  // shows that the first command passed and the script went on in the same turn.
  Load("expect-screen " + shot_ + " 1000\nexpect-text \"never\"\n");
  EXPECT_TRUE(TurnAt(100));
  EXPECT_TRUE(TurnAt(900));
  Paint(0, 0, false);
  EXPECT_FALSE(TurnAt(950));  // passed, and the next command fails at once
  const std::string report = Report();
  EXPECT_EQ(report.find("expect-screen"), std::string::npos) << report;
  EXPECT_NE(report.find("\"never\" is not on the screen"), std::string::npos) << report;
}

TEST_F(ExpectScreen, WaitingEndsInAFailureAtItsTimeOrWhenThePcIsOff) {
  Shoot();
  Paint(0, 0, true);
  Load("expect-screen " + shot_ + " 1000\n");
  // The wait runs from the command's first turn, not from 0: 100 + 1000 makes 1100 the deadline.
  // At 1099 it still waits, and at 1100 it fails.
  EXPECT_TRUE(TurnAt(100));
  EXPECT_TRUE(TurnAt(1099));
  EXPECT_FALSE(TurnAt(1100));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
  EXPECT_NE(Report().find("in 8 pixels"), std::string::npos) << Report();

  Load("expect-screen " + shot_ + " 1000\n");
  // With the PC off the command fails on its first turn, at 2000, without using its 1000 ms.
  EXPECT_FALSE(TurnAt(2000, false));
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitExpectationFailed);
}

TEST_F(ExpectScreen, APictureThatCannotBeReadIsAScriptError) {
  Load("expect-screen " + dir_ + "/none.png\n");
  EXPECT_FALSE(TurnAt(0));
  // A missing picture ends the script with a different exit code from a screen that differs, and
  // no actual picture is written beside the name.
  EXPECT_EQ(presenter_->ExitCode(), pc::kExitScriptError);
  EXPECT_NE(Report().find("cannot read the picture " + dir_ + "/none.png"), std::string::npos)
      << Report();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/none.actual.png"));
}

}  // namespace
