// The console terminal's pure pieces: colours to text attributes, Unicode to code page 437, keys
// to the sequences of the terminal type, and the emulator's screen to text cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/colour.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/sequence_guard.h"
#include "platform/terminal/text.h"

namespace platform {
namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char part[4];
  for (unsigned char c : bytes) {
    std::snprintf(part, sizeof(part), "%02X ", c);
    out += part;
  }
  return out;
}

// ---- colours

TEST(TerminalColour, TheSixteenPaletteColoursAreExact) {
  // ANSI order black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
  const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(TextColourOfIndex(static_cast<uint8_t>(index)), expected[index]) << index;
    EXPECT_EQ(IndexOfTextColour(expected[index]), index) << index;
  }
}

TEST(TerminalColour, CubeRampAndDirectColoursGoToTheNearest) {
  struct Case {
    int index{0};  // -1: the direct colour below
    uint8_t red{0}, green{0}, blue{0};
    bool dark_only{false};
    uint8_t expected{0};
  };
  const Case cases[] = {
      {.index = 16, .expected = 0},    // cube black
      {.index = 196, .expected = 12},  // cube FF0000 is the bright red of the 16
      {.index = 21, .expected = 1},    // cube 0000FF is nearer blue than light blue
      {.index = 46, .expected = 10},   // cube 00FF00: light green
      {.index = 226, .expected = 14},  // cube FFFF00: yellow
      {.index = 231, .expected = 15},  // cube white
      {.index = 232, .expected = 0},   // darkest grey of the ramp
      {.index = 244, .expected = 8},   // middle grey (808080) is dark grey
      {.index = 250, .expected = 7},   // light grey (BCBCBC)
      {.index = 196, .dark_only = true, .expected = 4},  // as a background: red
      {.index = 12, .dark_only = true, .expected = 1},   // bright blue as a background: blue
      {.index = -1, .red = 0xCD, .green = 0x00, .blue = 0x00, .expected = 4},  // red exactly
      {.index = -1, .red = 0xFF, .green = 0x80, .blue = 0x00, .expected = 6},  // orange: brown
      {.index = -1, .red = 0x10, .green = 0x10, .blue = 0x90, .expected = 1},  // navy: blue
      // pink: light magenta
      {.index = -1, .red = 0xFF, .green = 0x60, .blue = 0xFF, .expected = 13},
      // as a background: magenta
      {.index = -1, .red = 0xFF, .green = 0x60, .blue = 0xFF, .dark_only = true, .expected = 5},
      {.index = -1, .red = 0x00, .green = 0x80, .blue = 0x80, .expected = 3},  // teal: cyan
  };
  for (const Case& c : cases) {
    const uint8_t got = c.index >= 0 ? TextColourOfIndex(static_cast<uint8_t>(c.index), c.dark_only)
                                     : NearestTextColour(c.red, c.green, c.blue, c.dark_only);
    EXPECT_EQ(got, c.expected) << "index " << c.index << " rgb " << int(c.red) << ","
                               << int(c.green) << "," << int(c.blue) << " dark_only "
                               << c.dark_only;
  }
}

// ---- characters

TEST(TerminalText, UnicodeToCodePage437) {
  struct Case {
    uint32_t code_point;
    uint8_t expected;
  };
  const Case cases[] = {
      {'A', 'A'},     {' ', ' '},     {0, ' '},       {0x2500, 0xC4},  // ─
      {0x2502, 0xB3}, {0x250C, 0xDA}, {0x2518, 0xD9}, {0x253C, 0xC5},  // │ ┌ ┘ ┼
      {0x2550, 0xCD}, {0x2554, 0xC9}, {0x256C, 0xCE}, {0x2591, 0xB0},  // ═ ╔ ╬ ░
      {0x2592, 0xB1}, {0x2593, 0xB2}, {0x2588, 0xDB}, {0x2580, 0xDF},  // ▒ ▓ █ ▀
      {0x2584, 0xDC}, {0x258C, 0xDD}, {0x2590, 0xDE}, {0x25A0, 0xFE},  // ▄ ▌ ▐ ■
      {0x2501, 0xC4}, {0x2503, 0xB3}, {0x256D, 0xDA}, {0x2570, 0xC0},  // ━ ┃ ╭ ╰
      {0x00E9, 0x82}, {0x00FC, 0x81}, {0x00C7, 0x80}, {0x00F1, 0xA4},  // é ü Ç ñ
      {0x00DF, 0xE1}, {0x00A3, 0x9C}, {0x00B0, 0xF8}, {0x00A0, 0xFF},  // ß £ ° nbsp
      {0x00C0, 'A'},  {0x00D3, 'O'},  {0x00E3, 'a'},  {0x00FD, 'y'},   // À Ó ã ý
      {0x263A, 0x01}, {0x2192, 0x1A}, {0x2302, 0x7F}, {0x03C0, 0xE3},  // ☺ → ⌂ π
      {0x4E2D, '?'},  {0x1F600, '?'}, {0x00A9, '?'},  {0x20AC, '?'},   // 中 😀 © €
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalCharacterToCp437(c.code_point), c.expected) << std::hex << c.code_point;
  }
}

