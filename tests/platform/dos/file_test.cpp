// DOS file services: handles, modes, seeking, text lines, the printer ports and file management.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/dos/dos_fixture.h"
#include "platform/dos/error.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/pc_log.h"
#include "platform/dos/process.h"
#include "platform/testing/test_pc.h"
#include "small_disk.h"

namespace platform {
namespace {

class DosFile : public DosFixture {
 protected:
  void SetPrinter(int port, const std::string& target) {
    std::strncpy(Pc().printers.target[port], target.c_str(), kHostPathBytes - 1);
  }

  // Every line DosReadLine gives for a file holding `bytes`.
  std::vector<std::string> Lines(const std::string& bytes) {
    Put("LINES.TXT", bytes);
    int handle = -1;
    EXPECT_EQ(DosOpen("LINES.TXT", OpenMode::kRead, handle), kDosOk);
    std::vector<std::string> lines;
    std::string line;
    while (DosReadLine(handle, line) && lines.size() < 100) lines.push_back(line);
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(DosReadLine(handle, line));  // stays at the end
    EXPECT_EQ(DosClose(handle), kDosOk);
    return lines;
  }
};

TEST_F(DosFile, SeekPastTheEndThenWriteExtendsWithZeros) {
  int handle = -1;
  ASSERT_EQ(DosCreate("C:\\DATA.BIN", handle), kDosOk);
  size_t actual = 0;
  ASSERT_EQ(DosWrite(handle, "HELLO", 5, actual), kDosOk);
  EXPECT_EQ(actual, 5u);
  int64_t position = -1;
  ASSERT_EQ(DosSeek(handle, 10, SeekOrigin::kStart, position), kDosOk);
  EXPECT_EQ(position, 10);
  int64_t length = -1;
  ASSERT_EQ(DosFileLength(handle, length), kDosOk);
  EXPECT_EQ(length, 5);  // seeking alone does not grow the file
  ASSERT_EQ(DosWrite(handle, "X", 1, actual), kDosOk);
  ASSERT_EQ(DosFileLength(handle, length), kDosOk);
  EXPECT_EQ(length, 11);

  // origin, offset -> position
  const std::vector<std::tuple<SeekOrigin, int64_t, int64_t>> seeks = {
      {SeekOrigin::kEnd, -1, 10}, {SeekOrigin::kCurrent, -8, 2}, {SeekOrigin::kCurrent, 0, 2},
      {SeekOrigin::kStart, 0, 0}, {SeekOrigin::kEnd, 0, 11},
  };
  for (const auto& [origin, offset, expected] : seeks) {
    ASSERT_EQ(DosSeek(handle, offset, origin, position), kDosOk);
    EXPECT_EQ(position, expected);
  }
  EXPECT_NE(DosSeek(handle, -12, SeekOrigin::kEnd, position), kDosOk);
  EXPECT_EQ(position, 11);  // a refused seek leaves the position
  ASSERT_EQ(DosSeek(handle, 3, SeekOrigin::kStart, position), kDosOk);
  char buffer[16] = {};
  ASSERT_EQ(DosRead(handle, buffer, sizeof(buffer), actual), kDosOk);
  EXPECT_EQ(std::string(buffer, actual), std::string("LO\0\0\0\0\0X", 8));
  ASSERT_EQ(DosRead(handle, buffer, sizeof(buffer), actual), kDosOk);
  EXPECT_EQ(actual, 0u);  // at the end: nothing, and no error
  EXPECT_EQ(DosClose(handle), kDosOk);
  EXPECT_EQ(Slurp(root_ + "/DATA.BIN"), std::string("HELLO\0\0\0\0\0X", 11));
}

// A drive that stores writes late reports the writes it could not store when the file is
// committed or closed: only for a handle written since it was opened or last committed.
TEST_F(DosFile, WritesNotStoredAreReportedByCommitAndClose) {
  Put("OLD.TXT", "old");
  TestFailLateWrites(kDosDiskFull);
  int reader = -1, writer = -1, committed = -1;
  ASSERT_EQ(DosOpen("OLD.TXT", OpenMode::kRead, reader), kDosOk);
  EXPECT_EQ(DosCommitFile(reader), kDosOk);
  EXPECT_EQ(DosClose(reader), kDosOk) << "nothing written";

  size_t actual = 0;
  ASSERT_EQ(DosOpen("OLD.TXT", OpenMode::kReadWrite, writer), kDosOk);
  EXPECT_EQ(DosClose(writer), kDosOk) << "opened for writing, nothing written";
  ASSERT_EQ(DosOpen("OLD.TXT", OpenMode::kReadWrite, writer), kDosOk);
  ASSERT_EQ(DosWrite(writer, "new", 3, actual), kDosOk);
  EXPECT_EQ(DosCommitFile(writer), kDosDiskFull);
  EXPECT_EQ(DosClose(writer), kDosDiskFull) << "still not stored";

  TestFailLateWrites(kDosOk);
  ASSERT_EQ(DosCreate("NEW.TXT", committed), kDosOk);
  ASSERT_EQ(DosWrite(committed, "new", 3, actual), kDosOk);
  EXPECT_EQ(DosCommitFile(committed), kDosOk);
  TestFailLateWrites(kDosWriteFault);
  EXPECT_EQ(DosClose(committed), kDosOk) << "everything written was stored at the commit";
  TestFailLateWrites(kDosOk);
}

// Programs of several PCs opening or creating one new file at the same moment each get a handle
// they can write through, whichever of them made the file.
TEST_F(DosFile, OpeningOrCreatingOneNewFileAtOnceGivesEveryProgramAWritableHandle) {
  constexpr int kRounds = 100;
  constexpr int kPrograms = 6;
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "RACE" + std::to_string(round) + ".DAT";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(start[1]);
        char go = 0;
        (void)!read(start[0], &go, 1);  // all start when the pipe is closed
        int handle = -1;
        size_t actual = 0;
        const bool writable = DosOpenOrCreate(name, handle) == kDosOk &&
                              DosWrite(handle, "x", 1, actual) == kDosOk && actual == 1;
        _exit(writable ? 0 : 1);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++refused;
    }
  }
  EXPECT_EQ(refused, 0);
}

