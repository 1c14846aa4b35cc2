/*
 * Reads PNG files into palette indices or RGBA pixels and writes 8-bit palette PNG files through
 * libpng. ReadPng and WriteIndexedPng open the file and own all the C++ objects, then hand
 * pointers to an inner function that makes the libpng calls. When libpng fails, OnPngError stores
 * the message in the caller's string and jumps back to the setjmp of the inner function, which
 * cleans up and returns false. Such a jump runs no destructors, so the inner functions must not
 * own objects that need one.
 */
#include "tools/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace tools {
namespace {

constexpr int kMaxSide = 1 << 15;  // far beyond any picture of a 640 x 480 screen

struct FileCloser {
  void operator()(FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng reports errors through this handler; the message is kept and control returns to the
// setjmp of the caller.
void OnPngError(png_structp png, png_const_charp message) {
  // The pointer is the one given when the png struct was created, here the caller's message
  // string.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  // libpng requires that an error handler does not return.
  png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// The libpng part of reading, with every C++ object owned by the caller: a longjmp from libpng's
// error handler lands here, and nothing local to this frame changes after the setjmp.
bool ReadPngRows(FILE* file, PngPicture* picture, std::vector<png_bytep>* rows,
                 std::string* png_error) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, png_error, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A failed allocation and a later jump share this cleanup. Both pointers are set before the
  // setjmp, so their values still hold after a jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  // ReadPng has already consumed the 8 signature bytes; without this call libpng would look for
  // them in what follows.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Tested before the header's size is used for allocation. The limit also keeps the casts to int
  // in range.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    *png_error = "picture size out of range";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->indexed = colour_type == PNG_COLOR_TYPE_PALETTE;
  const size_t channels = picture->indexed ? 1 : 4;
  if (picture->indexed) {
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    picture->palette_entries = entries;
    // Copied as red, green, blue triplets, entry i starting at 3 * i, because the palette belongs
    // to the info struct that is destroyed below.
    for (int i = 0; i < entries; ++i) {
      picture->palette.push_back(palette[i].red);
      picture->palette.push_back(palette[i].green);
      picture->palette.push_back(palette[i].blue);
    }
    if (bit_depth < 8) png_set_packing(png);  // one index per byte
  } else {
    // The calls in this branch bring every other format to four bytes a pixel: 16-bit samples are
    // reduced to 8, grey becomes RGB, a transparent colour becomes alpha, and pictures without
    // alpha get an opaque 0xFF.
    if (bit_depth == 16) png_set_strip_16(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (!(colour_type & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Must follow all the transformation calls: from here on png_get_rowbytes reports the size of a
  // converted row.
  png_read_update_info(png, info);
  // The buffer below is laid out for exactly this row size, for example 2560 bytes for 640 RGBA
  // pixels; longer rows would overrun it.
  if (png_get_rowbytes(png, info) != width * channels) {
    *png_error = "unsupported pixel format";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  std::vector<uint8_t>& pixels = picture->indexed ? picture->indices : picture->rgba;
  pixels.assign(static_cast<size_t>(width) * height * channels, 0);
  rows->resize(height);
  // The rows point into one block, so the pixels must not be resized until reading is done. The
  // product y * width is formed in 32 bits, which kMaxSide keeps from overflowing.
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = pixels.data() + y * width * channels;
  png_read_image(png, rows->data());
  // Reads on to the end of the PNG, so a file cut off after its pixels is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Likewise for writing.
bool WritePngRows(FILE* file, int width, int height, const png_color* colours, int entries,
                  const std::vector<uint8_t>* indices, std::string* png_error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, png_error, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // The depth is fixed at 8 bits, so each index byte goes out as one pixel and the rows need no
  // packing.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, entries);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, indices->data() + static_cast<size_t>(y) * static_cast<size_t>(width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngPicture& picture, std::string& error) {
  picture = PngPicture{};
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  unsigned char signature[8] = {};
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = path + " is not a PNG file";
    return false;
  }
  // This text stands when libpng fails without calling the handler, as when its structs cannot be
  // created.
  std::string png_error = "out of memory";
  std::vector<png_bytep> rows;
  if (!ReadPngRows(file.get(), &picture, &rows, &png_error)) {
    // Rows may have been stored before the error, and the caller is not to see half a picture.
    picture = PngPicture{};
    error = path + ": damaged or unsupported PNG (" + png_error + ")";
    return false;
  }
  return true;
}

bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& indices, const uint8_t (*palette)[3],
                     int palette_entries, std::string& error) {
  // The index count must match exactly, as WritePngRows reads width * height bytes without a test
  // of its own. The limit of 256 is also the size of the colour array below.
  if (width <= 0 || height <= 0 || palette_entries < 1 || palette_entries > 256 ||
      indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    error = "nothing to write to " + path;
    return false;
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot create " + path;
    return false;
  }
  png_color colours[256] = {};
  for (int i = 0; i < palette_entries; ++i) {
    colours[i].red = palette[i][0];
    colours[i].green = palette[i][1];
    colours[i].blue = palette[i][2];
  }
  std::string png_error = "out of memory";
  // The flush pushes out buffered bytes while a failure can still be reported, since FileCloser
  // ignores the result of fclose.
  if (!WritePngRows(file.get(), width, height, colours, palette_entries, &indices, &png_error) ||
      std::fflush(file.get()) != 0) {
    error = "cannot write " + path + " (" + png_error + ")";
    return false;
  }
  return true;
}

}  // namespace tools
