// Reading the screen's text back: text-mode cells, and font glyphs found anywhere in graphics mode.
#include "pc/screen_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pc/cp437.h"
#include "platform/bios/rom_font.h"
#include "platform/core/pc.h"

namespace {

std::unique_ptr<platform::PcMemory> NewPc(platform::VideoMode mode) {
  auto pc = std::make_unique<platform::PcMemory>();
  platform::InitialisePcMemory(*pc);
  pc->video.mode.store(static_cast<uint8_t>(mode));
  return pc;
}

void SetPixel(platform::PcMemory& pc, int x, int y, int colour) {
  const int at = y * platform::kPlaneBytesPerRow + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    if (colour & (1 << p)) {
      pc.video.planes[p][at] |= bit;
    } else {
      pc.video.planes[p][at] &= static_cast<uint8_t>(~bit);
    }
  }
}

void Fill(platform::PcMemory& pc, int x0, int y0, int w, int h, int colour) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) SetPixel(pc, x, y, colour);
  }
}

// Draws text with the ROM font, each glyph's whole 8 x 16 cell in the two colours.
void DrawText(platform::PcMemory& pc, int x, int y, const std::string& text, int ink, int paper) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    for (int r = 0; r < 16; ++r) {
      for (int b = 0; b < 8; ++b) {
        const bool on = (platform::kRomFont8x16[c][r] & (0x80 >> b)) != 0;
        SetPixel(pc, x + static_cast<int>(i) * 8 + b, y + r, on ? ink : paper);
      }
    }
  }
}

TEST(ScreenText, TextModeReadsTheCells) {
  auto pc = NewPc(platform::VideoMode::kText);
  for (auto& cell : pc->video.text_cells) cell = 0x0720;
  const std::string row0 = "C:\\>dir";
  for (size_t i = 0; i < row0.size(); ++i) {
    pc->video.text_cells[i] = static_cast<uint16_t>(0x1F00 | static_cast<uint8_t>(row0[i]));
  }
  pc->video.text_cells[24 * 80 + 79] = 0x07B3;  // box line in the last cell
  pc->video.text_cells[80 + 2] = 0x0700;        // NUL reads as a blank
  pc->video.text_cells[80 + 3] = 0x0741;
  const auto lines = pc::ReadScreenLines(*pc);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "C:\\>dir");
  EXPECT_EQ(lines[1], "   A");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "\xB3");
  EXPECT_TRUE(pc::ScreenShows(lines, "C:\\>"));
  EXPECT_FALSE(pc::ScreenShows(lines, "C:\\>dir/w"));
  // A line break in the text spans the end of one line and the start of the next.
  EXPECT_TRUE(pc::ScreenShows(lines, "dir\n   A\n\n"));
  EXPECT_FALSE(pc::ScreenShows(lines, "dir\nA"));
  EXPECT_FALSE(pc::ScreenShows(lines, "C:\\>\n   A\n"));
}

TEST(ScreenText, GraphicsTextIsFoundAtAnyPositionInAnyColours) {
  auto pc = NewPc(platform::VideoMode::kGraphics);
  Fill(*pc, 0, 0, 640, 480, 1);
  DrawText(*pc, 3, 7, "Hello World", 14, 1);      // odd position, yellow on blue
  DrawText(*pc, 203, 101, "EXIT TO DOS", 0, 15);  // black on white
  DrawText(*pc, 11, 200, "Name:", 15, 1);
  DrawText(*pc, 100, 203, "[JOHN  ]", 0, 7);   // a field, 3 pixels lower: same line
  DrawText(*pc, 600, 464, "\x81\x9B", 12, 1);  // code page 437 letters, at the corner
  const auto lines = pc::ReadScreenLines(*pc);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Hello World");
  EXPECT_EQ(lines[1], std::string(25, ' ') + "EXIT TO DOS");
  EXPECT_EQ(lines[2], " Name:      [JOHN  ]");
  EXPECT_EQ(lines[3], std::string(75, ' ') + "\x81\x9B");
  EXPECT_EQ(pc::Cp437ToUtf8(lines[3].substr(75)), "\xC3\xBC\xC2\xA2");  // "ü¢"
}

