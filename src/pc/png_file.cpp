/*
 * Writes a frame to disk through libpng as 8-bit RGB, converting and handing over one row at a
 * time, so that a single row buffer is enough. A failure after the file is opened closes it and
 * sets the error, but leaves what was written on disk.
 */
#include "pc/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace pc {

bool WritePng(const std::string& path, const Frame& frame, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot write " + path;
    return false;
  }
  // Built before setjmp, so that a jump back there skips no construction and the return still
  // frees the buffer.
  std::vector<png_byte> row(static_cast<size_t>(kFrameWidth) * 3);
  // An error in the libpng calls below lands here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const Pixel p = frame.At(x, y);
      row[static_cast<size_t>(x) * 3] = PixelRed(p);
      row[static_cast<size_t>(x) * 3 + 1] = PixelGreen(p);
      row[static_cast<size_t>(x) * 3 + 2] = PixelBlue(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show here.
  if (std::fclose(file) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace pc
