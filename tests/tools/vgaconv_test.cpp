// The picture converter, run as a program, and the installation pictures it makes at build time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <png.h>

#include "launchr/graphics/program_palette.h"
#include "tools/picture_convert.h"
#include "tools/png_image.h"

namespace {

namespace fs = std::filesystem;

// An exit_code of -1 means that the program could not be started or did not end by itself. It
// cannot be confused with a real exit code, which is 0 to 255.
struct RunResult {
  int exit_code{-1};
  std::string output;  // stdout and stderr
};

// Runs the built vgaconv as a separate process on files in a temporary directory, so the tests see
// what a user sees: exit code, messages and output files. The directory of the program comes from
// LNR_BIN_DIR and has to be set for the tests to run.
class VgaconvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("LNR_BIN_DIR");
    // A path cannot be built from a null pointer, so a missing variable must end the set-up here.
    ASSERT_NE(bin, nullptr);
    bin_ = bin;
    std::string pattern = (fs::temp_directory_path() / "lnr_vgaconv_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The command goes through the shell, which is why callers wrap file names with Quoted. Error
  // output is merged into standard output so that one search finds a message on either.
  RunResult Vgaconv(const std::string& arguments) const {
    RunResult run;
    const std::string command = "'" + (bin_ / "vgaconv").string() + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // The output is read to its end before pclose, since a program with more to say than the pipe
    // holds would otherwise wait for a reader.
    char chunk[512];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    // pclose returns a wait status, not the exit code, so it has to be unpacked; a program ended
    // by a signal gives -1.
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Quoted is for names within a command line. Calls made directly from the test use Path, because
  // the quotes would become part of the name.
  std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }

  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream closes, and so flushes, when the function returns; the program started next finds
  // all the bytes.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }

  // An indexed PNG in the program palette (8-bit levels).
  void WriteIndexed(const std::string& name, int width, int height,
                    const std::vector<uint8_t>& indices, int entries = 16) const {
    // Only the first 16 rows get colours and the rest stay black. That lets a caller ask for more
    // entries, such as 32, to store indices beyond the program's palette.
    uint8_t palette[256][3] = {};
    for (int a = 0; a < 16; ++a)
      for (int k = 0; k < 3; ++k) palette[a][k] = tools::Level8(launchr::kProgramPalette[a][k]);
    std::string error;
    ASSERT_TRUE(tools::WriteIndexedPng(Path(name), width, height, indices, palette, entries, error))
        << error;
  }

  fs::path bin_;
  fs::path dir_;
};

// Colours change every 3 pixels, so the changes fall inside bytes as well as between them, and
// each row starts 5 colours further on. At a width of 64, x / 3 runs from 0 to 21, which brings
// all 16 colours into every row.
std::vector<uint8_t> AllColours(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x / 3 + y * 5) % 16);
  return pixels;
}

TEST_F(VgaconvTest, IndexedPngRoundTripsUnchanged) {
  const std::vector<uint8_t> pixels = AllColours(64, 9);
  WriteIndexed("in.png", 64, 9, pixels);
  ASSERT_EQ(Vgaconv("to-vga " + Quoted("in.png") + " " + Quoted("PIC.VGA")).exit_code, 0);
  ASSERT_EQ(Vgaconv("to-png " + Quoted("PIC.VGA") + " " + Quoted("out.png")).exit_code, 0);
  tools::PngPicture back;
  std::string error;
  ASSERT_TRUE(tools::ReadPng(Path("out.png"), back, error)) << error;
  EXPECT_TRUE(back.indexed);
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 9);
  // Indices are compared rather than colours, so a converter that swapped two equal-looking
  // entries would still fail.
  EXPECT_EQ(back.indices, pixels);
  // The output's palette is the program palette.
  ASSERT_EQ(back.palette.size(), 48u);
  // The palette is a flat list of red, green and blue bytes, 16 x 3 = 48, so 8 * 3 + 2 is the blue
  // level of colour 8.
  EXPECT_EQ(back.palette[8 * 3 + 2], tools::Level8(42));   // 8: dark blue
  EXPECT_EQ(back.palette[15 * 3 + 0], tools::Level8(42));  // 15: dark red
  EXPECT_EQ(back.palette[14 * 3 + 1], 255);                // 14: yellow
}

