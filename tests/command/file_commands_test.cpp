// MD, RD, DEL, REN and COPY on a drive's files.
#include "command/messages.h"
#include "command_fixture.h"
#include "platform/vga.h"

namespace command_test {
namespace {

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
  EXPECT_EQ(Shows("md nowhere\\deeper"), command::kMsgCannotMakeDirectory);
  EXPECT_EQ(Shows("rd work"), "Invalid path, not directory,\nor directory not empty");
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

  // Everything in a directory only after a yes.
  Type("n");
  EXPECT_EQ(Shows("del sub\\*.*"),
            std::string(command::kMsgDeleteAll) + "\n" + command::kMsgAreYouSure + "n");
  EXPECT_TRUE(HostExists("SUB/D.TXT"));
  Type("y");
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
  EXPECT_EQ(Shows("ren sub\\new.txt sub\\x.txt"), command::kMsgSyntaxError);
  EXPECT_EQ(Shows("ren sub\\*.txt *.bak"), command::kMsgSyntaxError);
  EXPECT_EQ(Shows("ren sub\\new.txt"), command::kMsgParameterMissing);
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
  EXPECT_EQ(Shows("copy ?.txt dest\\ /b"), "        3 file(s) copied");
  EXPECT_EQ(Read("DEST/A.TXT"), "alpha\r\n");
  EXPECT_EQ(Read("DEST/C.TXT"), "alpha\r\n");
  RunLine("del c.txt");
  EXPECT_EQ(Shows("copy *.txt all.dat"), "        2 file(s) copied");
  const std::string joined = Read("ALL.DAT");
  EXPECT_EQ(joined.size(), 13u);
  EXPECT_NE(joined.find("alpha\r\n"), std::string::npos);
  EXPECT_NE(joined.find("beta\r\n"), std::string::npos);

  RunLine("cd dest");
  EXPECT_EQ(Shows("copy \\a.txt"), "        1 file(s) copied");  // into the current directory
  EXPECT_EQ(Shows("copy a.txt"),
            std::string(command::kMsgCopyOntoItself) + "\n        0 file(s) copied");
  EXPECT_EQ(Shows("copy gone.txt x.txt"),
            std::string(command::kMsgFileNotFound) + "\n        0 file(s) copied");
  EXPECT_FALSE(HostExists("DEST/X.TXT"));
  EXPECT_EQ(Shows("copy \\a.txt \\NODIR\\X.TXT"),
            std::string(command::kMsgFileCreationError) + "\n        0 file(s) copied");
}

}  // namespace
}  // namespace command_test
