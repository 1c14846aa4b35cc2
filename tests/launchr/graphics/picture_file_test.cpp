/*
 * Tests writing screen rectangles to picture files and drawing them back, through the emulated
 * screen and files on the host. Most tests set up the planes, call WritePictureFile or place a
 * hand-made file with WriteHostFile, then call ReadPictureFile and look at the planes or pixels.
 * Paper fills the screen with one colour beforehand, so counting the pixels of that colour
 * afterwards shows whether anything outside the picture changed. Horizontal positions are byte
 * columns of eight pixels counted from 1, rows count from 0.
 */
#include "launchr/graphics/picture_file.h"

#include <filesystem>
#include <random>
#include <string>

#include "launchr/graphics/graphics_support.h"
#include "launchr/graphics/primitives.h"

namespace {

using graphics_test::Art;
using graphics_test::Bytes;
using graphics_test::GraphicsTest;

class PictureFileTest : public GraphicsTest {
 protected:
  // One buffer is passed to each read and write in a test, so a picture is handled with whatever
  // the one before it left there.
  std::string work_ = std::string(launchr::kWorkBufferBytes, '\0');
};

// Sets the plane bytes of byte columns c..c+n-1 of row y to `value` in plane p.
void SetBytes(int p, int y, int c, int n, uint8_t value) {
  // Columns count from 1 and a row takes 80 bytes, so column 2 of row 5 is offset 5 * 80 + 1 =
  // 401.
  for (int i = 0; i < n; ++i) platform::VideoPlane(p)[y * 80 + c - 1 + i] = value;
}

TEST_F(PictureFileTest, WritesTheFormatByteForByte) {
  // Byte columns 2..3 of rows 5..6: plane 0 holds 05 05 05 07, plane 1 01 02 02 02, plane 2 is
  // all zero, plane 3 all FF.
  SetBytes(0, 5, 2, 2, 0x05);
  SetBytes(0, 6, 2, 1, 0x05);
  SetBytes(0, 6, 3, 1, 0x07);
  SetBytes(1, 5, 2, 1, 0x01);
  SetBytes(1, 5, 3, 1, 0x02);
  SetBytes(1, 6, 2, 2, 0x02);
  SetBytes(3, 5, 2, 2, 0xFF);
  SetBytes(3, 6, 2, 2, 0xFF);
  ASSERT_TRUE(launchr::WritePictureFile("C:\\PIC.VGA", 2, 5, 3, 6, work_));
  // Width in bytes and height come first, then for each plane the length of its packets and the
  // packets; the numbers are 16 bits, low byte first. Plane 0 shows that a plane is packed as one
  // stream: 05 05 | 05 07 becomes a run of three across the row end and a literal of one.
  EXPECT_EQ(HostFile("PIC.VGA"), Bytes({2, 0, 2,    0,                 // w, h
                                        4, 0, 0x82, 0x05, 0x00, 0x07,  // plane 0
                                        4, 0, 0x00, 0x01, 0x82, 0x02,  // plane 1
                                        2, 0, 0x83, 0x00,              // plane 2
                                        2, 0, 0x83, 0xFF}));           // plane 3
  // Written again over the old file: replaced, not appended to.
  ASSERT_TRUE(launchr::WritePictureFile("C:\\PIC.VGA", 1, 0, 1, 0, work_));
  // This picture takes 20 bytes where the first took 24, so a file that was not cut would show
  // four old bytes at its end. Column 1 of row 0 was never set, hence the zeros.
  EXPECT_EQ(HostFile("PIC.VGA"), Bytes({1,    0,    1, 0, 2,    0,    0x00, 0x00, 2,    0,
                                        0x00, 0x00, 2, 0, 0x00, 0x00, 2,    0,    0x00, 0x00}));
}

TEST_F(PictureFileTest, RoundTripsAndReplacesAllFourPlanes) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;  // saved rectangle
    int x, y;            // where it is drawn back
  };
  const Case cases[] = {
      {.name = "whole screen", .x1 = 1, .y1 = 0, .x2 = 80, .y2 = 479, .x = 1, .y = 0},
      {.name = "one byte", .x1 = 40, .y1 = 200, .x2 = 40, .y2 = 200, .x = 3, .y = 7},
      {.name = "window", .x1 = 20, .y1 = 100, .x2 = 60, .y2 = 300, .x = 10, .y = 150},
      {.name = "bottom banner", .x1 = 1, .y1 = 440, .x2 = 80, .y2 = 479, .x = 1, .y = 440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The paper count at the end of the loop comes out only if the pattern itself has no pixel in
    // the paper colour.
    graphics_test::PatternScreen();
    // Both bounds belong to the rectangle: columns 20 to 60 are 41 bytes, or 328 pixels.
    const int w = (c.x2 - c.x1 + 1) * 8;
    const int h = c.y2 - c.y1 + 1;
    const std::string saved = Art((c.x1 - 1) * 8, c.y1, w, h);
    ASSERT_TRUE(launchr::WritePictureFile("C:\\ROUND.VGA", c.x1, c.y1, c.x2, c.y2, work_));
    // Wipes the screen, so the pixels compared next can only have come from the file.
    Paper();
    ASSERT_TRUE(launchr::ReadPictureFile("C:\\ROUND.VGA", c.x, c.y, work_));
    EXPECT_EQ(Art((c.x - 1) * 8, c.y, w, h), saved);
    // Nothing outside the rectangle was touched.
    EXPECT_EQ(graphics_test::CountColour(graphics_test::kPaper), 640 * 480 - w * h);
  }
}

