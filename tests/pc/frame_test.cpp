#include "pc/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/bios/rom_font.h"

namespace pc {
namespace {

using platform::PcMemory;

constexpr Pixel kBlack = MakePixel(0, 0, 0);
constexpr Pixel kWhite = MakePixel(255, 255, 255);

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_ = std::make_unique<PcMemory>();
    memory_->mouse.show_counter = -1;
  }
  void SetPixel(int x, int y, int colour) {
    const int offset = y * platform::kPlaneBytesPerRow + x / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < 4; ++p) {
      if (colour & (1 << p)) {
        memory_->video.planes[p][offset] |= bit;
      } else {
        memory_->video.planes[p][offset] &= static_cast<uint8_t>(~bit);
      }
    }
  }
  void SetCell(int row, int col, uint8_t character, uint8_t attribute) {
    memory_->video.text_cells[row * platform::kTextColumns + col] =
        static_cast<uint16_t>(character | (attribute << 8));
  }
  Frame Render(FrameOptions options = {}) {
    Frame frame;
    RenderFrame(*memory_, options, frame);
    return frame;
  }
  // Expects the cell to show `character` in exactly fg on bg, line by line.
  void ExpectCell(const Frame& frame, int row, int col, uint8_t character, Pixel fg, Pixel bg) {
    for (int line = 0; line < 16; ++line) {
      for (int i = 0; i < 8; ++i) {
        const bool set = platform::kRomFont8x16[character][line] & (0x80 >> i);
        ASSERT_EQ(frame.At(col * 8 + i, kTextTopLine + row * 16 + line), set ? fg : bg)
            << "row " << row << " col " << col << " line " << line << " pixel " << i;
      }
    }
  }
  void UseGraphics() { memory_->video.mode = static_cast<uint8_t>(platform::VideoMode::kGraphics); }
  std::unique_ptr<PcMemory> memory_;
};

TEST(DacLevel, ScalesSixBitsToEightRoundingToNearest) {
  for (int v = 0; v < 64; ++v) {
    const int expected = static_cast<int>(std::lround(v * 255.0 / 63.0));
    EXPECT_EQ(ScaleDacLevel(static_cast<uint8_t>(v)), expected) << "level " << v;
  }
  EXPECT_EQ(ScaleDacLevel(64 + 63), 255) << "only six bits count";
}

TEST(TextColours, AreTheVgaDefaults) {
  const struct {
    int attribute;
    Pixel expected;
  } cases[] = {
      {0, MakePixel(0, 0, 0)},       {1, MakePixel(0, 0, 170)},      {6, MakePixel(170, 85, 0)},
      {7, MakePixel(170, 170, 170)}, {8, MakePixel(85, 85, 85)},     {9, MakePixel(85, 85, 255)},
      {14, MakePixel(255, 255, 85)}, {15, MakePixel(255, 255, 255)}, {12, MakePixel(255, 85, 85)},
  };
  for (const auto& c : cases) EXPECT_EQ(TextColour(c.attribute), c.expected) << c.attribute;
}

TEST_F(FrameTest, GraphicsModeCombinesThePlanesThroughThePalette) {
  UseGraphics();
  for (int i = 0; i < 16; ++i) {
    memory_->video.palette[i][0] = static_cast<uint8_t>(i * 4);
    memory_->video.palette[i][1] = static_cast<uint8_t>(63 - i);
    memory_->video.palette[i][2] = static_cast<uint8_t>(i);
  }
  const struct {
    int x, y, colour;
  } pixels[] = {{0, 0, 1},      {1, 0, 2},   {7, 0, 4},    {8, 0, 8},     {9, 0, 15},
                {320, 240, 10}, {639, 0, 5}, {0, 479, 12}, {639, 479, 9}, {100, 1, 3}};
  for (const auto& p : pixels) SetPixel(p.x, p.y, p.colour);
  const Frame frame = Render();
  auto palette_pixel = [&](int c) {
    return MakePixel(ScaleDacLevel(memory_->video.palette[c][0]),
                     ScaleDacLevel(memory_->video.palette[c][1]),
                     ScaleDacLevel(memory_->video.palette[c][2]));
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(frame.At(p.x, p.y), palette_pixel(p.colour)) << p.x << "," << p.y;
  }
  EXPECT_EQ(frame.At(2, 0), palette_pixel(0));
  EXPECT_EQ(frame.At(638, 479), palette_pixel(0));
}