TEST_F(DosFile, HandlesStartAtFiveAndAreReused) {
  Put("A.TXT", "a");
  int first = -1, second = -1, third = -1;
  ASSERT_EQ(DosOpen("A.TXT", OpenMode::kRead, first), kDosOk);
  ASSERT_EQ(DosOpen("A.TXT", OpenMode::kRead, second), kDosOk);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
  ASSERT_EQ(DosClose(first), kDosOk);
  EXPECT_EQ(DosClose(first), kDosInvalidHandle);
  ASSERT_EQ(DosOpen("A.TXT", OpenMode::kRead, third), kDosOk);
  EXPECT_EQ(third, 5);

  size_t actual = 0;
  char byte = 0;
  for (int bad : {-1, 0, 4, 7, 1000}) {
    EXPECT_EQ(DosRead(bad, &byte, 1, actual), kDosInvalidHandle) << bad;
    EXPECT_EQ(DosWrite(bad, &byte, 1, actual), kDosInvalidHandle) << bad;
  }
  std::vector<int> handles;
  int handle = -1;
  int error = kDosOk;
  while ((error = DosOpen("A.TXT", OpenMode::kRead, handle)) == kDosOk && handles.size() < 1000) {
    handles.push_back(handle);
  }
  EXPECT_EQ(error, kDosTooManyOpenFiles);
  EXPECT_GT(handles.size(), 10u);
  DosCloseAll();
  EXPECT_EQ(DosClose(handles.back()), kDosInvalidHandle);
  EXPECT_EQ(DosOpen("A.TXT", OpenMode::kRead, handle), kDosOk);
  EXPECT_EQ(handle, 5);
}

