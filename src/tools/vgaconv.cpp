// vgaconv: converts between PNG files and LAUNCHR's picture files and screen dumps.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "launchr/graphics/program_palette.h"
#include "tools/picture_convert.h"
#include "tools/png_image.h"

namespace {

constexpr const char* kHelp =
    "usage: vgaconv to-vga INPUT.png OUTPUT.VGA [--nearest] [--allow-large]\n"
    "       vgaconv to-png INPUT.VGA OUTPUT.png\n"
    "       vgaconv dump-to-png INPUT.DMP OUTPUT.png\n"
    "\n"
    "to-vga       PNG to picture file. An indexed PNG gives its palette indices (0 to 15) as the\n"
    "             colours; any other PNG has each pixel mapped to the nearest colour of the\n"
    "             program palette (transparent pixels become colour 0); --nearest maps an\n"
    "             indexed PNG by its palette's colours too. The width must be a multiple of 8.\n"
    "             Each plane's packets must fit LAUNCHR's 32010-byte work buffer unless\n"
    "             --allow-large is given.\n"
    "to-png       Picture file to an indexed PNG in the program palette.\n"
    "dump-to-png  Screen dump to an indexed PNG. A dump is the four planes of the 640 x 480\n"
    "             screen, plane 0 first, 38400 bytes each (80 bytes per pixel row, top row\n"
    "             first, the leftmost pixel in a byte's most significant bit), optionally\n"
    "             followed by the 16 palette registers as 48 bytes of 6-bit red, green and blue\n"
    "             levels; without them the program palette is used.\n"
    "\n"
    "Exit codes: 0 done, 1 the input could not be read or converted, 2 wrong usage.\n";

// Returns the exit code, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "vgaconv: %s\n", message.c_str());
  return 1;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "vgaconv: %s\n(vgaconv --help explains the commands)\n", message.c_str());
  return 2;
}

// An empty file is no failure here: it gives true and no bytes, and the decoder that gets them
// decides.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the stream's state must be tested after it; a full disk
  // may show only now.
  out.close();
  return static_cast<bool>(out);
}

// Turns each pixel into a colour number from 0 to 15, then encodes the image. The output is opened
// only after encoding has succeeded, so a failed conversion leaves an existing output file as it
// was.
int PngToVga(const std::string& input, const std::string& output, bool nearest, bool allow_large) {
  tools::PngPicture png;
  std::string error;
  if (!tools::ReadPng(input, png, error)) return Fail(error);
  // Only an indexed PNG needs this step; any other already goes by nearest colour, so --nearest
  // changes nothing for it.
  if (png.indexed && nearest) {
    // Through the PNG's own palette to colours, then to the nearest program colours.
    png.rgba.resize(png.indices.size() * 4);
    for (size_t i = 0; i < png.indices.size(); ++i) {
      const size_t entry = png.indices[i];
      for (size_t k = 0; k < 3; ++k) {
        // An index beyond the palette becomes black. With 16 entries the palette holds 48 bytes,
        // so index 20 asks for byte 60 and gets 0.
        png.rgba[i * 4 + k] = entry * 3 + k < png.palette.size() ? png.palette[entry * 3 + k] : 0;
      }
      // Without full opacity the zero from resize would count as transparent below, and the whole
      // picture would become colour 0.
      png.rgba[i * 4 + 3] = 255;
    }
    // Sends the loop below down its rgba branch.
    png.indexed = false;
  }
  tools::AttributeImage image;
  image.width = png.width;
  image.height = png.height;
  image.pixels.resize(static_cast<size_t>(png.width) * static_cast<size_t>(png.height));
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    if (png.indexed) {
      if (png.indices[i] > 15) {
        // The position comes from the running index: in a picture 640 wide, i = 650 is reported as
        // (10, 1).
        return Fail(input + ": palette index " + std::to_string(png.indices[i]) + " at (" +
                    std::to_string(i % static_cast<size_t>(png.width)) + ", " +
                    std::to_string(i / static_cast<size_t>(png.width)) +
                    ") is not one of the 16 colours");
      }
      image.pixels[i] = png.indices[i];
    } else {
      const uint8_t* rgba = png.rgba.data() + i * 4;
      image.pixels[i] =
          rgba[3] < 128 ? 0
                        : static_cast<uint8_t>(tools::NearestAttribute(rgba[0], rgba[1], rgba[2]));
    }
  }
  std::string file;
  // A limit of 0 stands for no limit, which is how --allow-large reaches the encoder.
  if (!tools::EncodePictureFile(image, allow_large ? 0 : tools::kWorkBufferBytes, file, error)) {
    return Fail(input + ": " + error);
  }
  if (!WriteFile(output, file)) return Fail("cannot write " + output);
  return 0;
}

// Shared end of both conversions to PNG. palette6 must hold 16 entries of 6-bit levels, which
// Level8 turns into the 8-bit levels a PNG palette needs; the pixels go out unchanged as palette
// indices.
int WritePng(const tools::AttributeImage& image, const uint8_t (*palette6)[3],
             const std::string& output) {
  uint8_t palette[16][3] = {};
  for (int a = 0; a < 16; ++a)
    for (int c = 0; c < 3; ++c) palette[a][c] = tools::Level8(palette6[a][c]);
  std::string error;
  if (!tools::WriteIndexedPng(output, image.width, image.height, image.pixels, palette, 16,
                              error)) {
    return Fail(error);
  }
  return 0;
}

int VgaToPng(const std::string& input, const std::string& output) {
  std::string bytes;
  if (!ReadFile(input, bytes)) return Fail("cannot open " + input);
  tools::AttributeImage image;
  std::string error;
  if (!tools::DecodePictureFile(bytes, image, error)) return Fail(input + ": " + error);
  // Decoding a picture file yields pixels but no palette, so the program palette supplies the
  // colours.
  return WritePng(image, launchr::kProgramPalette, output);
}

int DumpToPng(const std::string& input, const std::string& output) {
  std::string bytes;
  if (!ReadFile(input, bytes)) return Fail("cannot open " + input);
  tools::AttributeImage image;
  uint8_t palette[16][3] = {};
  std::string error;
  // Unlike a picture file, a dump can carry its own palette, so the decoder fills in the palette
  // along with the pixels.
  if (!tools::DecodeScreenDump(bytes, image, palette, error)) return Fail(input + ": " + error);
  return WritePng(image, palette, output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // The command and both paths are taken by position, so options count only from the fourth
  // argument on.
  if (argc < 4) return Usage("a command, an input and an output are needed");
  const std::string command = argv[1];
  const std::string input = argv[2];
  const std::string output = argv[3];
  bool allow_large = false;
  bool nearest = false;
  for (int i = 4; i < argc; ++i) {
    // Both options belong to to-vga alone. After any other command, even an unknown one, an extra
    // argument is reported as unexpected before the command itself is judged.
    if (command == "to-vga" && std::strcmp(argv[i], "--allow-large") == 0) {
      allow_large = true;
    } else if (command == "to-vga" && std::strcmp(argv[i], "--nearest") == 0) {
      nearest = true;
    } else {
      return Usage(std::string("unexpected argument ") + argv[i]);
    }
  }
  if (command == "to-vga") return PngToVga(input, output, nearest, allow_large);
  if (command == "to-png") return VgaToPng(input, output);
  if (command == "dump-to-png") return DumpToPng(input, output);
  return Usage("unknown command " + command);
}