// Characters the code page lacks fall back to their closest look-alike before "?": what man pages,
// htop and the like write reads as a reader expects.
TEST(TerminalText, OutsideTheCodePageTheClosestLookAlike) {
  struct Case {
    uint32_t code_point;
    uint8_t expected;
  };
  const Case cases[] = {
      {0x2010, '-'},
      {0x2011, '-'},
      {0x2013, '-'},
      {0x2014, '-'},
      {0x2212, '-'},  // ‐ ‑ – — −
      {0x2018, '\''},
      {0x2019, '\''},
      {0x201A, '\''},
      {0x2032, '\''},  // ‘ ’ ‚ ′
      {0x201C, '"'},
      {0x201D, '"'},
      {0x201E, '"'},
      {0x2033, '"'},  // “ ” „ ″
      {0x2026, '.'},
      {0x22EF, '.'},
      {0x2009, ' '},
      {0x202F, ' '},  // … ⋯ thin
      {0x25B3, 0x1E},
      {0x25BD, 0x1F},
      {0x25B4, 0x1E},
      {0x25BE, 0x1F},  // △ ▽ ▴ ▾
      {0x25B7, 0x10},
      {0x25C1, 0x11},
      {0x21D1, 0x18},
      {0x21D3, 0x19},  // ▷ ◁ ⇑ ⇓
      {0x2B06, 0x18},
      {0x27A1, 0x1A},
      {0x2713, 0xFB},
      {0x2717, 'x'},  // ⬆ ➡ ✓ ✗
      {0x2039, '<'},
      {0x203A, '>'},  // ‹ ›
      // Latin letters beyond Latin-1 through iconv's transliteration.
      {0x0151, 'o'},
      {0x0142, 'l'},
      {0x010D, 'c'},
      {0x0100, 'A'},
      {0x015F, 's'},  // ő ł č Ā ş
      // The code page's own glyphs still win, and what has no one-cell look-alike stays "?".
      {0x2191, 0x18},
      {0x25B2, 0x1E},
      {0x2022, 0x07},
      {0x2122, '?'},
      {0x0085, '?'},  // ↑ ▲ • ™
      {0x0301, '?'},
      {0x10FFFF, '?'},
      {0x110000, '?'},
  };
  for (int pass = 0; pass < 2; ++pass) {  // the second time from what the first one learnt
    for (const Case& c : cases) {
      EXPECT_EQ(TerminalCharacterToCp437(c.code_point), c.expected) << std::hex << c.code_point;
    }
  }
}

// ---- keys

std::string SequenceOf(TerminalScreen& screen, KeyStroke stroke) {
  screen.Output().clear();
  screen.Key(stroke);
  return screen.Output();
}