TEST_F(PictureFileTest, PacketsRunOnOverRowEnds) {
  // w = 3, h = 4: one run of 6 bytes fills rows 0 and 1 in plane 0, a literal of 6 rows 2 and 3.
  const std::string body = Bytes({0x85, 0xAB, 0x05, 1, 2, 3, 4, 5, 6});
  std::string file = Bytes({3, 0, 4, 0, static_cast<int>(body.size()), 0}) + body;
  // 0x8B is a run of 12, the whole 3 x 4 plane in one packet. The planes must all be present for
  // the read to succeed.
  for (int p = 1; p < 4; ++p) file += Bytes({2, 0, 0x8B, 0x00});
  WriteHostFile("ROWS.VGA", file);
  ASSERT_TRUE(launchr::ReadPictureFile("C:\\ROWS.VGA", 5, 10, work_));
  const uint8_t* plane0 = platform::VideoPlane(0);
  // x = 5 is byte 4 of a row, so the picture's first byte lies at 10 * 80 + 4.
  const uint8_t expected[4][3] = {{0xAB, 0xAB, 0xAB}, {0xAB, 0xAB, 0xAB}, {1, 2, 3}, {4, 5, 6}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(plane0[(10 + r) * 80 + 4 + c], expected[r][c]) << r << c;
}

TEST_F(PictureFileTest, BannerAtTheBottomCoversTheLast40Rows) {
  // 80 x 40 of one colour: run packets only.
  std::string file = Bytes({80, 0, 40, 0});
  for (int p = 0; p < 4; ++p) {
    std::string packets;
    // 25 runs of 128 make the 3200 bytes of 80 x 40. Colour 9 is binary 1001, so planes 0 and 3
    // are filled with ones and planes 1 and 2 with zeros.
    for (int i = 0; i < 25; ++i) packets += Bytes({0xFF, (0x09 >> p & 1) ? 0xFF : 0x00});
    // Each plane has 50 bytes of packets, so the high byte of the length is 0.
    file += Bytes({static_cast<int>(packets.size()), 0}) + packets;
  }
  WriteHostFile("TITLE2.VGA", file);
  Paper();
  ASSERT_TRUE(launchr::ReadPictureFile("C:\\TITLE2.VGA", 1, 440, work_));
  EXPECT_EQ(graphics_test::CountColour(9), 640 * 40);
  // Samples the row above the banner and its first and last row, so a shift by one row is caught.
  for (int x = 0; x < 640; x += 37) {
    EXPECT_EQ(platform::ReadPixel(x, 439), graphics_test::kPaper);
    EXPECT_EQ(platform::ReadPixel(x, 440), 9);
    EXPECT_EQ(platform::ReadPixel(x, 479), 9);
  }
}

TEST_F(PictureFileTest, PicturesPastTheEdgeAreClipped) {
  graphics_test::PatternScreen();
  // The picture is 80 x 100 pixels. These are the two corners that stay visible below, taken
  // before Paper wipes the pattern.
  const std::string top_left = Art(0, 0, 40, 10);
  const std::string bottom_right = Art(40, 80, 40, 20);
  ASSERT_TRUE(launchr::WritePictureFile("C:\\EDGE.VGA", 1, 0, 10, 99, work_));
  // Drawn at byte column 76, row 470: only its top-left 5 columns x 10 rows are on the screen.
  Paper();
  ASSERT_TRUE(launchr::ReadPictureFile("C:\\EDGE.VGA", 76, 470, work_));
  // Columns 76 to 80 remain, which is 5 * 8 = 40 pixels starting at 75 * 8 = 600, and rows 470 to
  // 479.
  EXPECT_EQ(Art(600, 470, 40, 10), top_left);
  EXPECT_EQ(graphics_test::CountColour(graphics_test::kPaper), 640 * 480 - 40 * 10);
  // Drawn up and left of the screen: its bottom-right part lands in the top-left corner.
  Paper();
  ASSERT_TRUE(launchr::ReadPictureFile("C:\\EDGE.VGA", -4, -80, work_));
  // Columns -4 to 0 and rows -80 to -1 fall off the screen, so the first visible pixel is the
  // picture's pixel 40 in row 80.
  EXPECT_EQ(Art(0, 0, 40, 20), bottom_right);
  EXPECT_EQ(graphics_test::CountColour(graphics_test::kPaper), 640 * 480 - 40 * 20);
  // Saving a rectangle that reaches past the edge stores the part off the screen as 0.
  launchr::FillRectangle(632, 479, 639, 479, 15);
  ASSERT_TRUE(launchr::WritePictureFile("C:\\PAST.VGA", 80, 479, 81, 480, work_));
  // Only the first of the four bytes is on the screen, and colour 15 sets it to FF in all planes.
  // FF 00 00 00 packs as a literal of one and a run of three.
  EXPECT_EQ(HostFile("PAST.VGA"),
            Bytes({2,    0,    2, 0, 4,    0,    0x00, 0xFF, 0x82, 0x00, 4,    0,    0x00, 0xFF,
                   0x82, 0x00, 4, 0, 0x00, 0xFF, 0x82, 0x00, 4,    0,    0x00, 0xFF, 0x82, 0x00}));
}

TEST_F(PictureFileTest, DamagedFilesDrawOnlyWhatDecodedCleanly) {
  // A 2 x 1 picture: plane 0 = AA BB, plane 1 = CC DD, planes 2 and 3 = 00 00.
  const std::string good = Bytes({2,    0,    1,    0, 3, 0,    0x01, 0xAA, 0xBB, 3,    0,
                                  0x01, 0xCC, 0xDD, 2, 0, 0x81, 0x00, 2,    0,    0x81, 0x00});
  struct Case {
    const char* name;
    std::string file;
    bool ok;
    int plane0[2];  // -1: untouched (stays 0x5A)
    int plane1[2];
  };
  // The bytes announced do follow, so the read can't fail for want of data. Decoded, these zeros
  // would put 0 into plane 0, so a 0x5A that survives shows nothing was drawn.
  std::string too_big = good.substr(0, 4) + Bytes({0x8B, 0x7D});  // 32139 bytes of packets
  too_big += std::string(40000, '\0');
  // In the good file plane 0 has its length at offsets 4 and 5 and its packets at 6 to 8, and
  // plane 1 starts at 9. Cutting at 8 loses only BB, so AA is still drawn. The overrun and short
  // cases keep the rest of the good file from 9 on, so an untouched plane 1 shows that reading
  // stops at the first bad plane.
  const Case cases[] = {
      {.name = "complete",
       .file = good,
       .ok = true,
       .plane0 = {0xAA, 0xBB},
       .plane1 = {0xCC, 0xDD}},
      {.name = "header only",
       .file = good.substr(0, 4),
       .ok = false,
       .plane0 = {-1, -1},
       .plane1 = {-1, -1}},
      {.name = "three bytes",
       .file = good.substr(0, 3),
       .ok = false,
       .plane0 = {-1, -1},
       .plane1 = {-1, -1}},
      {.name = "empty", .file = "", .ok = false, .plane0 = {-1, -1}, .plane1 = {-1, -1}},
      {.name = "cut inside plane 0",
       .file = good.substr(0, 8),
       .ok = false,
       .plane0 = {0xAA, -1},
       .plane1 = {-1, -1}},
      {.name = "cut after plane 0",
       .file = good.substr(0, 9),
       .ok = false,
       .plane0 = {0xAA, 0xBB},
       .plane1 = {-1, -1}},
      {.name = "cut inside plane 1's size",
       .file = good.substr(0, 10),
       .ok = false,
       .plane0 = {0xAA, 0xBB},
       .plane1 = {-1, -1}},
      {.name = "plane 0 overruns",
       .file = Bytes({2, 0, 1, 0, 2, 0, 0x83, 0xEE}) + good.substr(9),
       .ok = false,
       .plane0 = {0xEE, 0xEE},
       .plane1 = {-1, -1}},
      {.name = "plane 0 falls short",
       .file = Bytes({2, 0, 1, 0, 2, 0, 0x00, 0xEE}) + good.substr(9),
       .ok = false,
       .plane0 = {0xEE, -1},
       .plane1 = {-1, -1}},
      {.name = "packets larger than WorkBuffer",
       .file = too_big,
       .ok = false,
       .plane0 = {-1, -1},
       .plane1 = {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because the case before may have drawn over the marker.
    for (int p = 0; p < 4; ++p) SetBytes(p, 0, 1, 2, 0x5A);
    WriteHostFile("BAD.VGA", c.file);
    EXPECT_EQ(launchr::ReadPictureFile("C:\\BAD.VGA", 1, 0, work_), c.ok);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(platform::VideoPlane(0)[i], c.plane0[i] < 0 ? 0x5A : c.plane0[i]) << i;
      EXPECT_EQ(platform::VideoPlane(1)[i], c.plane1[i] < 0 ? 0x5A : c.plane1[i]) << i;
    }
    // The marker covers columns 1 and 2 only; the third byte keeps the zero it had at the start.
    EXPECT_EQ(platform::VideoPlane(0)[2], 0) << "never past the rectangle";
  }
}

TEST_F(PictureFileTest, MissingFilesAndFailedWritesLeaveNoPicture) {
  Paper();
  EXPECT_FALSE(launchr::ReadPictureFile("C:\\NONE.VGA", 1, 0, work_));
  EXPECT_FALSE(launchr::ReadPictureFile("C:\\NODIR\\NONE.VGA", 1, 0, work_));
  EXPECT_EQ(graphics_test::CountColour(graphics_test::kPaper), 640 * 480);
  EXPECT_FALSE(launchr::WritePictureFile("C:\\NODIR\\NEW.VGA", 1, 0, 1, 0, work_));
  // A whole screen of noise does not compress into WorkBuffer: refused, and no half file is left.
  std::mt19937 random(3);
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < platform::kPlaneBytes; ++i)
      platform::VideoPlane(p)[i] = static_cast<uint8_t>(random());
  // Eleven rows of noise still fit, which leaves a real file behind. The failed write of the whole
  // screen must then remove that file too, not just skip creating one.
  ASSERT_TRUE(launchr::WritePictureFile("C:\\NOISE.VGA", 1, 0, 80, 10, work_));
  EXPECT_FALSE(launchr::WritePictureFile("C:\\NOISE.VGA", 1, 0, 80, 479, work_));
  EXPECT_FALSE(HostFileExists("NOISE.VGA"));
  // The right column lies left of the left one, so the rectangle is empty; it is refused without
  // leaving a file.
  EXPECT_FALSE(launchr::WritePictureFile("C:\\BACK.VGA", 5, 0, 4, 0, work_));
  EXPECT_FALSE(HostFileExists("BACK.VGA"));
}

TEST_F(PictureFileTest, GarbledFilesNeverReachOutsideTheirRectangle) {
  std::mt19937 random(99);
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    // A plausible header, then packets cut, lengthened or scrambled at random.
    const int w = 1 + static_cast<int>(random() % 90);
    const int h = 1 + static_cast<int>(random() % 500);
    // The width is at most 90 and fits the low byte. The height can reach 500 and needs both: 300
    // is 0x2C and 1.
    std::string file = Bytes({w, 0, h & 0xFF, h >> 8});
    // From 0 to 4 planes, so the file may end before the fourth.
    const int planes = static_cast<int>(random() % 5);
    for (int p = 0; p < planes; ++p) {
      // One time in three the length may be anything up to 65535, otherwise it stays below 400.
      const size_t length = random() % 3 == 0 ? random() % 65536 : random() % 400;
      file += Bytes({static_cast<int>(length & 0xFF), static_cast<int>(length >> 8)});
      // In half of the planes the file may hold fewer bytes than the length says, and the next
      // plane's header then sits where packets are expected.
      const size_t present = random() % 2 ? length : random() % (length + 1);
      for (size_t i = 0; i < present; ++i) file += static_cast<char>(random());
    }
    WriteHostFile("GARBLED.VGA", file);
    // Runs from -10 to 89, and y from -20 to 499, so pictures hang over all four edges or miss the
    // screen completely.
    const int x = static_cast<int>(random() % 100) - 10;
    const int y = static_cast<int>(random() % 520) - 20;
    Paper();
    // The return value is ignored on purpose: random packets may or may not decode, and only the
    // bytes outside the rectangle matter here.
    launchr::ReadPictureFile("C:\\GARBLED.VGA", x, y, work_);
    for (int py = 0; py < 480; ++py)
      for (int c = 0; c < 80; ++c) {
        // c counts from 0 and x from 1, hence x - 1: a picture two bytes wide at x = 1 covers c =
        // 0 and 1.
        const bool inside = c >= x - 1 && c < x - 1 + w && py >= y && py < y + h;
        if (inside) continue;
        for (int p = 0; p < 4; ++p) {
          // Outside the rectangle a plane byte must still be FF or 0, following that plane's bit
          // in the paper colour.
          ASSERT_EQ(platform::VideoPlane(p)[py * 80 + c],
                    (graphics_test::kPaper >> p & 1) ? 0xFF : 0)
              << c << "," << py;
        }
      }
  }
}

