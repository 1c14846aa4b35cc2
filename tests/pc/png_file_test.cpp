// Screenshots: the PNG file holds the frame's pixels exactly.
#include "pc/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Reads an 8-bit RGB PNG back; false when it is anything else.
bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  // libpng expects the structure zeroed and its version filled in before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is chosen after the header is read and before the size is computed: PNG_IMAGE_SIZE
  // uses it to arrive at three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 tells libpng that the rows lie next to each other without padding, which the
  // indexing in the test relies on.
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST(PngFile, HoldsTheFramesPixels) {
  pc::Frame frame;
  for (int y = 0; y < pc::kFrameHeight; ++y) {
    for (int x = 0; x < pc::kFrameWidth; ++x) {
      // Values wrap at 256, so x 300 with y 5 gives red 44, green 5 and blue 41. Distinct channels
      // expose swapped colours as well as swapped axes.
      frame.pixels[static_cast<size_t>(y) * pc::kFrameWidth + x] = pc::MakePixel(
          static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y));
    }
  }
  char pattern[] = "/tmp/lnr-png-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string path = dir + "/shot.png";
  std::string error;
  ASSERT_TRUE(pc::WritePng(path, frame, error)) << error;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgbPng(path, width, height, rgb));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  // Differences are counted, not asserted one by one, because a broken picture could otherwise
  // print 307200 failures.
  size_t differences = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      const pc::Pixel want = frame.At(x, y);
      if (p[0] != pc::PixelRed(want) || p[1] != pc::PixelGreen(want) || p[2] != pc::PixelBlue(want))
        ++differences;
    }
  }
  EXPECT_EQ(differences, 0u);
  std::filesystem::remove_all(dir);
}

TEST(PngFile, AnUnwritablePlaceIsReported) {
  pc::Frame frame;
  std::string error;
  // The parent folder does not exist, so the file cannot be created, and the message has to carry
  // the full path.
  EXPECT_FALSE(pc::WritePng("/nonexistent-dir/x.png", frame, error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
