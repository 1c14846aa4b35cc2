// Picture files: rectangles of the screen's four planes, run-length coded.
//
// File layout (16-bit unsigned little-endian integers):
//   offset 0            2      w: width in byte columns
//   offset 2            2      h: height in pixel rows
//   offset 4            2      size0: bytes of plane 0's packets
//   offset 6            size0  plane 0's packets (see picture_codec.h), decoding to w * h bytes:
//                              the rectangle's plane bytes row by row, each row left to right;
//                              packets run on over the end of a row, never over the end of a plane
//   offset 6 + size0    2      size1, then plane 1's packets; then planes 2 and 3 likewise
// Nothing follows plane 3.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

// Creates the file `path` (a complete DOS name, replacing an existing file) holding byte columns
// x1..x2 of pixel rows y1..y2, encoding each plane in `work`. Parts off the screen are stored as
// 0. Refused (false) when the rectangle is empty or a plane's packets do not fit in work.size()
// bytes; a file that cannot be written whole is removed rather than left half-written.
bool WritePictureFile(std::string_view path, int x1, int y1, int x2, int y2, std::string& work);

// Reads the picture file `path` and draws it with its top-left byte at byte column x, pixel row y,
// replacing the rectangle's pixels in all four planes (clipped at the screen's edges), reading each
// plane's packets into `work`. A missing file draws nothing. A file that is shorter than its
// header says, or whose packets overrun their plane, fall short of it, or do not fit in `work`,
// is drawn as far as it decoded cleanly and no further. False for any such fault.
bool ReadPictureFile(std::string_view path, int x, int y, std::string& work);

}  // namespace launchr