TEST_F(FrameTest, TextModeDrawsGlyphsInAttributeColoursBetweenBlackBars) {
  SetCell(0, 0, 'A', 0x1E);     // yellow on blue
  SetCell(24, 79, 0xB0, 0x4F);  // white on red, a shade glyph
  SetCell(12, 40, 'g', 0x07);
  memory_->video.cursor_visible = 0;
  const Frame frame = Render();
  ExpectCell(frame, 0, 0, 'A', TextColour(14), TextColour(1));
  ExpectCell(frame, 24, 79, 0xB0, TextColour(15), TextColour(4));
  ExpectCell(frame, 12, 40, 'g', TextColour(7), TextColour(0));
  for (int y : {0, kTextTopLine - 1, kTextTopLine + 400, kFrameHeight - 1}) {
    for (int x : {0, 319, 639}) EXPECT_EQ(frame.At(x, y), kBlack) << x << "," << y;
  }
}

TEST_F(FrameTest, BlinkBitHidesTheForegroundInTheOffPhaseAndDimsTheBackground) {
  SetCell(3, 5, 'X', 0x9E);  // blinking yellow on blue
  SetCell(3, 6, 'X', 0xF1);  // blinking blue on grey: background has only three bits
  memory_->video.cursor_visible = 0;
  FrameOptions on;
  FrameOptions off;
  off.blink_on = false;
  const Frame shown = Render(on);
  const Frame hidden = Render(off);
  ExpectCell(shown, 3, 5, 'X', TextColour(14), TextColour(1));
  ExpectCell(hidden, 3, 5, 'X', TextColour(1), TextColour(1));
  ExpectCell(shown, 3, 6, 'X', TextColour(1), TextColour(7));
  ExpectCell(hidden, 3, 6, 'X', TextColour(7), TextColour(7));
}

TEST_F(FrameTest, CursorIsAnUnderlineOnTheLastTwoLinesOfItsCell) {
  SetCell(2, 3, 'q', 0x1A);
  memory_->video.cursor_row = 2;
  memory_->video.cursor_col = 3;
  memory_->video.cursor_visible = 0;
  const Frame plain = Render();
  const struct {
    uint8_t visible;
    bool phase_on;
    bool drawn;
  } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    memory_->video.cursor_visible = c.visible;
    FrameOptions options;
    options.cursor_on = c.phase_on;
    const Frame frame = Render(options);
    // Only lines 14 and 15 of cell (2, 3) may differ from the picture without a cursor, and
    // there they are solid in the cell's foreground colour.
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const bool underline = x >= 24 && x < 32 &&
                               (y == kTextTopLine + 2 * 16 + 14 || y == kTextTopLine + 2 * 16 + 15);
        const Pixel expected = underline && c.drawn ? TextColour(10) : plain.At(x, y);
        ASSERT_EQ(frame.At(x, y), expected) << x << "," << y << " visible " << int{c.visible};
      }
    }
  }
  // A cursor placed outside the screen is not drawn and does not crash.
  memory_->video.cursor_visible = 1;
  memory_->video.cursor_row = 200;
  memory_->video.cursor_col = 200;
  EXPECT_EQ(Render().pixels, plain.pixels);
}