TEST_F(VgaconvTest, WritesThePictureFormat) {
  // 16 x 2 in colour 9 (planes 0 and 3 set) with one pixel of colour 2 at the top left.
  std::vector<uint8_t> pixels(32, 9);
  // Colour 9 is binary 1001 and colour 2 is 0010. The first pixel therefore clears the top bit in
  // planes 0 and 3, giving 7F, and sets it in plane 1, giving 80.
  pixels[0] = 2;
  WriteIndexed("in.png", 16, 2, pixels);
  ASSERT_EQ(Vgaconv("to-vga " + Quoted("in.png") + " " + Quoted("PIC.VGA")).exit_code, 0);
  // The header is two little-endian words: 2 bytes per row and 2 rows. Each plane follows as a
  // length word and its packets. In plane 0, 00 7F is one literal byte and 82 FF repeats FF three
  // times, so the low bits hold the count less one. The size 26 is passed because the data
  // contains zero bytes.
  const std::string expected(
      "\x02\x00\x02\x00"
      "\x04\x00\x00\x7F\x82\xFF"   // plane 0: 7F FF FF FF
      "\x04\x00\x00\x80\x82\x00"   // plane 1: 80 00 00 00
      "\x02\x00\x83\x00"           // plane 2: all clear
      "\x04\x00\x00\x7F\x82\xFF",  // plane 3: like plane 0
      26);
  EXPECT_EQ(Read("PIC.VGA"), expected);
}

TEST_F(VgaconvTest, TrueColourPngMapsToTheNearestPaletteColour) {
  struct Case {
    uint8_t r, g, b, a;
    uint8_t attribute;
  };
  // Besides exact colours, the table has near ones that must land on the same attribute: (10, 5,
  // 160) goes to 8 like (0, 0, 170). The white pixel with alpha 0 must become 0, not 7, so
  // transparency counts before colour.
  const Case cases[] = {
      {.r = 0, .g = 0, .b = 0, .a = 255, .attribute = 0},
      {.r = 255, .g = 255, .b = 255, .a = 255, .attribute = 7},
      {.r = 0, .g = 0, .b = 170, .a = 255, .attribute = 8},
      {.r = 10, .g = 5, .b = 160, .a = 255, .attribute = 8},
      {.r = 170, .g = 0, .b = 0, .a = 255, .attribute = 15},
      {.r = 255, .g = 255, .b = 85, .a = 255, .attribute = 14},
      {.r = 250, .g = 250, .b = 90, .a = 255, .attribute = 14},
      {.r = 85, .g = 255, .b = 255, .a = 255, .attribute = 11},
      {.r = 128, .g = 128, .b = 128, .a = 255, .attribute = 4},
      {.r = 60, .g = 60, .b = 60, .a = 255, .attribute = 2},
      {.r = 255, .g = 255, .b = 255, .a = 0, .attribute = 0},
      {.r = 255, .g = 85, .b = 255, .a = 255, .attribute = 13},
      {.r = 255, .g = 85, .b = 85, .a = 255, .attribute = 12},
      {.r = 85, .g = 85, .b = 255, .a = 255, .attribute = 9},
      {.r = 85, .g = 255, .b = 85, .a = 255, .attribute = 10},
      {.r = 30, .g = 30, .b = 30, .a = 255, .attribute = 1},
  };
  // One pixel for each case, and a multiple of 8 as the converter demands. A case added to the
  // table means changing this width and the fixed 16 below.
  const int width = 16;
  // Write an RGBA PNG with libpng's simplified interface.
  std::vector<uint8_t> rgba;
  for (const Case& c : cases) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  // libpng requires the structure to be zeroed and its version set before use. The write call
  // returns 0 on failure.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_NE(png_image_write_to_file(&image, Path("rgb.png").c_str(), 0, rgba.data(), 0, nullptr),
            0);
  ASSERT_EQ(Vgaconv("to-vga " + Quoted("rgb.png") + " " + Quoted("RGB.VGA")).exit_code, 0);
  tools::AttributeImage decoded;
  std::string error;
  ASSERT_TRUE(tools::DecodePictureFile(Read("RGB.VGA"), decoded, error)) << error;
  // The size is checked with ASSERT because the loop below indexes 16 pixels.
  ASSERT_EQ(decoded.pixels.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(decoded.pixels[i], cases[i].attribute)
        << int(cases[i].r) << "," << int(cases[i].g) << "," << int(cases[i].b);
  }
}

TEST_F(VgaconvTest, NearestMapsAnIndexedPngByItsColours) {
  // Index 0 is pure yellow and index 1 near-dark-red in this PNG's own palette.
  uint8_t palette[2][3] = {{255, 255, 85}, {160, 10, 0}};
  std::string error;
  ASSERT_TRUE(
      tools::WriteIndexedPng(Path("own.png"), 8, 1, {0, 1, 0, 1, 1, 1, 0, 0}, palette, 2, error))
      << error;
  ASSERT_EQ(
      Vgaconv("to-vga " + Quoted("own.png") + " " + Quoted("OWN.VGA") + " --nearest").exit_code, 0);
  tools::AttributeImage decoded;
  ASSERT_TRUE(tools::DecodePictureFile(Read("OWN.VGA"), decoded, error)) << error;
  // Index 0 is matched by its yellow to 14 and index 1 by its dark red to 15, though the numbers
  // in the file are 0 and 1.
  EXPECT_EQ(decoded.pixels, (std::vector<uint8_t>{14, 15, 14, 15, 15, 15, 14, 14}));
  // Without --nearest the indices are the colours.
  ASSERT_EQ(Vgaconv("to-vga " + Quoted("own.png") + " " + Quoted("OWN.VGA")).exit_code, 0);
  ASSERT_TRUE(tools::DecodePictureFile(Read("OWN.VGA"), decoded, error)) << error;
  EXPECT_EQ(decoded.pixels, (std::vector<uint8_t>{0, 1, 0, 1, 1, 1, 0, 0}));
}

