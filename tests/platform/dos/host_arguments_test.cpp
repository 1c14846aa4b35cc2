// DOS paths in a host program's arguments become the host paths they name; everything else passes
// as it was.
#include "platform/dos/host_arguments.h"

#include "platform/dos/dos_fixture.h"
#include "platform/dos/error.h"

namespace platform {
namespace {

class HostArgumentsTest : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    home_ = top_ + "/home";
    std::filesystem::create_directories(home_ + "/Documents/Quarterly reports");
    std::ofstream(home_ + "/Documents/Quarterly reports/summary.txt") << "x";
    std::ofstream(home_ + "/ledger.txt") << "x";
    TestMapDrive('D', home_);
    Dir("LAUNCHR");
    Put("LAUNCHR/INVOICE.DOC");
    ASSERT_EQ(ChangeDirectory("C:\\LAUNCHR"), kDosOk);
  }
  std::string home_;
};

TEST_F(HostArgumentsTest, DosPathsBecomeHostPathsAndOtherWordsPassUntouched) {
  struct Case {
    const char* word;
    std::string host;  // "" = the word itself
  };
  const std::string c = root_;
  const Case cases[] = {
      // Paths of drives the PC has, in every spelling.
      {.word = "C:\\LAUNCHR\\INVOICE.DOC", .host = c + "/LAUNCHR/INVOICE.DOC"},
      {.word = "c:\\launchr\\invoice.doc", .host = c + "/LAUNCHR/INVOICE.DOC"},
      {.word = "C:/LAUNCHR/INVOICE.DOC", .host = c + "/LAUNCHR/INVOICE.DOC"},
      {.word = "D:\\LEDGER.TXT", .host = home_ + "/ledger.txt"},
      {.word = "D:\\", .host = home_},
      {.word = "C:\\LAUNCHR\\", .host = c + "/LAUNCHR/"},
      // Relative to the drive's current directory, and the current directory itself.
      {.word = "c:invoice.doc", .host = c + "/LAUNCHR/INVOICE.DOC"},
      {.word = "C:", .host = c + "/LAUNCHR"},
      {.word = "C:..\\LAUNCHR\\.\\INVOICE.DOC", .host = c + "/LAUNCHR/INVOICE.DOC"},
      {.word = "C:\\..\\..\\LAUNCHR", .host = c + "/LAUNCHR"},
      // A new last component gets a new file's name; missing folders keep the names as written.
      {.word = "D:\\new.txt", .host = home_ + "/NEW.TXT"},
      {.word = "D:\\Missing\\Sub\\file.txt", .host = home_ + "/Missing/Sub/file.txt"},
      {.word = "D:Missing\\..\\..\\x", .host = home_ + "/X"},
      // After a variable's or an option's name and "=".
      {.word = "--file=D:\\LEDGER.TXT", .host = "--file=" + home_ + "/ledger.txt"},
      {.word = "if=c:invoice.doc", .host = "if=" + c + "/LAUNCHR/INVOICE.DOC"},
      {.word = "OUT_DIR=D:\\", .host = "OUT_DIR=" + home_},
      // Everything else as it was.
      {.word = "http://example.com/a", .host = ""},
      {.word = "/switch", .host = ""},
      {.word = "plain", .host = ""},
      {.word = "E:\\NOT\\A\\DRIVE", .host = ""},
      {.word = "1:30", .host = ""},
      {.word = "x=y", .host = ""},
      {.word = "a b=D:\\LEDGER.TXT", .host = ""},
      {.word = "=D:\\LEDGER.TXT", .host = ""},
      {.word = "-o D:\\X", .host = ""},
      {.word = "", .host = ""},
  };
  for (const Case& row : cases) {
    const std::string wanted = row.host.empty() ? row.word : row.host;
    EXPECT_EQ(HostArgument(row.word), wanted) << row.word;
  }
}

// The aliases the directory search lists for long names lead back to them.
TEST_F(HostArgumentsTest, ShortAliasesBecomeTheLongNames) {
  const std::vector<std::string> folder = Search("D:\\DOCU*.*", 0x10);
  ASSERT_EQ(folder.size(), 1u);
  const std::string documents = "D:\\" + folder[0].substr(0, folder[0].find(':'));
  const std::vector<std::string> sub = Search(documents + "\\Q*.*", 0x10);
  ASSERT_EQ(sub.size(), 1u);
  const std::string reports = documents + "\\" + sub[0].substr(0, sub[0].find(':'));
  EXPECT_NE(reports.find('~'), std::string::npos) << reports;
  EXPECT_EQ(HostArgument(reports + "\\SUMMARY.TXT"),
            home_ + "/Documents/Quarterly reports/summary.txt");
  EXPECT_EQ(HostArgument("--in=" + reports), "--in=" + home_ + "/Documents/Quarterly reports");
}

TEST_F(HostArgumentsTest, TheTailSplitsAndBecomesUtf8) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(HostArguments("Z:\\USR\\BIN\\NANO.EXE", "-R \"D:\\LEDGER.TXT\" caf\x82", ""),
            (Words{"-R", home_ + "/ledger.txt", "caf\xC3\xA9"}));
  // A new file's name in code page 437 reaches the host in UTF-8, as the PC creates it.
  EXPECT_EQ(HostArguments("NANO.EXE", "D:\\\x82T\x82.TXT", ""),
            (Words{home_ + "/\xC3\xA9T\xC3\xA9.TXT"}));
}

TEST_F(HostArgumentsTest, TheNoConversionListLeavesProgramsAndWordsAlone) {
  using Words = std::vector<std::string>;
  const std::string tail = "D:\\LEDGER.TXT C:\\LAUNCHR\\INVOICE.DOC";
  const Words raw = {"D:\\LEDGER.TXT", "C:\\LAUNCHR\\INVOICE.DOC"};
  const Words converted = {home_ + "/ledger.txt", root_ + "/LAUNCHR/INVOICE.DOC"};
  struct Case {
    const char* program;
    const char* list;
    Words wanted;
  };
  const Case cases[] = {
      {.program = "Z:\\USR\\BIN\\NANO.EXE", .list = "", .wanted = converted},
      {.program = "Z:\\USR\\BIN\\NANO.EXE", .list = "nano", .wanted = raw},
      {.program = "Z:\\USR\\BIN\\NANO.EXE", .list = "LESS;NANO.EXE", .wanted = raw},
      {.program = "nano", .list = " Nano ", .wanted = raw},
      {.program = "Z:\\USR\\BIN\\LESS.EXE", .list = "NANO", .wanted = converted},
      {.program = "Z:\\USR\\BIN\\LESS.EXE", .list = "*", .wanted = raw},
      {.program = "Z:\\USR\\BIN\\LESS.EXE",
       .list = "d:\\;;",
       .wanted = {"D:\\LEDGER.TXT", root_ + "/LAUNCHR/INVOICE.DOC"}},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(HostArguments(row.program, tail, row.list), row.wanted)
        << row.program << " with " << row.list;
  }
}

}  // namespace
}  // namespace platform