TEST(TerminalKeys, BiosKeysBecomeTheTerminalTypesSequences) {
  struct Case {
    uint8_t character;
    uint8_t scan;
    std::string expected;
  };
  const Case cases[] = {
      {.character = 0, .scan = 0x48, .expected = "\x1b[A"},
      {.character = 0, .scan = 0x50, .expected = "\x1b[B"},
      {.character = 0, .scan = 0x4D, .expected = "\x1b[C"},
      {.character = 0, .scan = 0x4B, .expected = "\x1b[D"},
      {.character = 0, .scan = 0x47, .expected = "\x1b[H"},
      {.character = 0, .scan = 0x4F, .expected = "\x1b[F"},
      {.character = 0, .scan = 0x49, .expected = "\x1b[5~"},
      {.character = 0, .scan = 0x51, .expected = "\x1b[6~"},
      {.character = 0, .scan = 0x52, .expected = "\x1b[2~"},
      {.character = 0, .scan = 0x53, .expected = "\x1b[3~"},
      {.character = 0, .scan = 0x3B, .expected = "\x1bOP"},
      {.character = 0, .scan = 0x3E, .expected = "\x1bOS"},
      {.character = 0, .scan = 0x3F, .expected = "\x1b[15~"},
      {.character = 0, .scan = 0x44, .expected = "\x1b[21~"},
      {.character = 0, .scan = 0x85, .expected = "\x1b[23~"},
      {.character = 0, .scan = 0x86, .expected = "\x1b[24~"},
      {.character = 0, .scan = 0x54, .expected = "\x1b[1;2P"},
      {.character = 0, .scan = 0x74, .expected = "\x1b[1;5C"},
      {.character = 0, .scan = 0x0F, .expected = "\x1b[Z"},
      {.character = 0x01, .scan = 0x1E, .expected = "\x01"},
      {.character = 0x03, .scan = 0x2E, .expected = "\x03"},
      {.character = 0, .scan = 0, .expected = "\x03"},  // Ctrl+Break
      {.character = 0x1A, .scan = 0x2C, .expected = "\x1a"},
      {.character = 0, .scan = 0x2D, .expected = "\x1bx"},
      {.character = 0,
       .scan = 0x1E,
       .expected = "\x1b"
                   "a"},
      {.character = 0,
       .scan = 0x78,
       .expected = "\x1b"
                   "1"},
      {.character = 0x08, .scan = 0x0E, .expected = "\x7f"},
      {.character = 0x7F, .scan = 0x0E, .expected = "\x08"},
      {.character = 0x09, .scan = 0x0F, .expected = "\t"},
      {.character = 0x0D, .scan = 0x1C, .expected = "\r"},
      {.character = 0x1B, .scan = 0x01, .expected = "\x1b"},
      {.character = 'a', .scan = 0x1E, .expected = "a"},
      {.character = 'Z', .scan = 0x2C, .expected = "Z"},
      {.character = ' ', .scan = 0x39, .expected = " "},
      {.character = 0x82, .scan = 0, .expected = "\xc3\xa9"},
      {.character = 0xE0, .scan = 0x48, .expected = "\x1b[A"},
      {.character = 0, .scan = 0x4C, .expected = ""},
  };
  TerminalScreen screen;
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(SequenceOf(screen, KeyStroke{c.character, c.scan})), Hex(c.expected))
        << "character " << int(c.character) << " scan " << std::hex << int(c.scan);
  }
}

TEST(TerminalKeys, CursorKeysFollowTheApplicationModeTheProgramSets) {
  TerminalScreen screen;
  const std::string keypad_on = "\x1b[?1h\x1b=";
  screen.Write(keypad_on.data(), keypad_on.size());
  EXPECT_EQ(Hex(SequenceOf(screen, KeyStroke{0, 0x48})), Hex("\x1bOA"));
  EXPECT_EQ(Hex(SequenceOf(screen, KeyStroke{0, 0x47})), Hex("\x1bOH"));
  EXPECT_EQ(Hex(SequenceOf(screen, KeyStroke{0, 0x4F})), Hex("\x1bOF"));
  const std::string keypad_off = "\x1b[?1l\x1b>";
  screen.Write(keypad_off.data(), keypad_off.size());
  EXPECT_EQ(Hex(SequenceOf(screen, KeyStroke{0, 0x48})), Hex("\x1b[A"));
}