TEST_F(DosFile, ModesAndRefusals) {
  Put("RO.TXT", "read only", 0444);
  Put("RW.TXT", "plain");
  Dir("SUB");
  int handle = -1;
  // path, mode -> error of DosOpen
  const std::vector<std::tuple<std::string, OpenMode, int>> opens = {
      {"RO.TXT", OpenMode::kRead, kDosOk},
      {"RO.TXT", OpenMode::kWrite, kDosAccessDenied},
      {"RO.TXT", OpenMode::kReadWrite, kDosAccessDenied},
      {"RW.TXT", OpenMode::kReadWrite, kDosOk},
      {"MISSING.TXT", OpenMode::kRead, kDosFileNotFound},
      {"NODIR\\RW.TXT", OpenMode::kRead, kDosPathNotFound},
      {"RW.TXT\\X", OpenMode::kRead, kDosPathNotFound},
      {"SUB", OpenMode::kRead, kDosAccessDenied},
      {"Q:\\RW.TXT", OpenMode::kRead, kDosInvalidDrive},
  };
  for (const auto& [path, mode, error] : opens) {
    EXPECT_EQ(DosOpen(path, mode, handle), error) << path;
    if (error == kDosOk) {
      EXPECT_EQ(DosClose(handle), kDosOk) << path;
    }
  }
  EXPECT_EQ(DosCreate("RO.TXT", handle), kDosAccessDenied);
  EXPECT_EQ(DosCreate("SUB", handle), kDosAccessDenied);
  EXPECT_EQ(DosOpenOrCreate("RO.TXT", handle), kDosAccessDenied);
  EXPECT_EQ(DosDelete("RO.TXT"), kDosAccessDenied);
  EXPECT_EQ(Slurp(root_ + "/RO.TXT"), "read only");

  size_t actual = 0;
  char buffer[8] = {};
  ASSERT_EQ(DosOpen("RW.TXT", OpenMode::kRead, handle), kDosOk);
  EXPECT_EQ(DosWrite(handle, "x", 1, actual), kDosAccessDenied);
  EXPECT_EQ(DosClose(handle), kDosOk);
  ASSERT_EQ(DosOpen("RW.TXT", OpenMode::kWrite, handle), kDosOk);
  EXPECT_EQ(DosRead(handle, buffer, 1, actual), kDosAccessDenied);
  ASSERT_EQ(DosWrite(handle, "PL", 2, actual), kDosOk);  // opening does not truncate
  EXPECT_EQ(DosClose(handle), kDosOk);
  EXPECT_EQ(Slurp(root_ + "/RW.TXT"), "PLain");

  ASSERT_EQ(DosOpenOrCreate("NEW.TXT", handle), kDosOk);
  ASSERT_EQ(DosWrite(handle, "new", 3, actual), kDosOk);
  EXPECT_EQ(DosClose(handle), kDosOk);
  ASSERT_EQ(DosOpenOrCreate("NEW.TXT", handle), kDosOk);  // an existing file is kept
  int64_t length = 0;
  EXPECT_EQ(DosFileLength(handle, length), kDosOk);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(DosClose(handle), kDosOk);
  ASSERT_EQ(DosCreate("NEW.TXT", handle), kDosOk);  // create truncates
  EXPECT_EQ(DosFileLength(handle, length), kDosOk);
  EXPECT_EQ(length, 0);
}

TEST_F(DosFile, TextLinesEndAtCrLfOrALoneCrOrLf) {
  using Lines_ = std::vector<std::string>;
  // file bytes -> lines
  const std::vector<std::pair<std::string, Lines_>> cases = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r", {"", ""}},  // LF then a lone CR: two empty lines
      {"x\r\r\ny", {"x", "", "y"}},
      {"last line without end", {"last line without end"}},
      {"text\x1Ahidden\r\n", {"text"}},  // Ctrl+Z ends the text
      {"\x1A", {}},
      {"", {}},
      {std::string(511, 'L') + "\r\nnext", {std::string(511, 'L'), "next"}},  // CR LF split
      {std::string(1500, 'M') + "\n", {std::string(1500, 'M')}},
      {std::string("nul\0inside", 10), {std::string("nul\0inside", 10)}},
  };
  for (const auto& [bytes, lines] : cases) {
    EXPECT_EQ(Lines(bytes), lines) << ::testing::PrintToString(bytes);
  }
}

TEST_F(DosFile, LinesAndBinaryReadsShareOnePosition) {
  Put("MIX.TXT", "first\r\nsecond\rthird");
  int handle = -1;
  ASSERT_EQ(DosOpen("MIX.TXT", OpenMode::kRead, handle), kDosOk);
  std::string line;
  ASSERT_TRUE(DosReadLine(handle, line));
  EXPECT_EQ(line, "first");
  int64_t position = 0;
  ASSERT_EQ(DosSeek(handle, 0, SeekOrigin::kCurrent, position), kDosOk);
  EXPECT_EQ(position, 7);
  char buffer[3] = {};
  size_t actual = 0;
  ASSERT_EQ(DosRead(handle, buffer, 3, actual), kDosOk);
  EXPECT_EQ(std::string(buffer, actual), "sec");
  ASSERT_TRUE(DosReadLine(handle, line));
  EXPECT_EQ(line, "ond");
  ASSERT_TRUE(DosReadLine(handle, line));
  EXPECT_EQ(line, "third");
  EXPECT_FALSE(DosReadLine(handle, line));
  EXPECT_EQ(DosClose(handle), kDosOk);

  ASSERT_EQ(DosCreate("OUT.TXT", handle), kDosOk);
  ASSERT_EQ(DosWriteLine(handle, "line 1"), kDosOk);
  ASSERT_EQ(DosWriteLine(handle, ""), kDosOk);
  EXPECT_EQ(DosClose(handle), kDosOk);
  EXPECT_EQ(Slurp(root_ + "/OUT.TXT"), "line 1\r\n\r\n");
}