TEST_F(VgaconvTest, ScreenDumpsBecomePngs) {
  // A dump holds four planes of 80 x 480 = 38400 bytes one after another. The leftmost pixel of a
  // byte is its top bit.
  std::string dump(tools::kScreenDumpBytes, '\0');
  dump[0] = '\x80';                          // pixel (0, 0): plane 0, colour 1
  // The offset is 115200 + 38320 + 79 = 153599, the very last byte, so a wrong plane size or row
  // length would show up here.
  dump[3 * 38400 + 80 * 479 + 79] = '\x01';  // pixel (639, 479): plane 3, colour 8
  Write("screen.dmp", dump);
  ASSERT_EQ(Vgaconv("dump-to-png " + Quoted("screen.dmp") + " " + Quoted("screen.png")).exit_code,
            0);
  tools::PngPicture png;
  std::string error;
  ASSERT_TRUE(tools::ReadPng(Path("screen.png"), png, error)) << error;
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  EXPECT_EQ(png.indices[0], 1);
  EXPECT_EQ(png.indices[1], 0);
  EXPECT_EQ(png.indices[640 * 480 - 1], 8);
  EXPECT_EQ(png.palette[8 * 3 + 2], tools::Level8(42));  // no palette in the dump: the program's
  // With the palette registers after the planes, the PNG carries them.
  std::string with_palette = dump;
  // Adds 16 x 3 palette levels, all 0 except the blue of colour 8. Levels run to 63, which must
  // come out as 255.
  for (int i = 0; i < 48; ++i) with_palette += static_cast<char>(i == 8 * 3 + 2 ? 63 : 0);
  Write("screen2.dmp", with_palette);
  ASSERT_EQ(Vgaconv("dump-to-png " + Quoted("screen2.dmp") + " " + Quoted("screen2.png")).exit_code,
            0);
  ASSERT_TRUE(tools::ReadPng(Path("screen2.png"), png, error)) << error;
  EXPECT_EQ(png.palette[8 * 3 + 2], 255);
  // Colour 7 is white in the program's palette, so a 0 here proves that the dump's own levels were
  // used.
  EXPECT_EQ(png.palette[7 * 3], 0);
}