TEST(TerminalKeys, UnreadTerminalInputBecomesKeystrokesAgain) {
  struct Case {
    std::string input;
    std::vector<uint16_t> words;  // scan << 8 | character
  };
  const Case cases[] = {
      {"dir\n", {'d', 'i', 'r', 0x1C0D}},
      {"a\tb", {'a', 0x0F09, 'b'}},
      {"caf\xc3\xa9", {'c', 'a', 'f', 0x82}},
      {"\x7f\x08", {0x0E08, 0x0E08}},
      {"\x1b[A\x1bOPx\x1b[15~", {'x'}},  // key sequences are dropped
      {"\x1b", {0x011B}},
      {"\x01\x1a", {0x01, 0x1A}},
      {"\x1b[", {}},  // a sequence cut short
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> words;
    for (const KeyStroke& key : KeyStrokesOfTerminalInput(c.input)) {
      words.push_back(static_cast<uint16_t>(key.scan << 8 | key.character));
    }
    EXPECT_EQ(words, c.words) << Hex(c.input);
  }
}

// ---- the screen

struct Screen {
  TerminalScreen terminal;
  std::vector<uint16_t> cells = std::vector<uint16_t>(kTextRows * kTextColumns, 0x0720);

  void Write(const std::string& text) {
    terminal.Write(text.data(), text.size());
    terminal.Render(cells.data());
  }
  uint16_t At(int row, int col) const { return cells[row * kTextColumns + col]; }
  std::string Row(int row) const {
    std::string text;
    for (int col = 0; col < kTextColumns; ++col) text += static_cast<char>(At(row, col) & 0xFF);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST(TerminalScreen, PenAttributesBecomeTextAttributes) {
  struct Case {
    const char* sgr;
    uint8_t attribute;
  };
  const Case cases[] = {
      {"", 0x07},                  // default colours
      {"31", 0x04},                // red
      {"1;31", 0x0C},              // bold red is light red
      {"1", 0x0F},                 // bold default is white
      {"34;43", 0x61},             // blue on yellow (brown)
      {"91;104", 0x1C},            // bright red on bright blue: the background's dark form
      {"7", 0x70},                 // reverse
      {"7;32;40", 0x02 << 4},      // reverse green on black: black on green
      {"5;36", 0x83},              // blink cyan
      {"38;5;196;48;5;21", 0x1C},  // 256 colours: red on blue
      {"38;2;255;255;0;48;2;0;0;128", 0x1E},  // direct colour: yellow on navy
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Write(std::string("\x1b[0;") + c.sgr + "mX");
    EXPECT_EQ(screen.At(0, 0), (c.attribute << 8) | 'X') << c.sgr;
  }
}

TEST(TerminalScreen, UnicodeCellsShowInCodePage437) {
  Screen screen;
  screen.Write("\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 caf\xc3\xa9 \xe4\xb8\xad!");  // ┌─┐ café 中!
  EXPECT_EQ(screen.Row(0), "\xDA\xC4\xBF caf\x82 ? !");
}

TEST(TerminalScreen, LoadedCellsComeBackUnchangedAndTheCursorIsKept) {
  std::vector<uint16_t> cells(kTextRows * kTextColumns);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Every byte on every attribute, the blink bit included.
    cells[i] = static_cast<uint16_t>(((i * 7) & 0xFF) << 8 | (i & 0xFF));
  }
  TerminalScreen terminal;
  terminal.Load(cells.data(), 12, 34);
  EXPECT_EQ(terminal.CursorRow(), 12);
  EXPECT_EQ(terminal.CursorCol(), 34);
  std::vector<uint16_t> shown(cells.size(), 0);
  EXPECT_FALSE(terminal.Render(shown.data())) << "loading changes nothing on the screen";
  // A scroll up by one line redraws every row: each shows the one that was below it, a byte 0
  // as the blank it looks like.
  const std::string scroll = "\x1b[S";
  terminal.Write(scroll.data(), scroll.size());
  ASSERT_TRUE(terminal.Render(shown.data()));
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const uint16_t below = row + 1 < kTextRows ? cells[(row + 1) * kTextColumns + col] : 0x0720;
      const uint16_t want = (below & 0xFF) == 0 ? below | ' ' : below;
      ASSERT_EQ(shown[row * kTextColumns + col], want) << "row " << row << " col " << col;
    }
  }
}

