// MD, RD, DEL, REN and COPY on a drive's files.
#include "command/file_match.h"
#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/vga.h"

namespace command_test {
namespace {

// Runs the directory, delete, rename and copy commands on real files under root_, checking the
// screen text and then the host's files. Shows runs one line on a cleared screen; Write prepares
// files, while Read and HostExists look at the result. Most steps build on the files and the
// current directory left by the steps before them, so lines within a test can't be moved freely.
// The join table is the exception: it restores its files before each row.
class FileCommandsTest : public CommandTest {
 protected:
  std::string Shows(std::string_view line) {
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(line);
    return Screen();
  }
};

TEST_F(FileCommandsTest, MakeAndRemoveDirectories) {
  EXPECT_EQ(Shows("md work"), "");
  EXPECT_TRUE(fs::is_directory(root_ / "WORK"));
  EXPECT_EQ(Shows("mkdir work\\sub"), "");
  EXPECT_TRUE(fs::is_directory(root_ / "WORK" / "SUB"));
  EXPECT_EQ(Shows("md work"), command::kMsgCannotMakeDirectory);
  // Only the last part of a path is made: NOWHERE does not exist, so DEEPER is refused.
  EXPECT_EQ(Shows("md nowhere\\deeper"), command::kMsgCannotMakeDirectory);
  EXPECT_EQ(Shows("rd work"), "Invalid path, not directory,\nor directory not empty");
  // The inner directory has to go first; after that the same "rd work" that was refused above
  // succeeds.
  EXPECT_EQ(Shows("rmdir work\\sub"), "");
  EXPECT_EQ(Shows("rd work"), "");
  EXPECT_FALSE(fs::exists(root_ / "WORK"));
  EXPECT_EQ(Shows("md"), command::kMsgParameterMissing);
}

TEST_F(FileCommandsTest, DeleteFilesByNameOrPattern) {
  Write("A.TXT", "a");
  Write("B.TXT", "b");
  Write("C.DAT", "c");
  Write("SUB/D.TXT", "d");
  EXPECT_EQ(Shows("del a.txt"), "");
  EXPECT_FALSE(HostExists("A.TXT"));
  EXPECT_EQ(Shows("erase *.txt"), "");
  EXPECT_FALSE(HostExists("B.TXT"));
  EXPECT_TRUE(HostExists("C.DAT"));
  EXPECT_TRUE(HostExists("SUB/D.TXT"));
  EXPECT_EQ(Shows("del a.txt"), command::kMsgFileNotFound);
  EXPECT_EQ(Shows("del"), command::kMsgParameterMissing);

  // Everything in a directory only after a yes, typed as a line.
  Type("n\r");
  // The answer is echoed after the question, so the expected screen ends with the typed letter.
  EXPECT_EQ(Shows("del sub\\*.*"),
            std::string(command::kMsgDeleteAll) + "\n" + command::kMsgAreYouSure + "n");
  EXPECT_TRUE(HostExists("SUB/D.TXT"));
  Type("y\r");
  // A path ending in a backslash means everything in that directory, and asks the same question as
  // *.* does.
  EXPECT_EQ(Shows("del sub\\"),
            std::string(command::kMsgDeleteAll) + "\n" + command::kMsgAreYouSure + "y");
  EXPECT_FALSE(HostExists("SUB/D.TXT"));
  EXPECT_TRUE(fs::is_directory(root_ / "SUB"));  // directories stay
}

TEST_F(FileCommandsTest, RenameInTheFilesDirectory) {
  Write("SUB/OLD.TXT", "text");
  Write("SUB/TAKEN.TXT", "other");
  EXPECT_EQ(Shows("ren sub\\old.txt new.txt"), "");
  EXPECT_EQ(Read("SUB/NEW.TXT"), "text");
  EXPECT_FALSE(HostExists("SUB/OLD.TXT"));
  EXPECT_EQ(Shows("rename sub\\new.txt taken.txt"), command::kMsgRenameFailed);
  EXPECT_EQ(Read("SUB/TAKEN.TXT"), "other");  // never overwritten
  EXPECT_EQ(Shows("ren sub\\gone.txt x.txt"), command::kMsgRenameFailed);
  // The new name must be a bare name: a path in it is a syntax error, even when it leads to the
  // same directory.
  EXPECT_EQ(Shows("ren sub\\new.txt sub\\x.txt"), command::kMsgSyntaxError);
  EXPECT_EQ(Shows("ren sub\\new.txt"), command::kMsgParameterMissing);
  // The refused renames above must have left the source in place with its text.
  EXPECT_EQ(Read("SUB/NEW.TXT"), "text");
}

TEST_F(FileCommandsTest, CopyToFilesDirectoriesAndJoined) {
  Write("A.TXT", "alpha\r\n");
  Write("B.TXT", "beta\r\n");
  fs::create_directories(root_ / "DEST");
  EXPECT_EQ(Shows("copy a.txt c.txt"), "        1 file(s) copied");
  EXPECT_EQ(Read("C.TXT"), "alpha\r\n");
  EXPECT_EQ(Shows("copy b.txt dest"), "        1 file(s) copied");
  EXPECT_EQ(Read("DEST/B.TXT"), "beta\r\n");
  // A pattern lists each name as it is copied, while the single named files above show just the
  // count. C.TXT is the copy made at the start of this test, which makes three.
  EXPECT_EQ(Shows("copy ?.txt dest\\ /b"), "A.TXT\nB.TXT\nC.TXT\n        3 file(s) copied");
  EXPECT_EQ(Read("DEST/A.TXT"), "alpha\r\n");
  EXPECT_EQ(Read("DEST/C.TXT"), "alpha\r\n");
  // With C.TXT gone, *.txt matches A.TXT and B.TXT alone, so the joined size below is predictable.
  RunLine("del c.txt");
  // Several sources going to one plain file name are joined, and the count is of files made, hence
  // 1 and not 2.
  EXPECT_EQ(Shows("copy *.txt all.dat"), "A.TXT\nB.TXT\n        1 file(s) copied");
  const std::string joined = Read("ALL.DAT");
  // 7 bytes of alpha and 6 of beta, line ends included, plus the closing Ctrl+Z make 14.
  EXPECT_EQ(joined.size(), 14u);
  EXPECT_EQ(joined.back(), '\x1A');
  EXPECT_NE(joined.find("alpha\r\n"), std::string::npos);
  EXPECT_NE(joined.find("beta\r\n"), std::string::npos);

  RunLine("cd dest");
  EXPECT_EQ(Shows("copy \\a.txt"), "        1 file(s) copied");  // into the current directory
  // The destination defaults to the current directory, where A.TXT itself already lies, so source
  // and target are the same file.
  EXPECT_EQ(Shows("copy a.txt"),
            std::string(command::kMsgCopyOntoItself) + "\n        0 file(s) copied");
  EXPECT_EQ(Shows("copy gone.txt x.txt"),
            std::string(command::kMsgFileNotFound) + "\n        0 file(s) copied");
  // A missing source must not leave an empty target behind.
  EXPECT_FALSE(HostExists("DEST/X.TXT"));
  EXPECT_EQ(Shows("copy \\a.txt \\NODIR\\X.TXT"),
            std::string(command::kMsgFileCreationError) + "\n        0 file(s) copied");
}

TEST_F(FileCommandsTest, RenameFillsWildcardsFromTheOldName) {
  // old name, new name as given -> the name the file gets
  const std::vector<std::tuple<std::string, std::string, std::string>> table = {
      {"A.TXT", "*.BAK", "A.BAK"},
      {"REPORT.TXT", "???X.*", "REPX.TXT"},
      {"REPORT.TXT", "*.", "REPORT"},
      {"NOTES", "*.OLD", "NOTES.OLD"},
      {"AB.C", "???.??X", "AB.CX"},
      {"LETTER.DOC", "MEMO*.*", "MEMOER.DOC"},
      {"LETTER.DOC", "?????????.D*", "LETTER.DOC"},
      {"DATA.TXT", "NEW.TXT", "NEW.TXT"},
  };
  for (const auto& [old_name, pattern, expected] : table) {
    EXPECT_EQ(command::RenamedName(old_name, pattern), expected) << old_name << " " << pattern;
  }

  Write("SUB/ONE.TXT", "1");
  Write("SUB/TWO.TXT", "2");
  Write("SUB/TWO.BAK", "old two");
  Write("SUB/KEEP.DAT", "k");
  // TWO.BAK is taken: that file keeps its name, the other is renamed.
  EXPECT_EQ(Shows("ren sub\\*.txt *.bak"), command::kMsgRenameFailed);
  EXPECT_EQ(Read("SUB/ONE.BAK"), "1");
  EXPECT_EQ(Read("SUB/TWO.TXT"), "2");
  EXPECT_EQ(Read("SUB/TWO.BAK"), "old two");
  EXPECT_EQ(Read("SUB/KEEP.DAT"), "k");
  RunLine("cd sub");
  // TWO.TXT and TWO.BAK both match; the "?" keeps the W and the "*" keeps each extension, so the
  // new names don't collide. ONE.BAK and KEEP.DAT don't match.
  EXPECT_EQ(Shows("ren t?o.* x?o.*"), "");
  EXPECT_EQ(Read("SUB/XWO.BAK"), "old two");
  EXPECT_EQ(Read("SUB/XWO.TXT"), "2");
  EXPECT_EQ(Shows("ren *.none *.x"), command::kMsgRenameFailed);
}

// "+" joins files; joined copies are text, so each source ends at its first Ctrl+Z and the result
// ends with one, unless /B asks for the whole files.
TEST_F(FileCommandsTest, CopyJoinsFilesNamedWithPlus) {
  struct Case {
    const char* line;
    const char* screen;
    const char* target;
    std::string bytes;
  };
  // A missing file among the joined ones is passed over, and the rest still make the target. A
  // plain copy of one file keeps the bytes after Ctrl+Z; /A cuts there and adds a closing one.
  const Case cases[] = {
      {.line = "copy a.txt+b.txt c.txt",
       .screen = "A.TXT\nB.TXT\n        1 file(s) copied",
       .target = "C.TXT",
       .bytes = "alpha\r\nbeta\r\n\x1A"},
      {.line = "copy a.txt + b.txt+ sub\\d.txt c.txt",
       .screen = "A.TXT\nB.TXT\nsub\\D.TXT\n        1 file(s) copied",
       .target = "C.TXT",
       .bytes = "alpha\r\nbeta\r\ndelta\x1A"},
      {.line = "copy a.txt+b.txt c.txt /b",
       .screen = "A.TXT\nB.TXT\n        1 file(s) copied",
       .target = "C.TXT",
       .bytes = std::string("alpha\r\n\x1Ajunkbeta\r\n")},
      {.line = "copy a.txt+gone.txt c.txt",
       .screen = "A.TXT\n        1 file(s) copied",
       .target = "C.TXT",
       .bytes = "alpha\r\n\x1A"},
      {.line = "copy a.txt /a c.txt",
       .screen = "        1 file(s) copied",
       .target = "C.TXT",
       .bytes = "alpha\r\n\x1A"},
      {.line = "copy a.txt c.txt",
       .screen = "        1 file(s) copied",
       .target = "C.TXT",
       .bytes = "alpha\r\n\x1Ajunk"},
      // Without a destination the sources are joined onto the first.
      {.line = "copy a.txt+b.txt",
       .screen = "A.TXT\nB.TXT\n        1 file(s) copied",
       .target = "A.TXT",
       .bytes = "alpha\r\nbeta\r\n\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The last row joins onto A.TXT itself, so the sources are written afresh for each row. In the
    // literal, the escape ends at "j" because that is no hex digit; a word starting with a to f
    // would be read as part of the number.
    Write("A.TXT", std::string("alpha\r\n\x1Ajunk"));
    Write("B.TXT", "beta\r\n");
    Write("SUB/D.TXT", "delta");
    // Removed so that a row can't pass on the C.TXT of the row before.
    fs::remove(root_ / "C.TXT");
    EXPECT_EQ(Shows(c.line), c.screen);
    EXPECT_EQ(Read(c.target), c.bytes);
  }
}

// CON as a source is what is typed, up to Ctrl+Z.
TEST_F(FileCommandsTest, CopyFromConTakesTheTypedLines) {
  // The keys go straight into the keyboard buffer as character and scan code; only Enter is given
  // a real scan code here.
  for (const char c : std::string("hi\rthere\r\x1A")) {
    ASSERT_TRUE(platform::KeyboardStore(
        {static_cast<uint8_t>(c), static_cast<uint8_t>(c == '\r' ? kScanEnter : 0)}));
  }
  EXPECT_EQ(Shows("copy con typed.txt"), "hi\nthere\n^Z\n        1 file(s) copied");
  // Each Enter is stored as CR and LF, and the Ctrl+Z that ends the input is shown as ^Z but not
  // stored.
  EXPECT_EQ(Read("TYPED.TXT"), "hi\r\nthere\r\n");
}

}  // namespace
}  // namespace command_test
