#include "launchr/forms/screen_file.h"

#include "launchr/forms/forms_fixture.h"

namespace launchr {
namespace {

using ScreenFileTest = FormsTest;

// Rows 5 to 9, columns 10 to 50, body colour 4 on fill 1, title 4 on 12, header digit 0.
const std::string kHeader = " 510 950 4 1 0 0 41210" + std::string(24, '-') + "OPTIONS   ";

TEST_F(ScreenFileTest, ReadsEveryPartOfACompleteFile) {
  WriteFile("OPT.SCR", CrLfLines({kHeader, " Name:   ", "", "   ", "      X",
                                  "1 620 4 1  0  0 10 30A 0000 1 N", "Date of birth,BIRTHDAY  ",
                                  "2 830 0 5 89  0  5  5  00  00N  0   0[Yes]", "no comma here"}));
  ScreenFileRecord file = ReadScreenFile("opt.scr  ");
  ASSERT_TRUE(file.found);
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.header.top, 5);
  EXPECT_EQ(file.header.left, 10);
  EXPECT_EQ(file.header.bottom, 9);
  EXPECT_EQ(file.header.right, 50);
  EXPECT_EQ(file.header.body_colour, 4);
  EXPECT_EQ(file.header.fill_colour, 1);
  EXPECT_EQ(file.header.title_colour, 4);
  EXPECT_EQ(file.header.title_bar_colour, 12);
  EXPECT_EQ(file.header.header_digit, 0);
  EXPECT_EQ(file.header.title, "OPTIONS");
  ASSERT_EQ(file.body.size(), 3u);
  EXPECT_EQ(file.body[0], " Name:   ");  // trailing blanks are kept
  EXPECT_EQ(file.body[2], "   ");
  EXPECT_TRUE(file.has_separator);
  EXPECT_EQ(file.separator, "      X");
  ASSERT_EQ(file.entries.size(), 2u);
  EXPECT_EQ(file.entries[0], "1 620 4 1  0  0 10 30A 0000 1 N,BIRTHDAY");
  EXPECT_EQ(file.entries[1], "2 830 0 5 89  0  5  5  00  00N  0   0[Yes]");
}

TEST_F(ScreenFileTest, HeaderColumnsAndTitle) {
  struct Case {
    std::string line;
    int top, left, bottom, right, digit;
    std::string title;
  };
  const Case cases[] = {
      {.line = "1025155607120712071201",
       .top = 10,
       .left = 25,
       .bottom = 15,
       .right = 56,
       .digit = 1,
       .title = ""},
      {.line = "10251556071207120712100",
       .top = 10,
       .left = 25,
       .bottom = 15,
       .right = 56,
       .digit = 0,
       .title = ""},
      {.line = std::string(46, ' ') + "  TITLE  ",
       .top = 0,
       .left = 0,
       .bottom = 0,
       .right = 0,
       .digit = 0,
       .title = "  TITLE"},
      {.line = std::string(46, '0') + "      ",
       .top = 0,
       .left = 0,
       .bottom = 0,
       .right = 0,
       .digit = 0,
       .title = ""},
      {.line = "", .top = 0, .left = 0, .bottom = 0, .right = 0, .digit = 0, .title = ""},
  };
  for (const Case& c : cases) {
    ScreenHeader h = ParseScreenHeader(c.line);
    EXPECT_EQ(h.top, c.top) << c.line;
    EXPECT_EQ(h.left, c.left) << c.line;
    EXPECT_EQ(h.bottom, c.bottom) << c.line;
    EXPECT_EQ(h.right, c.right) << c.line;
    EXPECT_EQ(h.header_digit, c.digit) << c.line;
    EXPECT_EQ(h.title, c.title) << c.line;
  }
}

TEST_F(ScreenFileTest, RemarkLinesAppendFromTheirFirstComma) {
  struct Case {
    std::string remark;
    std::string appended;
  };
  const Case cases[] = {{"Date of birth,BIRTHDAY", ",BIRTHDAY"},
                        {"a,B,C   ", ",B,C"},
                        {",", ","},
                        {"no comma", ""},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(JoinRemark("FIELD", c.remark), "FIELD" + c.appended);
}

TEST_F(ScreenFileTest, FilesThatEndEarlyKeepWhatTheyHold) {
  const std::string header = " 510 950 4 1";  // three body lines
  struct Case {
    const char* what;
    std::string bytes;
    bool found;
    size_t body;
    bool separator;
    size_t entries;
  };
  const Case cases[] = {
      {.what = "empty file",
       .bytes = "",
       .found = false,
       .body = 0,
       .separator = false,
       .entries = 0},
      {.what = "header only",
       .bytes = CrLfLines({header}),
       .found = true,
       .body = 0,
       .separator = false,
       .entries = 0},
      {.what = "in the body",
       .bytes = CrLfLines({header, "a"}),
       .found = true,
       .body = 1,
       .separator = false,
       .entries = 0},
      {.what = "no separator",
       .bytes = CrLfLines({header, "a", "b", "c"}),
       .found = true,
       .body = 3,
       .separator = false,
       .entries = 0},
      {.what = "field line without remark",
       .bytes = CrLfLines({header, "a", "b", "c", "X", "1 5"}),
       .found = true,
       .body = 3,
       .separator = true,
       .entries = 1},
  };
  for (const Case& c : cases) {
    WriteFile("SHORT.SCR", c.bytes);
    ScreenFileRecord file = ReadScreenFile("SHORT.SCR");
    EXPECT_EQ(file.found, c.found) << c.what;
    EXPECT_FALSE(file.complete) << c.what;
    EXPECT_EQ(file.body.size(), c.body) << c.what;
    EXPECT_EQ(file.has_separator, c.separator) << c.what;
    EXPECT_EQ(file.entries.size(), c.entries) << c.what;
  }
  // A last line without its CR LF still completes the file.
  WriteFile("SHORT.SCR", header + "\r\na\r\nb\r\nc\r\nX\r\n1 5\r\nrem");
  ScreenFileRecord file = ReadScreenFile("SHORT.SCR");
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.entries.size(), 1u);
}

TEST_F(ScreenFileTest, MissingFileIsNotFound) {
  ScreenFileRecord file = ReadScreenFile("NONE.SCR");
  EXPECT_FALSE(file.found);
  EXPECT_TRUE(file.body.empty());
  EXPECT_TRUE(file.entries.empty());
}

TEST_F(ScreenFileTest, EntriesBeyondNinetyAreIgnored) {
  std::string text = CrLfLines({" 510 750", "body", ""});
  for (int i = 1; i <= 95; ++i) text += CrLfLines({"2 5 5 entry " + std::to_string(i), ""});
  WriteFile("MANY.SCR", text);
  ScreenFileRecord file = ReadScreenFile("MANY.SCR");
  ASSERT_EQ(file.entries.size(), 90u);
  EXPECT_EQ(file.entries[89], "2 5 5 entry 90");
}

TEST_F(ScreenFileTest, InvertedWindowHasNoBodyLines) {
  WriteFile("INV.SCR", CrLfLines({" 910 550", "X", "1 5", ","}));
  ScreenFileRecord file = ReadScreenFile("INV.SCR");
  EXPECT_TRUE(file.complete);
  EXPECT_TRUE(file.body.empty());
  EXPECT_EQ(file.separator, "X");
  ASSERT_EQ(file.entries.size(), 1u);
  EXPECT_EQ(file.entries[0], "1 5,");
}

}  // namespace
}  // namespace launchr