// Every glyph the reader can report is found on its own, where it is drawn, in either colour
// order, at the screen's edges as well as inside: as itself, or as the lowest code whose pattern
// (or its inverse, in swapped colours) is the same.
TEST(ScreenText, EveryGlyphIsFoundAloneAtTheEdgesInEitherColours) {
  struct Placement {
    int x;
    int y;
    int ink;
    int paper;
  };
  const Placement placements[] = {{.x = 0, .y = 0, .ink = 15, .paper = 1},
                                  {.x = 632, .y = 464, .ink = 1, .paper = 15},
                                  {.x = 317, .y = 211, .ink = 0, .paper = 7},
                                  {.x = 601, .y = 3, .ink = 12, .paper = 0},
                                  {.x = 5, .y = 463, .ink = 7, .paper = 8}};
  auto same_picture = [](int a, int b) {
    bool same = true;
    bool inverse = true;
    for (int r = 0; r < 16; ++r) {
      same = same && platform::kRomFont8x16[a][r] == platform::kRomFont8x16[b][r];
      inverse = inverse &&
                platform::kRomFont8x16[a][r] == static_cast<uint8_t>(~platform::kRomFont8x16[b][r]);
    }
    return same || inverse;
  };
  auto readable = [](int c) {
    bool blank = true;
    bool solid = true;
    for (uint8_t row : platform::kRomFont8x16[c]) {
      blank = blank && row == 0;
      solid = solid && row == 0xFF;
    }
    return !blank && !solid && (c < 0xB0 || c > 0xDF);
  };
  auto pc = NewPc(platform::VideoMode::kGraphics);
  for (const Placement& at : placements) {
    Fill(*pc, 0, 0, 640, 480, at.paper);
    for (int c = 1; c < 256; ++c) {
      if (!readable(c)) continue;
      int expected = c;
      for (int d = 1; d < c; ++d) {
        if (readable(d) && same_picture(c, d)) {
          expected = d;
          break;
        }
      }
      DrawText(*pc, at.x, at.y, std::string(1, static_cast<char>(c)), at.ink, at.paper);
      int found = -1;
      for (const pc::GlyphHit& hit : pc::FindGlyphs(*pc)) {
        if (hit.x == at.x && hit.y == at.y) found = hit.character;
      }
      EXPECT_EQ(found, expected) << "code " << c << " at " << at.x << "," << at.y;
      Fill(*pc, at.x, at.y, 8, 16, at.paper);
    }
  }
}

// What a person sees, with the glyphs whose parts look like other glyphs a few rows off.
TEST(ScreenText, SmallGlyphsAndTheirNeighboursReadBackExactly) {
  const std::vector<std::string> texts = {".3333 T", "3.",  "1,250.00 +", "it's 'x'",
                                          "a.b.c",   "...", "x: 1",       "\xB3 .5 \xB3"};
  for (const std::string& text : texts) {
    auto pc = NewPc(platform::VideoMode::kGraphics);
    Fill(*pc, 0, 0, platform::kScreenWidth, platform::kScreenHeight, 15);
    DrawText(*pc, 101, 203, text, 0, 15);
    const std::vector<std::string> lines = pc::ReadScreenLines(*pc);
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].substr(lines[0].find_first_not_of(' ')),
              text == "\xB3 .5 \xB3" ? ".5" : text)
        << text;
  }
}

// An input field as the forms draw it: a frame on the first and last pixel rows of its cells and
// one pixel left and right of them, the paper between, the text's ink over it.
struct FieldLook {
  int ink;
  int paper;
  int top_left;      // frame colour of the top row and the left column
  int bottom_right;  // of the bottom row and the right column
};

void DrawFramedField(platform::PcMemory& pc, int x, int y, int width, const std::string& text,
                     const FieldLook& look) {
  const int x1 = x - 1;
  const int x2 = x + 8 * width;
  Fill(pc, x1, y, x2 - x1 + 1, 1, look.top_left);
  Fill(pc, x1, y, 1, 16, look.top_left);
  Fill(pc, x1 + 1, y + 15, x2 - x1, 1, look.bottom_right);
  Fill(pc, x2, y + 1, 1, 15, look.bottom_right);
  Fill(pc, x1 + 1, y + 1, x2 - x1 - 1, 14, look.paper);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    for (int r = 0; r < 16; ++r) {
      for (int b = 0; b < 8; ++b) {
        if (platform::kRomFont8x16[c][r] & (0x80 >> b))
          SetPixel(pc, x + static_cast<int>(i) * 8 + b, y + r, look.ink);
      }
    }
  }
}