TEST(TerminalScreen, ClearingRedrawsOnlyWhatItClears) {
  std::vector<uint16_t> cells(kTextRows * kTextColumns, 0x1E41);
  TerminalScreen terminal;
  terminal.Load(cells.data(), 12, 34);
  const std::string clear = "\x1b[J";
  terminal.Write(clear.data(), clear.size());
  std::vector<uint16_t> shown = cells;
  ASSERT_TRUE(terminal.Render(shown.data()));
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const bool cleared = row > 12 || (row == 12 && col >= 34);
      ASSERT_EQ(shown[row * kTextColumns + col], cleared ? 0x0720 : 0x1E41)
          << "row " << row << " col " << col;
    }
  }
}

TEST(TerminalScreen, ScrollRegionsAndTheAlternateScreen) {
  Screen screen;
  screen.Write("top\r\nmiddle\r\nbottom");
  // The alternate screen starts blank and leaves the main screen as it was when it ends.
  screen.Write("\x1b[?1049h\x1b[Hfull screen");
  EXPECT_EQ(screen.Row(0), "full screen");
  EXPECT_EQ(screen.Row(1), "");
  screen.Write("\x1b[?1049l");
  EXPECT_EQ(screen.Row(0), "top");
  EXPECT_EQ(screen.Row(2), "bottom");
  // A scroll region of rows 2..3: a line feed at its foot scrolls only those rows.
  screen.Write("\x1b[2;3r\x1b[3;1H\nnew");
  EXPECT_EQ(screen.Row(0), "top");
  EXPECT_EQ(screen.Row(1), "bottom");
  EXPECT_EQ(screen.Row(2), "new");
}

TEST(TerminalScreen, AFloodOfLinesShowsTheSameInOneWriteAsLineByLine) {
  // Lines numbered and of varied lengths, some wider than the screen, after a prefix that sets the
  // scene: each case is written once whole and once a line at a time, and must look the same.
  std::string lines;
  for (int n = 0; n < 400; ++n) {
    lines +=
        "line " + std::to_string(n) + std::string(static_cast<size_t>(n * 7 % 130), '.') + "\r\n";
  }
  const std::string cases[] = {
      "",
      "\x1b[31mred ",                   // a pen that the lines keep
      "\x1b[5;20r\x1b[10;1H",           // a scrolling region: nothing may be left out
      "\x1b[?7l",                       // no automatic wrap
      "\x1b[4h",                        // insert mode
      "\x1b]0;a title\x07\x1b[12;40H",  // a title, and the cursor mid-screen
      "\x1b[",                          // a sequence still open when the lines start
  };
  for (const std::string& prefix : cases) {
    const std::string text = prefix + lines + "tail";
    Screen whole;
    whole.Write(text);
    Screen by_line;
    for (size_t start = 0; start < text.size();) {
      const size_t line_end = text.find('\n', start);
      const size_t end = line_end == std::string::npos ? text.size() : line_end + 1;
      by_line.Write(text.substr(start, end - start));
      start = end;
    }
    EXPECT_EQ(whole.cells, by_line.cells) << Hex(prefix);
    EXPECT_EQ(whole.terminal.CursorRow(), by_line.terminal.CursorRow()) << Hex(prefix);
    EXPECT_EQ(whole.terminal.CursorCol(), by_line.terminal.CursorCol()) << Hex(prefix);
    EXPECT_EQ(whole.terminal.Output(), by_line.terminal.Output()) << Hex(prefix);
  }
}

TEST(TerminalScreen, CursorVisibilityBellsAndMouseReports) {
  Screen screen;
  EXPECT_TRUE(screen.terminal.CursorVisible());
  screen.Write("\x1b[?25l");
  EXPECT_FALSE(screen.terminal.CursorVisible());
  screen.Write("\x1b[?25h\a\a");
  EXPECT_TRUE(screen.terminal.CursorVisible());
  EXPECT_EQ(screen.terminal.TakeBells(), 2);
  EXPECT_EQ(screen.terminal.TakeBells(), 0);

  // No reports until the program asks; then SGR reports of presses and releases.
  screen.terminal.Mouse(4, 9, 1);
  EXPECT_EQ(screen.terminal.Output(), "");
  EXPECT_FALSE(screen.terminal.WantsMouse());
  screen.Write("\x1b[?1000h\x1b[?1006h");
  EXPECT_TRUE(screen.terminal.WantsMouse());
  screen.terminal.Mouse(4, 9, 1);
  screen.terminal.Mouse(4, 9, 0);
  EXPECT_EQ(screen.terminal.Output(), "\x1b[<0;10;5M\x1b[<0;10;5m");
}