TEST_F(FrameTest, PointerIsDrawnOnlyWhileTheShowCounterIsZero) {
  UseGraphics();
  memory_->mouse.x = 100;
  memory_->mouse.y = 50;
  const struct {
    int16_t counter;
    uint8_t driver;
    bool draw_option;
    bool drawn;
  } cases[] = {{0, 1, true, true},
               {-1, 1, true, false},
               {-3, 1, true, false},
               {0, 0, true, false},
               {0, 1, false, false}};
  for (const auto& c : cases) {
    memory_->mouse.show_counter = c.counter;
    memory_->mouse.driver_present = c.driver;
    FrameOptions options;
    options.draw_pointer = c.draw_option;
    const Frame frame = Render(options);
    const Pixel background = frame.At(200, 200);
    // Every pixel of the shape: outline black, fill white, the rest untouched.
    for (int dy = 0; dy < kPointerHeight; ++dy) {
      for (int dx = 0; dx < kPointerWidth; ++dx) {
        const char s = kPointerShape[dy][dx];
        const Pixel expected = !c.drawn || s == ' ' ? background : (s == 'W' ? kWhite : kBlack);
        ASSERT_EQ(frame.At(100 + dx, 50 + dy), expected)
            << "counter " << c.counter << " at " << dx << "," << dy;
      }
    }
  }
}