TEST_F(PictureFileTest, AnExistingFileIsReplacedByExactlyTheNewPicture) {
  graphics_test::PatternScreen();
  ASSERT_TRUE(launchr::WritePictureFile("C:\\FRESH.VGA", 3, 20, 50, 200, work_));
  // A file written where none was before is the reference for the overwritten ones.
  const std::string fresh = HostFile("FRESH.VGA");
  ASSERT_GT(fresh.size(), 64u);
  struct Case {
    const char* name;
    std::string before;  // the file's contents before the picture is written over it
  };
  // Old contents longer than the picture show whether the file is cut to its new length, shorter
  // ones whether it grows. The filler bytes would be visible wherever the old data survived.
  const Case cases[] = {
      {"empty", ""},
      {"shorter", std::string(fresh.size() / 2, '\x5A')},
      {"same length", std::string(fresh.size(), '\xA5')},
      {"one byte longer", std::string(fresh.size() + 1, '\x33')},
      {"much longer", std::string(200000, '\x77')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile("OLD.VGA", c.before);
    ASSERT_TRUE(launchr::WritePictureFile("C:\\OLD.VGA", 3, 20, 50, 200, work_));
    EXPECT_EQ(HostFile("OLD.VGA"), fresh);
  }
  // A read-only file is neither replaced nor touched.
  WriteHostFile("KEPT.VGA", "old");
  // Replaces the file's permissions with read-only ones for owner, group and others.
  std::filesystem::permissions(dir_ / "KEPT.VGA", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  EXPECT_FALSE(launchr::WritePictureFile("C:\\KEPT.VGA", 3, 20, 50, 200, work_));
  EXPECT_EQ(HostFile("KEPT.VGA"), "old");
}

TEST_F(PictureFileTest, OnePictureBufferServesPicturesOfEverySize) {
  // Large and small pictures in turn, written and read back through the same buffers: each comes
  // back whole, and a small one read after a large one takes nothing of the large one's bytes.
  struct Case {
    int x1, y1, x2, y2;
  };
  // A whole screen has 38400 bytes per plane and the second rectangle just one, so stale bytes
  // from the large picture would be at hand. The last one, 3 bytes by 296 rows, follows another
  // whole screen.
  const Case cases[] = {{.x1 = 1, .y1 = 0, .x2 = 80, .y2 = 479},
                        {.x1 = 40, .y1 = 10, .x2 = 40, .y2 = 10},
                        {.x1 = 1, .y1 = 0, .x2 = 80, .y2 = 479},
                        {.x1 = 5, .y1 = 5, .x2 = 7, .y2 = 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    graphics_test::PatternScreen();
    const int w = (c.x2 - c.x1 + 1) * 8;
    const int h = c.y2 - c.y1 + 1;
    const std::string saved = Art((c.x1 - 1) * 8, c.y1, w, h);
    ASSERT_TRUE(launchr::WritePictureFile("C:\\SIZES.VGA", c.x1, c.y1, c.x2, c.y2, work_));
    Paper();
    ASSERT_TRUE(launchr::ReadPictureFile("C:\\SIZES.VGA", c.x1, c.y1, work_));
    EXPECT_EQ(Art((c.x1 - 1) * 8, c.y1, w, h), saved);
    // The picture goes back to where it was saved, so the paper count shows that a small picture
    // did not bring a larger one's size along.
    EXPECT_EQ(graphics_test::CountColour(graphics_test::kPaper), 640 * 480 - w * h);
  }
}

}  // namespace