TEST(TerminalScreen, TheTerminalAnswersAStatusQuery) {
  Screen screen;
  screen.Write("\x1b[5;7H\x1b[6n");
  EXPECT_EQ(screen.terminal.Output(), "\x1b[5;7R");
}

// The console says what it is as xterm does: its device attributes, and its default colours
// (light grey on black) to a program asking for them, whichever terminator the query ends with.
TEST(TerminalScreen, TheTerminalTellsItsAttributesAndColours) {
  struct Case {
    const char* query;
    const char* answer;
  };
  const Case cases[] = {
      {.query = "\x1b[c", .answer = "\x1b[?1;2c"},
      {.query = "\x1b[0c", .answer = "\x1b[?1;2c"},
      {.query = "\x1b]11;?\x07", .answer = "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {.query = "\x1b]11;?\x1b\\", .answer = "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {.query = "\x1b]10;?\x07", .answer = "\x1b]10;rgb:aaaa/aaaa/aaaa\x1b\\"},
      {.query = "\x1b]12;?\x07", .answer = ""},             // the cursor's colour: not told
      {.query = "\x1b]11;rgb:ff/ff/ff\x07", .answer = ""},  // setting it: ignored
      {.query = "\x1b]11;?", .answer = ""},                 // not ended yet
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Write(c.query);
    EXPECT_EQ(screen.terminal.Output(), c.answer) << c.query + 1;
    EXPECT_EQ(screen.Row(0), "") << "nothing shows: " << c.query + 1;
  }
}

// ---- sequences the emulator library mishandles

std::string Guarded(const std::string& text, size_t piece) {
  TerminalSequenceGuard guard;
  std::string out;
  for (size_t start = 0; start < text.size(); start += piece) {
    guard.Filter(text.data() + start, std::min(piece, text.size() - start), out);
  }
  return out;
}