// Field text reads back as a person sees it, framed, highlighted or inverted, beside its label.
TEST(ScreenText, FramedFieldsReadBackExactly) {
  constexpr int kWindow = 5;  // the window's fill the label stands on
  struct Case {
    const char* name;
    std::string text;
    FieldLook look;
  };
  const Case cases[] = {
      {.name = "flat", .text = "WRITEFIL.EXE OUT.TXT", .look = {0, 15, 0, 0}},
      {.name = "sunken, being edited", .text = "Office Tools", .look = {0, 6, 0, 7}},
      {.name = "highlighted row", .text = "C:\\LAUNCHR\\DATA", .look = {7, 15, 0, 0}},
      {.name = "inverted", .text = "galculator 2.1", .look = {15, 0, 0, 7}},
      {.name = "inverted, frame in the ink", .text = "12/31/99", .look = {7, 0, 7, 7}},
      {.name = "frame in the paper's colour", .text = "Help (F1): yes", .look = {0, 6, 6, 6}},
      {.name = "descenders and marks", .text = "gjpqy, \"x\" [a] {b} #3 $4", .look = {0, 6, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pc = NewPc(platform::VideoMode::kGraphics);
    Fill(*pc, 0, 0, platform::kScreenWidth, platform::kScreenHeight, kWindow);
    DrawText(*pc, 16, 200, "Command:", 0, kWindow);
    const int width = static_cast<int>(c.text.size()) + 3;  // trailing blanks in the field
    DrawFramedField(*pc, 96, 200, width, c.text, c.look);
    DrawFramedField(*pc, 96, 216, width, "", c.look);  // an empty field just below it
    EXPECT_EQ(pc::ReadScreenLines(*pc), (std::vector<std::string>{"  Command:  " + c.text}));
  }
}

TEST(ScreenText, DrawnLinesAndClutterAreNoText) {
  auto pc = NewPc(platform::VideoMode::kGraphics);
  Fill(*pc, 0, 0, 640, 480, 7);
  Fill(*pc, 20, 50, 600, 1, 0);    // a horizontal line: looks like "-" or "_" everywhere
  Fill(*pc, 300, 100, 1, 300, 0);  // a vertical line: looks like "|"
  Fill(*pc, 20, 60, 600, 2, 8);    // a thicker bar
  // A glyph whose cell holds a third colour is not text.
  DrawText(*pc, 40, 300, "Q", 0, 7);
  SetPixel(*pc, 40, 300, 4);
  EXPECT_TRUE(pc::ReadScreenLines(*pc).empty());

  // Strokes inside a word are letters all the same.
  DrawText(*pc, 40, 400, "10-12 a_b", 0, 7);
  const auto lines = pc::ReadScreenLines(*pc);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "     10-12 a_b");
}

TEST(ScreenText, FindGlyphsReportsPositionsInReadingOrder) {
  auto pc = NewPc(platform::VideoMode::kGraphics);
  DrawText(*pc, 17, 33, "Ok", 9, 0);
  DrawText(*pc, 5, 300, "x", 2, 0);
  const auto hits = pc::FindGlyphs(*pc);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].x, 17);
  EXPECT_EQ(hits[0].y, 33);
  EXPECT_EQ(hits[0].character, 'O');
  EXPECT_EQ(hits[1].x, 25);
  EXPECT_EQ(hits[1].character, 'k');
  EXPECT_EQ(hits[2].y, 300);
  EXPECT_EQ(hits[2].character, 'x');
}

