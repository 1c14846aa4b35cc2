/*
 * Draws on the emulated screen and reads the result back, so a failure shows as a wrong pixel and
 * not as a wrong call. A drawing test starts from a known picture, either Paper() with its single
 * colour or a pattern, makes the call, then compares through Art, CountColour, ReadPixel or the
 * raw planes. Region, picture and scroll tests also look at the shared buffers CursorBuffer and
 * WorkBuffer, which must keep their fixed size. The sound test reads the speaker's log instead of
 * the screen.
 */
#include "launchr/graphics/primitives.h"

#include <cmath>
#include <string>

#include "launchr/graphics/graphics_support.h"
#include "platform/core/pc.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace {

using graphics_test::Art;
using graphics_test::GraphicsTest;
using graphics_test::kPaper;

class PrimitivesTest : public GraphicsTest {};

// The mode counts as a whole and in either case: BF fills the box and b outlines it, while an
// empty or unknown text gives a plain line. "BFX" is there to show that a matching start is not
// enough.
TEST_F(PrimitivesTest, DrawLineModes) {
  struct Case {
    const char* mode;
    const char* art;  // the 6 x 4 pixels from (10, 10) after a line from (11, 11) to (14, 13)
  };
  const Case cases[] = {
      {"BF",
       "......\n"
       ".5555.\n"
       ".5555.\n"
       ".5555.\n"},
      {"bf",
       "......\n"
       ".5555.\n"
       ".5555.\n"
       ".5555.\n"},
      {"b",
       "......\n"
       ".5555.\n"
       ".5..5.\n"
       ".5555.\n"},
      {"",
       "......\n"
       ".5....\n"
       "..55..\n"
       "....5.\n"},
      {"X",
       "......\n"
       ".5....\n"
       "..55..\n"
       "....5.\n"},
      {"BFX",
       "......\n"
       ".5....\n"
       "..55..\n"
       "....5.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Paper();
    launchr::DrawLine(11, 11, 14, 13, 5, c.mode);
    EXPECT_EQ(Art(10, 10, 6, 4), c.art);
    // Opposite corners in the other order give the same rectangle.
    if (std::string_view(c.mode).size() <= 2 && (c.mode[0] == 'B' || c.mode[0] == 'b')) {
      // The swap exchanges the left and right ends, which leaves a box as it was but would mirror
      // a plain line. That is why "BFX", drawn as a line, is kept out by its length. For the empty
      // mode c.mode[0] is the terminating zero, so it drops out as well.
      Paper();
      launchr::DrawLine(14, 11, 11, 13, 5, c.mode);
      EXPECT_EQ(Art(10, 10, 6, 4), c.art);
    }
  }
}

TEST_F(PrimitivesTest, LinesIncludeBothEndsAndAreClipped) {
  struct Case {
    int x1, y1, x2, y2;
    int pixels;  // expected on the screen
  };
  // An unclipped line has max(|dx|, |dy|) + 1 pixels, so (0, 0) to (19, 9) gives 20 and (0, 0) to
  // (2, 7) gives 8. Clipping takes away the part outside and keeps the slope: of the 21 pixels
  // from (630, 470) to (650, 490), the ten up to (639, 479) remain.
  const Case cases[] = {
      {.x1 = 5, .y1 = 5, .x2 = 5, .y2 = 5, .pixels = 1},
      {.x1 = 0, .y1 = 0, .x2 = 639, .y2 = 0, .pixels = 640},
      {.x1 = 3, .y1 = 0, .x2 = 3, .y2 = 479, .pixels = 480},
      {.x1 = 0, .y1 = 0, .x2 = 9, .y2 = 9, .pixels = 10},
      {.x1 = 9, .y1 = 0, .x2 = 0, .y2 = 9, .pixels = 10},
      {.x1 = 0, .y1 = 0, .x2 = 19, .y2 = 9, .pixels = 20},
      {.x1 = -10, .y1 = 5, .x2 = 700, .y2 = 5, .pixels = 640},
      {.x1 = -100, .y1 = -100, .x2 = -1, .y2 = -1, .pixels = 0},
      {.x1 = 630, .y1 = 470, .x2 = 650, .y2 = 490, .pixels = 10},
      {.x1 = 0, .y1 = 0, .x2 = 2, .y2 = 7, .pixels = 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Paper();
    launchr::DrawLine(c.x1, c.y1, c.x2, c.y2, 3, "");
    EXPECT_EQ(graphics_test::CountColour(3), c.pixels);
    // The count alone would accept a line shifted by one pixel, so the ends are read as well where
    // they lie on the screen.
    if (c.x1 >= 0 && c.x1 < 640 && c.y1 >= 0 && c.y1 < 480) {
      EXPECT_EQ(platform::ReadPixel(c.x1, c.y1), 3);
    }
    if (c.x2 >= 0 && c.x2 < 640 && c.y2 >= 0 && c.y2 < 480) {
      EXPECT_EQ(platform::ReadPixel(c.x2, c.y2), 3);
    }
  }
}

TEST_F(PrimitivesTest, CirclesAreRoundAndConsecutiveRadiiFillADisc) {
  for (int r : {1, 2, 3, 7, 20, 48}) {
    SCOPED_TRACE(r);
    Paper();
    launchr::DrawCircle(300, 200, r, 6);
    // Every pixel of the outline lies within half a pixel of the true circle (radius 1 also takes
    // its centre), and the outline is symmetric in both axes and the diagonals.
    int count = 0;
    // The scan goes two pixels beyond the radius to catch strays near the outline; comparing with
    // the count of the whole screen afterwards catches those farther away.
    for (int dy = -r - 2; dy <= r + 2; ++dy)
      for (int dx = -r - 2; dx <= r + 2; ++dx) {
        const bool on = platform::ReadPixel(300 + dx, 200 + dy) == 6;
        const double d = std::sqrt(dx * dx + dy * dy);
        // The band includes its inner edge and excludes its outer one, so the bands of radius r
        // and r + 1 meet without gap or overlap. Radius 1 takes the distances from 0.5 up to 1.5,
        // which are the eight neighbours, and with the centre it becomes a 3 x 3 block.
        const bool expected = (d >= r - 0.5 && d < r + 0.5) || (r == 1 && dx == 0 && dy == 0);
        ASSERT_EQ(on, expected) << dx << "," << dy;
        // Swapping dx and dy mirrors in the diagonal. Together with the left-right mirror on the
        // next line this implies the remaining symmetries.
        ASSERT_EQ(on, platform::ReadPixel(300 + dy, 200 + dx) == 6);
        ASSERT_EQ(on, platform::ReadPixel(300 - dx, 200 + dy) == 6);
        count += on;
      }
    EXPECT_EQ(graphics_test::CountColour(6), count);
  }
  Paper();
  // Radii 1 to 6 cover the distances from 0.5 to 6.5 without a hole, and radius 1 adds the centre,
  // so all pixels nearer than 6.5 must be set.
  for (int r = 1; r <= 6; ++r) launchr::DrawCircle(100, 100, r, 4);
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx)
      if (std::sqrt(dx * dx + dy * dy) < 6.5) {
        EXPECT_EQ(platform::ReadPixel(100 + dx, 100 + dy), 4);
      }
  // Radius 0 is the centre; a negative radius and a circle off the screen draw nothing.
  Paper();
  launchr::DrawCircle(10, 10, 0, 1);
  launchr::DrawCircle(10, 10, -3, 2);
  launchr::DrawCircle(-100, 1000, 50, 2);
  // The screen corner farthest from (639, 0) is about 799 pixels away, so an outline of radius
  // 30000 passes outside the screen. It also tries the arithmetic with a large radius.
  launchr::DrawCircle(639, 0, 30000, 2);
  EXPECT_EQ(graphics_test::CountColour(1), 1);
  EXPECT_EQ(platform::ReadPixel(10, 10), 1);
  EXPECT_EQ(graphics_test::CountColour(2), 0);
}

TEST_F(PrimitivesTest, PlotPointSetsOnePixelAndIsClipped) {
  Paper();
  // Read after Paper(), so that a later rise can come from the plotted points alone.
  const uint32_t generation = platform::Pc().video.generation.load();
  // The colour is cut to its low four bits: 0x1B is drawn as 0xB.
  launchr::PlotPoint(639, 479, 0x1B);
  // With 80 bytes to a row, an unclipped x of 640 would land on the first byte of row 1; the paper
  // count below would notice it.
  launchr::PlotPoint(640, 0, 1);
  launchr::PlotPoint(0, -1, 1);
  EXPECT_EQ(platform::ReadPixel(639, 479), 0xB);
  EXPECT_EQ(graphics_test::CountColour(kPaper), 640 * 480 - 1);
  EXPECT_GT(platform::Pc().video.generation.load(), generation);
}

TEST_F(PrimitivesTest, PlaySoundGoesToTheSpeakerInMilliseconds) {
  struct Case {
    int frequency;
    float ticks;
    uint32_t hz;
    uint32_t ms;
  };
  // A tick is about 55 ms: half a tick gives 27, and 1.82 ticks give 100.
  const Case cases[] = {{.frequency = 400, .ticks = 0.5f, .hz = 400, .ms = 27},
                        {.frequency = 900, .ticks = 1.0f, .hz = 900, .ms = 55},
                        {.frequency = 600, .ticks = 1.82f, .hz = 600, .ms = 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    const uint32_t before = platform::Pc().speaker.tone_count.load();
    launchr::PlaySound(c.frequency, c.ticks);
    ASSERT_EQ(platform::Pc().speaker.tone_count.load(), before + 1);
    // The log is a ring, so tone number `before` sits in slot before % kToneLogSlots. The count is
    // asserted first, since otherwise an old record would be read.
    const platform::ToneRecord& tone = platform::Pc().speaker.log[before % platform::kToneLogSlots];
    EXPECT_EQ(tone.frequency_hz, c.hz);
    EXPECT_EQ(tone.duration_ms, c.ms);
  }
  // A negative duration sounds nothing.
  const uint32_t before = platform::Pc().speaker.tone_count.load();
  launchr::PlaySound(400, -2.0f);
  EXPECT_EQ(platform::Pc().speaker.tone_count.load(), before);
}

TEST_F(PrimitivesTest, RegionsGoThroughTheirBufferAndPlotTheOriginFirst) {
  graphics_test::PatternScreen();
  // Gives the origin a colour other than black, so that reading 0 there after GetRegion proves
  // that it was plotted.
  launchr::FillRectangle(0, 0, 7, 0, 9);
  // Byte columns count from 1 and hold eight pixels: column 11 starts at pixel (11 - 1) * 8 = 80,
  // and column 21 below at 160.
  const std::string cell = Art(80, 100, 8, 16);
  // A cell of the caret's size fits CursorBuffer; the whole screen fits no buffer.
  EXPECT_TRUE(launchr::GetRegion(11, 100, 11, 115, launchr::CursorBuffer));
  EXPECT_EQ(platform::ReadPixel(0, 0), 0);
  EXPECT_EQ(launchr::CursorBuffer.size(), launchr::kCursorBufferBytes);
  // The refused region would need 4 + 4 * 80 * 480 = 153604 bytes. The buffer must not grow to
  // take it.
  EXPECT_FALSE(launchr::GetRegion(1, 0, 80, 479, launchr::WorkBuffer));
  EXPECT_EQ(launchr::WorkBuffer.size(), launchr::kWorkBufferBytes);
  Paper();
  EXPECT_TRUE(launchr::PutRegion(21, 200, launchr::CursorBuffer));
  EXPECT_EQ(Art(160, 200, 8, 16), cell);
  EXPECT_EQ(platform::ReadPixel(0, 0), 0);
}

TEST_F(PrimitivesTest, PicturesJoinPathAndNameAndUseWorkBuffer) {
  ASSERT_EQ(platform::DosMakeDirectory("C:\\TEMP"), platform::kDosOk);
  graphics_test::PatternScreen();
  // Columns 11 to 30 are pixels 80 to 239, and rows 100 to 149 make 50.
  const std::string window = Art(80, 100, 160, 50);
  // The path loses its trailing blanks and is joined directly to the name.
  ASSERT_TRUE(launchr::SavePicture("C:\\TEMP\\   ", "tmpvga01.01", 11, 100, 30, 149));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TEMP" / "TMPVGA01.01"));
  EXPECT_EQ(platform::ReadPixel(0, 0), 0);
  Paper();
  ASSERT_TRUE(launchr::LoadPicture("C:\\TEMP\\", "TMPVGA01.01", 41, 300));
  EXPECT_EQ(Art(320, 300, 160, 50), window);
  EXPECT_EQ(platform::ReadPixel(0, 0), 0);
  // The planes passed through WorkBuffer: its start holds the last plane's packets.
  EXPECT_EQ(launchr::WorkBuffer.size(), launchr::kWorkBufferBytes);
  // A missing picture draws nothing but the origin.
  Paper();
  EXPECT_FALSE(launchr::LoadPicture("", "C:\\NUMBER7.VGA", 7, 72));
  EXPECT_EQ(graphics_test::CountColour(kPaper), 640 * 480 - 1);
}

// Rows 7 to 23 of byte columns 20 to 60 hold a pattern; every row of the screen is recognisable.
void RowPattern() {
  // The pattern is written straight into the planes. As 3 and 256 share no factor, a byte column
  // repeats its value only 256 rows apart, so a scroll by a wrong number of rows shows up.
  for (int p = 0; p < 4; ++p)
    for (int y = 0; y < 480; ++y)
      for (int c = 0; c < 80; ++c)
        platform::VideoPlane(p)[y * 80 + c] = static_cast<uint8_t>((y * 3 + c + p * 17) & 0xFF);
}

// Gives what RowPattern put at a place, so the state before a scroll needs no copy. Both formulas
// must stay the same.
uint8_t RowByte(int p, int y, int c) {
  return static_cast<uint8_t>((y * 3 + c + p * 17) & 0xFF);
}

// A block too big for WorkBuffer moves in chunks of L = 32000 / (4 * width) rows, rounded down:
// 32000 / 164 gives 195 for 41 columns. The chunk at the edge facing the movement must go first,
// or it would overwrite rows that have not been copied yet.
TEST_F(PrimitivesTest, ScrollRegionMovesInChunksFromTheLeadingEdge) {
  struct Case {
    const char* name;
    int x1, row1, x2, row2, amount;
    int last_chunk_first_row;  // pixel rows of the chunk left in WorkBuffer
    int last_chunk_rows;
  };
  const Case cases[] = {
      // 272 rows of 41 columns: L = 195, chunks 136..330 then 331..407.
      {.name = "main menu list up",
       .x1 = 20,
       .row1 = 7,
       .x2 = 60,
       .row2 = 23,
       .amount = -2,
       .last_chunk_first_row = 331,
       .last_chunk_rows = 77},
      // Down, from the bottom: 181..375 first, then 104..180.
      {.name = "main menu list down",
       .x1 = 20,
       .row1 = 5,
       .x2 = 60,
       .row2 = 21,
       .amount = 2,
       .last_chunk_first_row = 104,
       .last_chunk_rows = 77},
      {.name = "narrow block in one chunk",
       .x1 = 21,
       .row1 = 10,
       .x2 = 37,
       .row2 = 18,
       .amount = -1,
       .last_chunk_first_row = 184,
       .last_chunk_rows = 144},
      // 288 rows of 78 columns: L = 102, chunks 104..205, 206..307, 308..391.
      {.name = "editor window up",
       .x1 = 2,
       .row1 = 5,
       .x2 = 79,
       .row2 = 22,
       .amount = -1,
       .last_chunk_first_row = 308,
       .last_chunk_rows = 84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowPattern();
    launchr::ScrollRegion(c.x1, c.row1, c.x2, c.row2, 2, c.amount);
    const int w = c.x2 - c.x1 + 1;
    // Text row r covers the pixel rows (r - 1) * 16 + 40 to r * 16 + 39, so rows 7 to 23 are 136
    // to 407.
    const int top = (c.row1 - 1) * 16 + 40;
    const int bottom = c.row2 * 16 + 39;
    const int shift = 16 * c.amount;
    // The block moved as a whole; the uncovered rows and everything beside it kept their pixels.
    for (int p = 0; p < 4; ++p)
      for (int y = 1; y < 480; ++y)
        for (int col = 0; col < 80; ++col) {
          // Pixel row 0 is left out of the loop, because the region routines plot the origin.
          const bool in_block = col >= c.x1 - 1 && col <= c.x2 - 1;
          // With an amount of -2 the shift is -32, so pixel row 104 must show what row 136 held. A
          // source outside the block means that the row was not written and keeps its own bytes.
          const int source = y - shift;
          const uint8_t expected = in_block && source >= top && source <= bottom
                                       ? RowByte(p, source, col)
                                       : RowByte(p, y, col);
          ASSERT_EQ(platform::VideoPlane(p)[y * 80 + col], expected) << p << " " << y << " " << col;
        }
    // WorkBuffer holds the chunk copied last.
    const std::string& work = launchr::WorkBuffer;
    // Width and height are stored in two bytes each, low byte first, and the data of plane 0
    // starts at byte 4.
    const int h = static_cast<uint8_t>(work[2]) | static_cast<uint8_t>(work[3]) << 8;
    EXPECT_EQ(static_cast<uint8_t>(work[0]) | static_cast<uint8_t>(work[1]) << 8, w);
    EXPECT_EQ(h, c.last_chunk_rows);
    // The bytes must be those from before the scroll; a chunk overwritten by an earlier one would
    // differ here.
    EXPECT_EQ(static_cast<uint8_t>(work[4]), RowByte(0, c.last_chunk_first_row, c.x1 - 1));
    EXPECT_LE(4 * w * h, 32000);
  }
}

TEST_F(PrimitivesTest, ScrollRegionIgnoresOtherAxesAndEmptyBlocks) {
  RowPattern();
  const std::string before = Art(0, 40, 640, 440);
  // In turn: an axis other than 2, an amount of zero, columns in reverse order and rows in reverse
  // order. None of them may move a pixel.
  launchr::ScrollRegion(20, 7, 60, 23, 1, -2);
  launchr::ScrollRegion(20, 7, 60, 23, 2, 0);
  launchr::ScrollRegion(60, 7, 20, 23, 2, -2);
  launchr::ScrollRegion(20, 23, 60, 7, 2, 2);
  EXPECT_EQ(Art(0, 40, 640, 440), before);
}

}  // namespace