TEST_F(VgaconvTest, BadInputGivesAClearErrorAndAnExitCode) {
  WriteIndexed("odd.png", 12, 2, std::vector<uint8_t>(24, 1));
  std::vector<uint8_t> big_index(16, 3);
  // The PNG itself is valid, with 32 entries, but index 20 is beyond the 16 colours of a picture.
  // It sits at offset 5 of the first row, hence "(5, 0)" in the message.
  big_index[5] = 20;
  WriteIndexed("index.png", 8, 2, big_index, 32);
  Write("text.png", "this is not a PNG at all");
  // 40 bytes keep the PNG signature, so the file is recognised as a PNG and must be reported as
  // damaged rather than as not a PNG.
  Write("cut.png", Read("odd.png").substr(0, 40));
  // Plane 0 announces 5 bytes of packets but only one follows.
  Write("cut.vga", std::string("\x02\x00\x02\x00\x05\x00\x00", 7));
  Write("short.dmp", std::string(1000, '\0'));
  // Noise 640 x 480 does not fit LAUNCHR's work buffer.
  std::vector<uint8_t> noise(640 * 480);
  // A fixed seed makes the same noise on every run. Bits 16 to 19 are taken because the low bits
  // of such a generator repeat quickly. Noise hardly packs, so a plane stays near its 38400 bytes,
  // above the limit of 32010.
  uint32_t seed = 1;
  for (uint8_t& p : noise) {
    seed = seed * 1103515245u + 12345u;
    p = static_cast<uint8_t>(seed >> 16 & 15);
  }
  WriteIndexed("noise.png", 640, 480, noise);
  struct Case {
    std::string arguments;
    int exit_code;
    std::string message;  // part of what it says
  };
  // Exit code 1 stands for a file that cannot be converted, 2 for a wrong command line. The
  // message is checked too, so that a case cannot pass by failing for some other reason.
  const Case cases[] = {
      {.arguments = "to-vga " + Quoted("missing.png") + " " + Quoted("o.VGA"),
       .exit_code = 1,
       .message = "missing.png"},
      {.arguments = "to-vga " + Quoted("text.png") + " " + Quoted("o.VGA"),
       .exit_code = 1,
       .message = "not a PNG"},
      {.arguments = "to-vga " + Quoted("cut.png") + " " + Quoted("o.VGA"),
       .exit_code = 1,
       .message = "damaged"},
      {.arguments = "to-vga " + Quoted("odd.png") + " " + Quoted("o.VGA"),
       .exit_code = 1,
       .message = "multiple of 8"},
      {.arguments = "to-vga " + Quoted("index.png") + " " + Quoted("o.VGA"),
       .exit_code = 1,
       .message = "palette index 20 at (5, 0)"},
      {.arguments = "to-vga " + Quoted("noise.png") + " " + Quoted("o.VGA"),
       .exit_code = 1,
       .message = "32010"},
      {.arguments = "to-png " + Quoted("cut.vga") + " " + Quoted("o.png"),
       .exit_code = 1,
       .message = "plane 0"},
      {.arguments = "to-png " + Quoted("missing.vga") + " " + Quoted("o.png"),
       .exit_code = 1,
       .message = "missing.vga"},
      {.arguments = "dump-to-png " + Quoted("short.dmp") + " " + Quoted("o.png"),
       .exit_code = 1,
       .message = "153600"},
      {.arguments = "to-vga " + Quoted("odd.png") + " " + Quoted("o.VGA") + " --frobnicate",
       .exit_code = 2,
       .message = "--frobnicate"},
      {.arguments = "convert a b", .exit_code = 2, .message = "unknown command"},
      {.arguments = "to-vga onlyone", .exit_code = 2, .message = "--help"},
      {.arguments = "", .exit_code = 2, .message = "--help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run = Vgaconv(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  // The failing cases share these two output names, so one look after the loop shows that none
  // left a file behind. It must come before the --allow-large run, which does write o.VGA.
  EXPECT_FALSE(fs::exists(dir_ / "o.VGA"));
  EXPECT_FALSE(fs::exists(dir_ / "o.png"));
  // Allowed explicitly, the large picture is written.
  EXPECT_EQ(
      Vgaconv("to-vga " + Quoted("noise.png") + " " + Quoted("o.VGA") + " --allow-large").exit_code,
      0);
  const RunResult help = Vgaconv("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("dump-to-png"), std::string::npos);
}

// The pictures of the installation, as the build staged them.
TEST_F(VgaconvTest, InstallationPicturesFitTheMainScreen) {
  // The staged pictures are looked for beside the directory of the program, so LNR_BIN_DIR has to
  // point into the build tree.
  const fs::path stage = bin_.parent_path() / "install-data" / "LAUNCHR";
  struct Case {
    std::string name;
    int width;  // pixels
    int max_height;
  };
  std::vector<Case> cases = {{.name = "TITLE1.VGA", .width = 640, .max_height = 40},
                             {.name = "TITLE2.VGA", .width = 640, .max_height = 40}};
  for (int d = 0; d < 10; ++d) cases.push_back({"number" + std::to_string(d) + ".VGA", 32, 47});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ifstream in(stage / c.name, std::ios::binary);
    ASSERT_TRUE(in.good()) << (stage / c.name);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    tools::AttributeImage image;
    std::string error;
    ASSERT_TRUE(tools::DecodePictureFile(bytes, image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_LE(image.height, c.max_height);
    // Titles must be exactly 40 rows high; for digits only the upper bound of 47 applies.
    if (c.width == 640) {
      EXPECT_EQ(image.height, 40);
    }
    // Every plane's packets fit LAUNCHR's work buffer.
    size_t at = 4;
    for (int p = 0; p < 4; ++p) {
      // The bytes pass through uint8_t because char may be signed: a low byte of FF would
      // otherwise become -1 and spoil the length.
      const size_t length = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                  << 8;
      EXPECT_LE(length, tools::kWorkBufferBytes);
      // Skips the length word and the packets it counts, which leads to the next plane's length
      // word.
      at += 2 + length;
    }
    // A digit lies on the calendar page's grey (6), which its border keeps; a digit has ink.
    if (c.width == 32) {
      int ink = 0;
      for (int x = 0; x < 32; ++x) {
        // The top row is checked here and the bottom row in the next line, across the full width
        // of 32.
        EXPECT_EQ(image.pixels[static_cast<size_t>(x)], 6);
        EXPECT_EQ(image.pixels[static_cast<size_t>((image.height - 1) * 32 + x)], 6);
      }
      // Any pixel that is not the background adds 1. More than 100 rules out a blank or nearly
      // blank digit.
      for (uint8_t p : image.pixels) ink += p != 6;
      EXPECT_GT(ink, 100);
    }
  }
}

}  // namespace
