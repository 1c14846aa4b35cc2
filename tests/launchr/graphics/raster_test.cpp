#include "launchr/graphics/raster.h"

#include <string>

#include "launchr/graphics/graphics_support.h"

namespace {

using graphics_test::Art;
using graphics_test::Bytes;
using graphics_test::GraphicsTest;

class RasterTest : public GraphicsTest {};

// Sets byte column c (1-based) of pixel row y in every plane to distinct values.
void MarkByte(int c, int y, uint8_t base) {
  for (int p = 0; p < 4; ++p)
    platform::VideoPlane(p)[y * 80 + c - 1] = static_cast<uint8_t>(base + p);
}

TEST_F(RasterTest, CopyRegionOutWritesTheRegionLayout) {
  MarkByte(3, 10, 0x10);
  MarkByte(4, 10, 0x20);
  MarkByte(3, 11, 0x30);
  MarkByte(4, 11, 0x40);
  std::string buffer(40, 'z');
  ASSERT_TRUE(launchr::CopyRegionOut(3, 10, 4, 11, buffer));
  // w = 2, h = 2, then each plane's four bytes row by row.
  EXPECT_EQ(buffer.substr(0, 20),
            Bytes({2,    0,    2,    0,    0x10, 0x20, 0x30, 0x40, 0x11, 0x21,
                   0x31, 0x41, 0x12, 0x22, 0x32, 0x42, 0x13, 0x23, 0x33, 0x43}));
  EXPECT_EQ(buffer.substr(20), std::string(20, 'z'));  // nothing past the region
}

TEST_F(RasterTest, RegionsPastTheScreenEdgeAreClipped) {
  MarkByte(80, 479, 0x50);
  MarkByte(1, 0, 0x60);
  std::string buffer(100, 'z');
  // Byte columns 80..81 of rows 479..480: only the top-left byte is on the screen.
  ASSERT_TRUE(launchr::CopyRegionOut(80, 479, 81, 480, buffer));
  EXPECT_EQ(buffer.substr(0, 8), Bytes({2, 0, 2, 0, 0x50, 0, 0, 0}));
  EXPECT_EQ(buffer.substr(16, 4), Bytes({0x53, 0, 0, 0}));
  // Put back half off the left and top edges: only the byte that lands on the screen is drawn.
  const std::string region =
      Bytes({2, 0, 2, 0, 1, 2, 3, 0x77, 1, 2, 3, 0x88, 1, 2, 3, 0x99, 1, 2, 3, 0xAA});
  ASSERT_TRUE(launchr::CopyRegionIn(0, -1, region));
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(platform::VideoPlane(p)[0], 0x77 + 0x11 * p) << p;
    EXPECT_EQ(platform::VideoPlane(p)[1], 0) << p;
    EXPECT_EQ(platform::VideoPlane(p)[80], 0) << p;
  }
  // Wholly off the screen: nothing changes, and it is no error.
  ASSERT_TRUE(launchr::CopyRegionIn(81, 0, region));
  ASSERT_TRUE(launchr::CopyRegionIn(1, 480, region));
  ASSERT_TRUE(launchr::CopyRegionIn(-5, 0, region));
  EXPECT_EQ(platform::VideoPlane(0)[479 * 80 + 79], 0x50);
  EXPECT_EQ(platform::VideoPlane(0)[0], 0x77);
}

TEST_F(RasterTest, RegionsThatDoNotFitTheirBufferAreRefused) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    size_t buffer_bytes;
  };
  const Case cases[] = {
      {.name = "one byte short", .x1 = 1, .y1 = 0, .x2 = 2, .y2 = 1, .buffer_bytes = 4 + 4 * 4 - 1},
      {.name = "backwards columns", .x1 = 5, .y1 = 0, .x2 = 4, .y2 = 0, .buffer_bytes = 1000},
      {.name = "backwards rows", .x1 = 1, .y1 = 9, .x2 = 1, .y2 = 8, .buffer_bytes = 1000},
      {.name = "whole screen into WorkBuffer",
       .x1 = 1,
       .y1 = 0,
       .x2 = 80,
       .y2 = 479,
       .buffer_bytes = launchr::kWorkBufferBytes},
      {.name = "empty buffer", .x1 = 1, .y1 = 0, .x2 = 1, .y2 = 0, .buffer_bytes = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer(c.buffer_bytes, 'z');
    EXPECT_FALSE(launchr::CopyRegionOut(c.x1, c.y1, c.x2, c.y2, buffer));
    EXPECT_EQ(buffer, std::string(c.buffer_bytes, 'z'));
  }
  // A buffer whose header claims more than it holds is not put on the screen; the blank
  // CursorBuffer of start-up reads as a region of 8224 x 8224.
  graphics_test::GraphicsTest::Paper();
  EXPECT_FALSE(launchr::CopyRegionIn(1, 0, Bytes({1, 0, 2, 0, 9, 9, 9, 9, 9, 9, 9})));
  EXPECT_FALSE(launchr::CopyRegionIn(1, 0, launchr::CursorBuffer));
  EXPECT_FALSE(launchr::CopyRegionIn(1, 0, "ab"));
  EXPECT_EQ(graphics_test::CountColour(graphics_test::kPaper), 640 * 480);
}

TEST_F(RasterTest, CopyOutAndInMovesPixelsExactly) {
  graphics_test::PatternScreen();
  std::string buffer(launchr::RegionBytes(10, 30), '\0');
  const std::string before = Art(80, 100, 80, 30);
  ASSERT_TRUE(launchr::CopyRegionOut(11, 100, 20, 129, buffer));
  ASSERT_TRUE(launchr::CopyRegionIn(31, 300, buffer));
  EXPECT_EQ(Art(240, 300, 80, 30), before);
}

TEST_F(RasterTest, FillRectangleCoversExactlyItsPixels) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Corners in either order, inside one byte, across bytes, and past every edge.
  const Case cases[] = {{.x1 = 3, .y1 = 2, .x2 = 5, .y2 = 4},
                        {.x1 = 13, .y1 = 1, .x2 = 2, .y2 = 0},
                        {.x1 = 7, .y1 = 3, .x2 = 8, .y2 = 3},
                        {.x1 = -5, .y1 = -5, .x2 = 2, .y2 = 1},
                        {.x1 = 630, .y1 = 470, .x2 = 700, .y2 = 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    Paper();
    launchr::FillRectangle(c.x1, c.y1, c.x2, c.y2, 0x25);  // low four bits: colour 5
    int inside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool in = x >= std::min(c.x1, c.x2) && x <= std::max(c.x1, c.x2) &&
                        y >= std::min(c.y1, c.y2) && y <= std::max(c.y1, c.y2);
        const int colour = platform::ReadPixel(x, y);
        ASSERT_EQ(colour, in ? 5 : graphics_test::kPaper) << x << "," << y;
        inside += in;
      }
    EXPECT_GT(inside, 0);
  }
}

}  // namespace