TEST_F(DosFile, PrinterPortsLeadToAFileAppendedTo) {
  const std::string spool = top_ + "/printer.out";
  SetPrinter(0, spool);
  for (const char* name : {"LPT1:", "lpt1", "PRN", "C:\\SUB\\LPT1.TXT"}) {
    int handle = -1;
    ASSERT_EQ(DosOpen(name, OpenMode::kWrite, handle), kDosOk) << name;
    ASSERT_EQ(DosWriteLine(handle, name), kDosOk);
    EXPECT_EQ(DosClose(handle), kDosOk);
  }
  EXPECT_EQ(Slurp(spool), "LPT1:\r\nlpt1\r\nPRN\r\nC:\\SUB\\LPT1.TXT\r\n");
  int handle = -1;
  EXPECT_EQ(DosOpen("LPT2:", OpenMode::kWrite, handle), kDosAccessDenied);  // leads nowhere
  EXPECT_EQ(DosCreate("LPT3", handle), kDosAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/LPT2"));
  SetPrinter(2, top_ + "/no/such/folder/out");
  EXPECT_EQ(DosOpen("LPT3:", OpenMode::kWrite, handle), kDosAccessDenied);

  // NUL swallows writes and reads as empty.
  ASSERT_EQ(DosOpen("NUL", OpenMode::kReadWrite, handle), kDosOk);
  size_t actual = 0;
  char byte = 0;
  EXPECT_EQ(DosWrite(handle, "gone", 4, actual), kDosOk);
  EXPECT_EQ(DosRead(handle, &byte, 1, actual), kDosOk);
  EXPECT_EQ(actual, 0u);
}

TEST_F(DosFile, PrinterPipeFeedsAHostCommandStartedWithoutAShell) {
  const std::string out = top_ + "/piped.out";
  // Arguments are split at blanks and reach the command as they stand: no shell expands "$HOME"
  // or obeys ";".
  SetPrinter(1, "|/usr/bin/tee  -a " + out + " " + top_ + "/$HOME;x");
  int handle = -1;
  ASSERT_EQ(DosOpen("LPT2:", OpenMode::kWrite, handle), kDosOk);
  ASSERT_EQ(DosWriteLine(handle, "page one"), kDosOk);
  char byte = 0;
  size_t actual = 0;
  EXPECT_EQ(DosRead(handle, &byte, 1, actual), kDosAccessDenied);  // a printer only prints
  ASSERT_EQ(DosClose(handle), kDosOk);  // waits until the command has finished
  EXPECT_EQ(Slurp(out), "page one\r\n");
  EXPECT_EQ(Slurp(top_ + "/$HOME;x"), "page one\r\n");
}

// Inside a PC the PATH is the PC's: the command and whatever it starts are found along the
// host's, and a double-quoted argument stays one.
TEST_F(DosFile, APrinterCommandRunsWithTheHostsPath) {
  const std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", "C:\\;Z:\\USR\\BIN", 1);
  setenv(kHostPathEnv, "/usr/bin:/bin", 1);
  const std::string teed = top_ + "/teed.out";
  const std::string catted = top_ + "/catted.out";
  for (const std::string& command : {"|tee " + teed, "|sh -c \"cat > '" + catted + "'\""}) {
    SCOPED_TRACE(command);
    SetPrinter(0, command);
    int handle = -1;
    ASSERT_EQ(DosOpen("PRN", OpenMode::kWrite, handle), kDosOk);
    EXPECT_EQ(DosWriteLine(handle, "printed"), kDosOk);
    EXPECT_EQ(DosClose(handle), kDosOk);
  }
  unsetenv(kHostPathEnv);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(Slurp(teed), "printed\r\n");
  EXPECT_EQ(Slurp(catted), "printed\r\n");
}

// CON is the console in every folder: what is written shows on the screen, and reading takes
// typed lines up to a Ctrl+Z. No host file is made.
TEST_F(DosFile, TheConsoleDeviceWritesToTheScreenAndReadsTypedLines) {
  EXPECT_TRUE(DosWriteWholeFile("CON", "shown\r\n"));
  EXPECT_TRUE(DosWriteWholeFile("sub\\con.txt", "again\r\n"));
  std::string row;
  for (int col = 0; col < 5; ++col) row += static_cast<char>(Pc().video.text_cells[col] & 0xFF);
  EXPECT_EQ(row, "shown");
  TestPushText("ab\bc\rde\x1a");
  std::string typed;
  EXPECT_TRUE(DosReadWholeFile("con:", typed));
  EXPECT_EQ(typed, "ac\r\nde");
  EXPECT_FALSE(std::filesystem::exists(root_ + "/CON"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/con"));
}

TEST_F(DosFile, APrinterCommandThatIsGoneIsAWriteFaultNotACrash) {
  SetPrinter(0, "|/no/such/spooler");
  int handle = -1;
  EXPECT_EQ(DosOpen("LPT1", OpenMode::kWrite, handle), kDosAccessDenied);
  SetPrinter(0, "|/bin/true");
  ASSERT_EQ(DosOpen("LPT1", OpenMode::kWrite, handle), kDosOk);
  const std::string page(1 << 20, 'p');  // more than a pipe holds, so the write sees the end
  size_t actual = 0;
  EXPECT_EQ(DosWrite(handle, page.data(), page.size(), actual), kDosWriteFault);
  EXPECT_EQ(DosClose(handle), kDosOk);
}

TEST_F(DosFile, APrinterCommandThatFailsIsAFaultAtTheClose) {
  // What a command does with the page shows only when it ends: its exit code is the printer's
  // answer.
  struct Case {
    const char* target;
    int close_result;
  };
  const Case cases[] = {{"|/bin/false", kDosWriteFault},
                        {"|/bin/cat", kDosOk},
                        {"|/bin/sh -c kill${IFS}$$", kDosWriteFault}};  // ended by a signal
  for (const Case& c : cases) {
    SetPrinter(0, c.target);
    int handle = -1;
    ASSERT_EQ(DosOpen("LPT1:", OpenMode::kWrite, handle), kDosOk) << c.target;
    // A command that is gone may refuse the page; the close says how the printing went.
    static_cast<void>(DosWriteLine(handle, "a short page"));
    EXPECT_EQ(DosClose(handle), c.close_result) << c.target;
  }
}

// Why a port failed goes to the PC's log, one line naming the port: the command's exit code and
// the first line of its error output, the file's error, or that the port leads nowhere.
TEST_F(DosFile, AFailingPortSaysWhyInThePcsLog) {
  struct Case {
    const char* target;
    bool opens;
    std::string logged;  // how the line starts; "" = no line
  };
  const Case cases[] = {
      {.target = "|/bin/sh -c \"echo; echo 'out of paper' >&2; echo more >&2; exit 3\"",
       .opens = true,
       .logged = "LPT2: /bin/sh ended with exit code 3: out of paper"},
      {.target = "|tr a-z A-Z > /tmp/x",
       .opens = true,
       .logged = "LPT2: tr ended with exit code 1: tr: extra operand "},  // quotes by locale
      {.target = "|/bin/false", .opens = true, .logged = "LPT2: /bin/false ended with exit code 1"},
      {.target = "|/bin/sh -c kill${IFS}$$",
       .opens = true,
       .logged = "LPT2: /bin/sh was ended by signal 15"},
      {.target = "|/bin/cat", .opens = true, .logged = ""},
      {.target = "|no-such-spooler-here",
       .opens = false,
       .logged = "LPT2: no program no-such-spooler-here along the host's PATH"},
      {.target = "",
       .opens = false,
       .logged = "LPT2: leads nowhere (lnrpc --lpt2 FILE or --lpt2 '|COMMAND')"},
  };
  for (const Case& c : cases) {
    SetPrinter(1, c.target);
    uint32_t before = 0;
    PcLogLinesSince(Pc(), 0, before);
    int handle = -1;
    ASSERT_EQ(DosOpen("LPT2", OpenMode::kWrite, handle) == kDosOk, c.opens) << c.target;
    if (c.opens) {
      // What the port's log says is the verdict here, not the write's or the close's answer.
      static_cast<void>(DosWriteLine(handle, "a short page"));
      static_cast<void>(DosClose(handle));
    }
    uint32_t after = 0;
    const std::vector<std::string> lines = PcLogLinesSince(Pc(), before, after);
    if (c.logged.empty()) {
      EXPECT_THAT(lines, ::testing::IsEmpty()) << c.target;
    } else {
      EXPECT_THAT(lines, ::testing::ElementsAre(::testing::StartsWith(c.logged))) << c.target;
    }
  }
  const std::string missing = top_ + "/no/such/folder/out";
  SetPrinter(2, missing);
  uint32_t before = 0;
  PcLogLinesSince(Pc(), 0, before);
  int handle = -1;
  EXPECT_EQ(DosOpen("LPT3", OpenMode::kWrite, handle), kDosAccessDenied);
  uint32_t after = 0;
  EXPECT_THAT(
      PcLogLinesSince(Pc(), before, after),
      ::testing::ElementsAre("LPT3: cannot write " + missing + ": No such file or directory"));
}

// The log keeps the last lines: a reader that fell behind gets those, oldest first.
TEST_F(DosFile, ThePcsLogKeepsItsLastLines) {
  for (int i = 0; i < kLogLines + 3; ++i) PcLog("line " + std::to_string(i) + "\nwrapped");
  uint32_t written = 0;
  const std::vector<std::string> lines = PcLogLinesSince(Pc(), 0, written);
  EXPECT_EQ(written, static_cast<uint32_t>(kLogLines + 3));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kLogLines));
  EXPECT_EQ(lines.front(), "line 3 wrapped");
  EXPECT_EQ(lines.back(), "line " + std::to_string(kLogLines + 2) + " wrapped");
  EXPECT_TRUE(PcLogLinesSince(Pc(), written, written).empty());
  PcLog(std::string(1000, 'x'));
  EXPECT_EQ(PcLogLinesSince(Pc(), written, written)[0], std::string(kLogLineBytes - 1, 'x'));
}

TEST_F(DosFile, DeleteRenameAndDirectories) {
  Put("A.TXT", "a");
  Put("B.TXT", "b");
  Dir("SUB/INNER");
  TestMapDrive('D', Dir("ddrive"));
  // from, to -> error
  const std::vector<std::tuple<std::string, std::string, int>> renames = {
      {"A.TXT", "B.TXT", kDosAccessDenied},      {"MISSING", "X", kDosFileNotFound},
      {"A.TXT", "D:\\A.TXT", kDosNotSameDevice}, {"A.TXT", "NODIR\\A.TXT", kDosPathNotFound},
      {"a.txt", "sub\\moved.txt", kDosOk},       {"SUB\\INNER", "SUB\\renamed", kDosOk},
  };
  for (const auto& [from, to, error] : renames) {
    EXPECT_EQ(DosRename(from, to), error) << from << " -> " << to;
  }
  EXPECT_EQ(Slurp(root_ + "/SUB/MOVED.TXT"), "a");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/SUB/RENAMED"));

  EXPECT_EQ(DosDelete("B.TXT"), kDosOk);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/B.TXT"));
  EXPECT_EQ(DosDelete("B.TXT"), kDosFileNotFound);
  EXPECT_EQ(DosDelete("SUB"), kDosAccessDenied);

  EXPECT_EQ(DosMakeDirectory("SUB"), kDosAccessDenied);
  EXPECT_EQ(DosMakeDirectory("NODIR\\NEW"), kDosPathNotFound);
  EXPECT_EQ(DosMakeDirectory("newdir"), kDosOk);
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/NEWDIR"));
  EXPECT_EQ(DosRemoveDirectory("SUB"), kDosAccessDenied);  // not empty
  EXPECT_EQ(DosRemoveDirectory("MISSING"), kDosPathNotFound);
  EXPECT_EQ(DosRemoveDirectory("SUB\\MOVED.TXT"), kDosPathNotFound);
  EXPECT_EQ(DosRemoveDirectory("C:\\"), kDosAccessDenied);
  ASSERT_EQ(DosMakeDirectory("NEWDIR\\INNER"), kDosOk);
  ASSERT_EQ(ChangeDirectory("NEWDIR\\INNER"), kDosOk);
  // The current directory, and one that holds it, stay where they are.
  EXPECT_EQ(DosRemoveDirectory("C:\\NEWDIR\\INNER"), kDosAccessDenied);
  EXPECT_EQ(DosRename("C:\\NEWDIR", "C:\\OTHER"), kDosAccessDenied);
  EXPECT_EQ(DosRename("C:\\NEWDIR\\INNER", "C:\\NEWDIR\\IN2"), kDosAccessDenied);
  ASSERT_EQ(ChangeDirectory(".."), kDosOk);
  EXPECT_EQ(DosRemoveDirectory("C:\\NEWDIR"), kDosAccessDenied);
  EXPECT_EQ(DosRemoveDirectory("C:\\NEWDIR\\INNER"), kDosOk);
  ASSERT_EQ(ChangeDirectory("\\"), kDosOk);
  EXPECT_EQ(DosRemoveDirectory("C:\\NEWDIR"), kDosOk);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/NEWDIR"));
}

TEST_F(DosFile, AttributesOfFilesAndDirectories) {
  Put("PLAIN.TXT");
  Put("LOCKED.TXT", "x", 0444);
  Put(".profile");
  Dir(".config");
  Dir("SUB");
  // path -> attributes
  const std::vector<std::pair<std::string, int>> cases = {
      {"PLAIN.TXT", 32}, {"LOCKED.TXT", 33}, {"PROF~A6W", 34},
      {"CONF~3OL", 18},  {"SUB", 16},        {"C:\\", 16},
  };
  for (const auto& [path, expected] : cases) {
    uint8_t attributes = 0;
    EXPECT_EQ(DosGetAttributes(path, attributes), kDosOk) << path;
    EXPECT_EQ(attributes, expected) << path;
  }
  uint8_t attributes = 0;
  EXPECT_EQ(DosGetAttributes("NONE.TXT", attributes), kDosFileNotFound);
  EXPECT_EQ(DosGetAttributes("NODIR\\NONE.TXT", attributes), kDosPathNotFound);
}

TEST_F(DosFile, TimeOfTheLastChangeThroughAHandle) {
  const std::string path = Put("STAMPED.DAT", "data");
  ASSERT_TRUE(SetLocalTime(path, 1996, 2, 29, 13, 45, 31));
  int handle = -1;
  ASSERT_EQ(DosOpen("C:\\STAMPED.DAT", OpenMode::kRead, handle), kDosOk);
  uint16_t date = 0;
  uint16_t time = 0;
  ASSERT_EQ(DosGetFileTime(handle, date, time), kDosOk);
  EXPECT_EQ(date, (16 << 9) | (2 << 5) | 29);
  EXPECT_EQ(time, (13 << 11) | (45 << 5) | 15);  // seconds in twos
  // Changed from elsewhere while the handle is open: the handle tells the new time.
  ASSERT_TRUE(SetLocalTime(path, 1996, 2, 29, 13, 46, 31));
  ASSERT_EQ(DosGetFileTime(handle, date, time), kDosOk);
  EXPECT_EQ(time, (13 << 11) | (46 << 5) | 15);
  EXPECT_EQ(DosClose(handle), kDosOk);
  EXPECT_EQ(DosGetFileTime(handle, date, time), kDosInvalidHandle);
  EXPECT_EQ(date, 0);
}

TEST_F(DosFile, WholeFileHelpers) {
  const std::string bytes("\x00\x01\xFF binary\r\n", 12);
  ASSERT_TRUE(DosWriteWholeFile("C:\\WHOLE.BIN", bytes));
  std::string back;
  ASSERT_TRUE(DosReadWholeFile("C:\\WHOLE.BIN", back));
  EXPECT_EQ(back, bytes);
  const std::string big(200000, 'b');
  ASSERT_TRUE(DosWriteWholeFile("C:\\WHOLE.BIN", big));
  ASSERT_TRUE(DosReadWholeFile("C:\\WHOLE.BIN", back));
  EXPECT_EQ(back.size(), big.size());
  EXPECT_FALSE(DosReadWholeFile("C:\\NONE.BIN", back));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(DosWriteWholeFile("C:\\NODIR\\X.BIN", bytes));
}

// The host folder's names, hidden ones included.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DosFile, SavingAFileWholeReplacesItAndLeavesNothingElse) {
  Put("TAPE.CLC", "old tape", 0640);
  ASSERT_EQ(DosSaveWholeFile("C:\\TAPE.CLC", "the new tape, longer"), kDosOk);
  EXPECT_EQ(Slurp(root_ + "/TAPE.CLC"), "the new tape, longer");
  struct stat info {};
  ASSERT_EQ(stat((root_ + "/TAPE.CLC").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the old file's permissions
  ASSERT_EQ(DosSaveWholeFile("C:\\NEW.BIN", std::string("\0\1", 2)), kDosOk);
  EXPECT_EQ(Slurp(root_ + "/NEW.BIN"), std::string("\0\1", 2));
  EXPECT_EQ(FolderNames(root_), (std::vector<std::string>{"NEW.BIN", "TAPE.CLC"}));

  // Refused: a read-only file, a folder, a missing folder; the old file stays as it was.
  Put("RO.TXT", "kept", 0444);
  Dir("SUB");
  EXPECT_EQ(DosSaveWholeFile("C:\\RO.TXT", "lost"), kDosAccessDenied);
  EXPECT_EQ(Slurp(root_ + "/RO.TXT"), "kept");
  EXPECT_EQ(DosSaveWholeFile("C:\\SUB", "x"), kDosAccessDenied);
  EXPECT_EQ(DosSaveWholeFile("C:\\NODIR\\X.BIN", "x"), kDosPathNotFound);
  EXPECT_EQ(FolderNames(root_), (std::vector<std::string>{"NEW.BIN", "RO.TXT", "SUB", "TAPE.CLC"}));
}

TEST_F(DosFile, AFullDiskKeepsTheOldFileWhole) {
  lnr_test::TestMount disk;
  if (!disk.MountSmallDisk(64)) GTEST_SKIP() << "needs root to mount a small disk";
  TestMapDrive('E', disk.folder());
  const std::string old_tape(950, 'T');
  ASSERT_EQ(DosSaveWholeFile("E:\\TAPE.CLC", old_tape), kDosOk);
  // Fill the disk, then rewrite the file with more than is left.
  std::string filler(80 * 1024, 'F');  // more than the disk holds
  size_t written = 0;
  int handle = -1;
  ASSERT_EQ(DosCreate("E:\\FILLER.BIN", handle), kDosOk);
  EXPECT_EQ(DosWrite(handle, filler.data(), filler.size(), written), kDosDiskFull);
  static_cast<void>(DosClose(handle));  // the disk stays full either way
  EXPECT_EQ(DosSaveWholeFile("E:\\TAPE.CLC", std::string(20 * 1024, 'N')), kDosDiskFull);
  EXPECT_EQ(Slurp(disk.folder() + "/TAPE.CLC"), old_tape);
  EXPECT_EQ(FolderNames(disk.folder()), (std::vector<std::string>{"FILLER.BIN", "TAPE.CLC"}));
  // Room again: the save goes through.
  ASSERT_EQ(DosDelete("E:\\FILLER.BIN"), kDosOk);
  EXPECT_EQ(DosSaveWholeFile("E:\\TAPE.CLC", std::string(20 * 1024, 'N')), kDosOk);
  EXPECT_EQ(Slurp(disk.folder() + "/TAPE.CLC"), std::string(20 * 1024, 'N'));
}

TEST_F(DosFile, AReadOnlyFolderRefusesTheSaveAndKeepsItsFile) {
  Put("RO/MACROS.MAC", "old macros");
  lnr_test::TestMount view;
  if (!view.MountReadOnlyView(root_ + "/RO")) GTEST_SKIP() << "needs root to mount a view";
  TestMapDrive('R', view.folder());
  EXPECT_EQ(DosSaveWholeFile("R:\\MACROS.MAC", "new macros"), kDosAccessDenied);
  EXPECT_EQ(DosSaveWholeFile("R:\\OTHER.MAC", "new"), kDosAccessDenied);
  EXPECT_EQ(Slurp(view.folder() + "/MACROS.MAC"), "old macros");
  EXPECT_EQ(FolderNames(view.folder()), (std::vector<std::string>{"MACROS.MAC"}));
}

// A program started with its output in a file gets a handle on it; one whose output is the
// screen (no mark, or a terminal) gets none, whatever its descriptor 1 is.
TEST_F(DosFile, StandardOutputIsAHandleOnlyWhenItIsAFile) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  const std::string path = Put("OUT.TXT", "");
  const int file = open(path.c_str(), O_WRONLY);
  ASSERT_GE(file, 0);
  dup2(file, STDOUT_FILENO);
  close(file);
  int handle = -1;
  unsetenv(kStandardOutputFileEnv);
  const int unmarked = DosOpenStandardOutput(handle);
  setenv(kStandardOutputFileEnv, "1", 1);
  const int marked = DosOpenStandardOutput(handle);
  size_t written = 0;
  if (marked == kDosOk) {
    EXPECT_EQ(DosWrite(handle, "through the handle", 18, written), kDosOk);
    EXPECT_EQ(DosClose(handle), kDosOk);
  }
  unsetenv(kStandardOutputFileEnv);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(unmarked, kDosFileNotFound);
  EXPECT_EQ(marked, kDosOk);
  EXPECT_EQ(Slurp(path), "through the handle");
}

}  // namespace
}  // namespace platform