// The reader that searches only changed rows reads what a whole reading finds, after each of a
// run of changes: text drawn, a glyph changed in one pixel row only, text moved by a pixel, a
// line wiped, a change at the bottom edge, and a visit to text mode.
TEST(ScreenText, ReadingOnlyChangedRowsReadsWhatAWholeReadingFinds) {
  auto pc = NewPc(platform::VideoMode::kGraphics);
  Fill(*pc, 0, 0, 640, 480, 1);
  pc::ScreenReader reader;
  struct Step {
    const char* what;
    void (*change)(platform::PcMemory&);
    std::vector<std::string> lines;
  };
  const Step steps[] = {
      {"first reading", [](platform::PcMemory&) {}, {}},
      {"text drawn",
       [](platform::PcMemory& p) {
         DrawText(p, 16, 100, "MAIN MENU", 15, 1);
         DrawText(p, 16, 140, "12:00:00", 14, 1);
       },
       {"  MAIN MENU", "  12:00:00"}},
      {"one pixel row of a glyph",  // the last 0 loses its middle row: the whole reading decides
       [](platform::PcMemory& p) { Fill(p, 72, 147, 8, 1, 1); },
       {}},
      {"moved down a pixel",
       [](platform::PcMemory& p) {
         Fill(p, 0, 100, 640, 16, 1);
         DrawText(p, 16, 101, "MAIN MENU", 15, 1);
       },
       {}},
      {"line wiped", [](platform::PcMemory& p) { Fill(p, 0, 140, 640, 16, 1); }, {"  MAIN MENU"}},
      {"bottom edge",
       [](platform::PcMemory& p) { DrawText(p, 0, 464, "F10-EXIT", 0, 7); },
       {"  MAIN MENU", "F10-EXIT"}},
      {"text mode and back",
       [](platform::PcMemory& p) {
         p.video.mode.store(static_cast<uint8_t>(platform::VideoMode::kText));
         for (auto& cell : p.video.text_cells) cell = 0x0720;
       },
       std::vector<std::string>(25)},
      {"graphics again",
       [](platform::PcMemory& p) {
         p.video.mode.store(static_cast<uint8_t>(platform::VideoMode::kGraphics));
         DrawText(p, 320, 200, "Ok", 4, 1);
       },
       {"  MAIN MENU", std::string(40, ' ') + "Ok", "F10-EXIT"}},
  };
  for (const Step& step : steps) {
    step.change(*pc);
    const std::vector<std::string> lines = reader.Read(*pc);
    EXPECT_EQ(lines, pc::ReadScreenLines(*pc)) << step.what;
    if (!step.lines.empty()) {
      EXPECT_EQ(lines, step.lines) << step.what;
    }
  }
}

// A program draws while the screen is being read, as a PC's programs do: a window over the menu
// goes, and the menu is drawn again and again (cleared, then its text). The reader that searches
// only changed rows must end with what a whole reading finds, never with text of a moment between.
TEST(ScreenText, ReadingWhileAProgramDrawsEndsWithWhatIsOnTheScreen) {
  auto pc = NewPc(platform::VideoMode::kGraphics);
  Fill(*pc, 0, 0, 640, 480, 1);
  DrawText(*pc, 16, 200, "EXIT TO DOS", 15, 1);
  const std::vector<std::string> menu = pc::ReadScreenLines(*pc);
  ASSERT_EQ(menu, std::vector<std::string>{"  EXIT TO DOS"});
  pc::ScreenReader reader;
  for (int round = 0; round < 100; ++round) {
    DrawText(*pc, 16, 200, "ARE YOU SURE", 14, 4);
    reader.Read(*pc);
    Fill(*pc, 16, 200, 96, 16, 1);
    DrawText(*pc, 16, 200, "EXIT TO DOS", 15, 1);
    std::atomic<bool> stop{false};
    // The planes are plain bytes written from another thread (another process, on a real PC); the
    // race is what this test is about.
    std::thread program([&] {
      while (!stop.load()) {
        Fill(*pc, 16, 200, 96, 16, 1);
        DrawText(*pc, 16, 200, "EXIT TO DOS", 15, 1);
      }
    });
    reader.Read(*pc);
    stop.store(true);
    program.join();
    ASSERT_EQ(reader.Read(*pc), menu) << "round " << round;
  }
}

TEST(Cp437, ConvertsBothWays) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\x01", "\xE2\x98\xBA"},                                  // smiling face
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // double box corner and line
      {"\x81", "\xC3\xBC"},                                      // u umlaut
      {"\xE1", "\xC3\x9F"},                                      // sharp s
      {"\x7F", "\xE2\x8C\x82"},                                  // house
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::Cp437ToUtf8(c.cp437), c.utf8);
    EXPECT_EQ(pc::Utf8ToCp437(c.utf8), c.cp437);
  }
  EXPECT_EQ(pc::Cp437ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(pc::Utf8ToCp437("\xE2\x82\xAC"), "?") << "the euro sign is not in the code page";
  EXPECT_EQ(pc::Utf8ToCp437("\x81 \xFF"), "\x81 \xFF") << "bytes that are no UTF-8 stay";
}

}  // namespace