TEST_F(FrameTest, PointerIsClippedAtTheEdges) {
  UseGraphics();
  memory_->video.palette[0][0] = 63;  // a red background, so black and white show
  memory_->mouse.show_counter = 0;
  const Pixel red = MakePixel(255, 0, 0);
  // Each position with one pixel whose colour shows the arrow was clipped, not wrapped or lost.
  const struct {
    int16_t x, y;
    int probe_x, probe_y;
    Pixel expected;
  } cases[] = {
      {639, 479, 639, 479, kBlack},  // only the tip is on screen
      {635, 0, 636, 3, kWhite},      // the right side is cut off
      {0, 470, 1, 472, kWhite},      // the bottom is cut off
      {-5, -5, 0, 0, kBlack},        // the tip is off screen: its sixth row shows
      {-5, -5, 1, 0, red},
      {32767, -32768, 0, 0, red},  // garbage from a broken driver draws nothing
      {-5, -5, 639, 479, red},
  };
  for (const auto& c : cases) {
    memory_->mouse.x = c.x;
    memory_->mouse.y = c.y;
    const Frame frame = Render();
    EXPECT_EQ(frame.At(c.probe_x, c.probe_y), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(FrameTest, TextModePointerInvertsTheCellUnderIt) {
  SetCell(5, 10, 'M', 0x1E);
  memory_->video.cursor_visible = 0;
  memory_->mouse.show_counter = 0;
  memory_->mouse.x = 10 * 8 + 3;  // a pixel inside the cell as the frame shows it
  memory_->mouse.y = kTextTopLine + 5 * 16 + 15;
  const Frame frame = Render();
  // Attribute 1Eh becomes (1Eh & 77h) ^ 77h = 61h: blue on brown.
  ExpectCell(frame, 5, 10, 'M', TextColour(1), TextColour(6));
  memory_->mouse.show_counter = -1;
  ExpectCell(Render(), 5, 10, 'M', TextColour(14), TextColour(1));
  // Over the black bars the pointer stays on the nearest row.
  SetCell(0, 0, 'T', 0x07);
  SetCell(24, 0, 'B', 0x07);
  memory_->mouse.show_counter = 0;
  memory_->mouse.x = 0;
  memory_->mouse.y = 0;
  ExpectCell(Render(), 0, 0, 'T', TextColour(0), TextColour(7));
  memory_->mouse.y = kFrameHeight - 1;
  ExpectCell(Render(), 24, 0, 'B', TextColour(0), TextColour(7));
}

// Redrawing only the cursor's cell when its phase turns gives the frame a full rendering gives,
// whatever else is in that cell.
TEST_F(FrameTest, RedrawingTheCursorCellMatchesAFullRendering) {
  struct Case {
    const char* what;
    uint8_t attribute;
    bool pointer_on_cell;
    bool blink_on;
    bool cursor_visible;
  };
  const Case cases[] = {
      {.what = "plain",
       .attribute = 0x1E,
       .pointer_on_cell = false,
       .blink_on = true,
       .cursor_visible = true},
      {.what = "blinking character, hidden phase",
       .attribute = 0x9E,
       .pointer_on_cell = false,
       .blink_on = false,
       .cursor_visible = true},
      {.what = "pointer over the cursor",
       .attribute = 0x1E,
       .pointer_on_cell = true,
       .blink_on = true,
       .cursor_visible = true},
      {.what = "cursor switched off",
       .attribute = 0x1E,
       .pointer_on_cell = false,
       .blink_on = true,
       .cursor_visible = false},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int col = 0; col < platform::kTextColumns; ++col) SetCell(7, col, 'A' + col % 26, 0x07);
    SetCell(7, 12, 'K', c.attribute);
    memory_->video.cursor_row = 7;
    memory_->video.cursor_col = 12;
    memory_->video.cursor_visible = c.cursor_visible ? 1 : 0;
    memory_->mouse.show_counter = 0;
    memory_->mouse.x = c.pointer_on_cell ? 12 * 8 + 2 : 300;
    memory_->mouse.y = c.pointer_on_cell ? kTextTopLine + 7 * 16 + 4 : 300;
    for (const bool cursor_on : {true, false}) {
      FrameOptions before;
      before.blink_on = c.blink_on;
      before.cursor_on = !cursor_on;
      FrameOptions after = before;
      after.cursor_on = cursor_on;
      Frame frame = Render(before);
      RenderTextCell(*memory_, after, frame, 7, 12);
      EXPECT_TRUE(frame.pixels == Render(after).pixels) << c.what << ", cursor on " << cursor_on;
    }
  }
  // A cell off the screen changes nothing.
  Frame frame = Render();
  RenderTextCell(*memory_, FrameOptions{}, frame, platform::kTextRows, 0);
  RenderTextCell(*memory_, FrameOptions{}, frame, 0, -1);
  EXPECT_TRUE(frame.pixels == Render().pixels);
}

TEST(BlinkPhases, FollowTheVgaFrameCounter) {
  const struct {
    int64_t ms;
    bool cursor_on, blink_on;
  } cases[] = {
      {0, true, true},    {100, true, true},      {115, false, true},
      {229, true, false}, {343, false, false},    {458, true, true},
      {-50, true, true},  {INT64_MAX, true, true}};  // no overflow on a PC left on for ever
  for (const auto& c : cases) {
    const FrameOptions o = BlinkPhasesAt(c.ms);
    EXPECT_EQ(o.cursor_on, c.cursor_on) << c.ms << " ms";
    EXPECT_EQ(o.blink_on, c.blink_on) << c.ms << " ms";
  }
}

// A window sleeps until the next turn of the blink: the phases hold until that moment and turn
// on it, also across a second's boundary and far out.
TEST(BlinkPhases, NextPhaseIsWhereThePhasesTurn) {
  for (const int64_t ms : {int64_t{0}, int64_t{1}, int64_t{113}, int64_t{114}, int64_t{999},
                           int64_t{1'000}, int64_t{86'400'000} + 7, int64_t{-50}}) {
    const int64_t next = NextBlinkPhaseMs(ms);
    const int64_t from = ms < 0 ? 0 : ms;
    ASSERT_GT(next, from) << ms << " ms";
    EXPECT_LE(next - from, 115) << ms << " ms";  // 8 frames of 70 Hz
    EXPECT_EQ(BlinkPhasesAt(next - 1).cursor_on, BlinkPhasesAt(from).cursor_on) << ms << " ms";
    EXPECT_NE(BlinkPhasesAt(next).cursor_on, BlinkPhasesAt(from).cursor_on) << ms << " ms";
  }
}

}  // namespace
}  // namespace pc
