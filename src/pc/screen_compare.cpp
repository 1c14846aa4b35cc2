/*
 * Checks a rendered screen against a picture read from a PNG. Load decodes the picture into one
 * frame, Compare renders the PC into a second and counts the differing pixels outside the ignored
 * areas, and Report saves that second frame beside the expected picture. Load must therefore
 * succeed before Compare, and Compare must run before Report. The option parser supplies the
 * waiting time and the ignored areas but does no waiting itself.
 */
#include "pc/screen_compare.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "pc/png_file.h"
#include "pc/script_words.h"

namespace pc {
namespace {

// Subtracting the area's origin, rather than adding its width to it, keeps a large width from
// overflowing. The far edges are exclusive: x 10 with width 5 covers 10 to 14, and a zero width
// covers nothing.
bool Ignored(const std::vector<FrameArea>& ignored, int x, int y) {
  for (const FrameArea& area : ignored) {
    if (x >= area.x && x - area.x < area.width && y >= area.y && y - area.y < area.height) {
      return true;
    }
  }
  return false;
}

}  // namespace

FrameOptions ScreenshotFrameOptions() {
  FrameOptions options;
  options.blink_on = true;
  options.cursor_on = true;
  options.draw_pointer = true;
  return options;
}

bool ReadPng(const std::string& path, Frame& frame, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read the picture " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  if (image.width != static_cast<png_uint_32>(kFrameWidth) ||
      image.height != static_cast<png_uint_32>(kFrameHeight)) {
    error = "the picture " + path + " is " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " pixels, not 640 x 480";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  // libpng converts other PNG colour types to RGB; transparent pixels are blended onto this
  // buffer's zeros, that is, onto black.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = "cannot read the picture " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  // Three bytes make one pixel, row by row from the top: pixel 2 comes from bytes 6, 7 and 8.
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] = MakePixel(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  // A successful finish has already released libpng's state, so only the failing paths free it.
  return true;
}

FrameDifference CompareFrames(const Frame& expected, const Frame& actual,
                              const std::vector<FrameArea>& ignored) {
  FrameDifference d;
  for (int y = 0; y < kFrameHeight; ++y) {
    const Pixel* want = &expected.pixels[static_cast<size_t>(y) * kFrameWidth];
    const Pixel* got = &actual.pixels[static_cast<size_t>(y) * kFrameWidth];
    // Most rows of a screen that came back whole are equal; only a differing row is walked.
    if (std::memcmp(want, got, sizeof(Pixel) * kFrameWidth) == 0) continue;
    for (int x = 0; x < kFrameWidth; ++x) {
      if (want[x] == got[x] || Ignored(ignored, x, y)) continue;
      // The first counted pixel starts the box. Rows are walked downwards, so top is final here
      // and bottom is simply the latest row: differences at (10, 5) and (4, 7) give x 4-10, y 5-7.
      if (d.pixels == 0) {
        d.left = d.right = x;
        d.top = d.bottom = y;
      }
      ++d.pixels;
      d.left = std::min(d.left, x);
      d.right = std::max(d.right, x);
      d.bottom = y;
    }
  }
  return d;
}

std::string ActualPicturePath(const std::string& expected_path) {
  constexpr std::string_view kPng = ".png";
  std::string stem = expected_path;
  // The ending is matched in any case, so "A.PNG" gives "A.actual.png"; a name that is just ".png"
  // is kept whole.
  if (stem.size() > kPng.size()) {
    std::string end = stem.substr(stem.size() - kPng.size());
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (end == kPng) stem.resize(stem.size() - kPng.size());
  }
  return stem + ".actual.png";
}

bool ParseScreenOptions(std::string_view rest, int& wait_ms, std::vector<FrameArea>& ignored,
                        std::string& error) {
  wait_ms = 0;
  ignored.clear();
  std::string_view word = NextWord(rest);
  if (!word.empty() && word != "except") {
    if (!ParseInt(word, 0, 3600000, wait_ms)) {
      error = "unexpected " + std::string(word);
      return false;
    }
    word = NextWord(rest);
  }
  while (!word.empty()) {
    FrameArea area;
    // The || chain reads the four numbers strictly in the order X, Y, W, H and stops at the first
    // bad one. "500 except 0 0 64 16" gives a wait of 500 and one area of 64 by 16.
    if (word != "except" || !ParseInt(NextWord(rest), 0, kFrameWidth - 1, area.x) ||
        !ParseInt(NextWord(rest), 0, kFrameHeight - 1, area.y) ||
        !ParseInt(NextWord(rest), 1, kFrameWidth, area.width) ||
        !ParseInt(NextWord(rest), 1, kFrameHeight, area.height)) {
      error = "wants [MS] and then \"except X Y W H\" areas (X 0-639, Y 0-479, W and H from 1)";
      return false;
    }
    ignored.push_back(area);
    word = NextWord(rest);
  }
  return true;
}

bool ScreenCheck::Load(const std::string& path, std::string& error) {
  // A failed load also clears the flag of an earlier picture.
  loaded_ = ReadPng(path, expected_, error);
  return loaded_;
}

FrameDifference ScreenCheck::Compare(const platform::PcMemory& pc,
                                     const std::vector<FrameArea>& ignored) {
  RenderFrame(pc, ScreenshotFrameOptions(), actual_);
  return CompareFrames(expected_, actual_, ignored);
}

std::string ScreenCheck::Report(const std::string& path, const FrameDifference& difference) const {
  std::string message =
      "the screen differs from " + path + " in " + std::to_string(difference.pixels) + " pixel" +
      (difference.pixels == 1 ? "" : "s") + ", within x " + std::to_string(difference.left) + "-" +
      std::to_string(difference.right) + ", y " + std::to_string(difference.top) + "-" +
      std::to_string(difference.bottom);
  const std::string actual_path = ActualPicturePath(path);
  std::string error;
  // A failed write adds its own error to the message, so the difference is still reported.
  if (WritePng(actual_path, actual_, error)) {
    message += "; the screen as it is: " + actual_path;
  } else {
    message += "; " + error;
  }
  return message;
}

}  // namespace pc