TEST(TerminalSequenceGuard, ParametersAreCappedAndTheRestPassesUnchanged) {
  const std::string sixteen_separators(16, ';');
  const std::string fifteen_separators(15, ';');
  struct Case {
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {.input = "plain text\r\n\a\x1b[1;31mred\x1b[0m",
       .output = "plain text\r\n\a\x1b[1;31mred\x1b[0m"},
      {.input = "\x1b[" + fifteen_separators + "m", .output = "\x1b[" + fifteen_separators + "m"},
      {.input = "\x1b[" + sixteen_separators + "mX", .output = "\x1b[" + fifteen_separators + "mX"},
      // Parameters past the sixteenth are left out, with their digits; colons count as well.
      {.input = "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m",
       .output = "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"},
      {.input = "\x1b[38:2:" + std::string(40, ':') + "1m",
       .output = "\x1b[38:2:" + std::string(13, ':') + "m"},
      {.input = "\x1b[?1049h\x1b[>4;2m", .output = "\x1b[?1049h\x1b[>4;2m"},
      // Numbers are capped, leading zeros go.
      {.input = "\x1b[99999999999999999999C", .output = "\x1b[9999C"},
      {.input = "\x1b[0005;0010H", .output = "\x1b[5;10H"},
      {.input = "\x1b]99999999999;title\a", .output = "\x1b]9999;title\a"},
      // Controls inside a sequence are obeyed and leave it open; ESC starts a new one.
      {.input = "\x1b[1\n2;3H", .output = "\n\x1b[12;3H"},
      // A sequence broken off by ESC or by a byte that has no place in it goes unseen; a command
      // number broken off ends with CAN, so that the library is never left inside it.
      {.input = "\x1b[1;2\x1b[" + sixteen_separators + "m",
       .output = "\x1b[" + fifteen_separators + "m"},
      {.input = "\x1b[1<;;m", .output = ";;m"},
      {.input = "\x1b]12\x1b[m", .output = "\x1b]\x18\x1b[m"},
      // A sequence cut by CAN ends; what follows is text again.
      {.input = "\x1b[1;2\x18;;;;;;;;;;;;;;;;;;", .output = "\x18;;;;;;;;;;;;;;;;;;"},
      // A repeat becomes the copies of the last character it asks for, a screenful at most.
      {.input = "ab\r\n\x1b[3b\x1b[b\x1b[0b", .output = "ab\r\nbbbbb"},
      {.input = "\x1b[2b\xcc\x81\x1b[2b\xc3\xa9\x1b[1b\xc2\xa0\x1b[b",
       .output = "\xcc\x81\xcc\x81\xcc\x81\xc3\xa9\xc3\xa9\xc2\xa0\xc2\xa0"},
      {.input = "-\x1b[99999b", .output = std::string(2001, '-')},
      {.input = "\x1b[?5b\x1b[2 b", .output = "\x1b[?5b\x1b[2 b"},
      // Intermediate bytes before [ are left out: the library starts the sequence all the same.
      {.input = std::string("\x1b \x00#[", 5) + sixteen_separators + "m\x1b(B\x1b#8",
       .output = std::string("\x00\x1b[", 3) + fifteen_separators + "m\x1b(B\x1b#8"},
      // Escapes that are no control sequence pass as they are; an ESC before a non-ASCII byte goes.
      {.input = "\x1b(B\x1b"
                "7\x1b"
                "8\x1b\xc3\xa9",
       .output = "\x1b(B\x1b"
                 "7\x1b"
                 "8\xc3\xa9"},
      // Status requests for what the library reports pass; others are dropped whole.
      {.input = "\x1bP$qm\x1b\\\x1bP$q\"q\a\x1bP$q q\x1b\\",
       .output = "\x1bP$qm\x1b\\\x1bP$q\"q\a\x1bP$q q\x1b\\"},
      {.input = "a\x1bP$qq\x1b\\b\x1bP$qre\ac\x1bP$q" + std::string(500, 'x') + "\x1b\\d",
       .output = "abcd"},
      {.input = "\x1bP$qm\x1b[1m", .output = "\x1b[1m"},
      // C1 controls written as characters go; other characters of their lead byte stay.
      {.input = "a\xc2\x81\xc2\x9f\xc2\xa0\xc2\xc3\xa9\xc2\x1b[m\x81",
       .output = "a\xc2\xa0\xc3\xa9\x1b[m\x81"},
      // Other device control strings, which the library ignores, are dropped too.
      {.input = "a\x1bP1;2|text\x1b\\b\x1bPt$qm\x1b\\c\x1bP$$qm\ad", .output = "abcd"},
  };
  for (const Case& c : cases) {
    // Whole, and a byte at a time: a sequence split across writes is guarded the same.
    EXPECT_EQ(Hex(Guarded(c.input, c.input.size())), Hex(c.output)) << Hex(c.input);
    EXPECT_EQ(Hex(Guarded(c.input, 1)), Hex(c.output)) << Hex(c.input);
  }
}

TEST(TerminalScreen, HostileSequencesLeaveTheScreenWorking) {
  // Each would write past the library's parameter table or overflow its numbers; the screen keeps
  // working and shows the text after them.
  const std::string hostile[] = {
      "\x1b[" + std::string(16, ';') + "m",
      "\x1b[" + std::string(5000, ';') + "m",
      "\x1b[" + std::string(5000, ':') + "m",
      "\x1b[?" + std::string(3000, '9') + "h",
      "\x1b[" + std::string(3000, '9') + ";" + std::string(3000, '9') + "r",
      "\x1b]" + std::string(3000, '9') + ";x\a",
      "\x1bP$qq\x1b\\\x1bP$qre\a",
      "\x1b[4h\xc2\x81x\x1b[4l",
      "\x1b[4h\xc2\x1b[m\x81x\x1b[4l",
      "\x1b #[" + std::string(5000, ';') + "m",
  };
  for (const std::string& text : hostile) {
    Screen screen;
    for (int n = 0; n < 20; ++n) screen.Write(text);
    screen.Write("\x1b[H\x1b[2J\x1b[0;31mafter");
    EXPECT_EQ(screen.Row(0), "after") << Hex(text.substr(0, 8));
    EXPECT_EQ(screen.At(0, 0), 0x0400 | 'a') << Hex(text.substr(0, 8));
  }
}

}  // namespace
}  // namespace platform
