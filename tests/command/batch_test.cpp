// Batch files: echo, arguments, labels, CALL against replacement, ERRORLEVEL, PAUSE, and batch
// files rewritten while they run, LAUNCHR's handshake among them.
#include <algorithm>

#include "command/messages.h"
#include "command/prompt.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"
#include "platform/dos/path.h"

namespace command_test {
namespace {

class BatchTest : public CommandTest {};

TEST_F(BatchTest, EchoOnShowsEachLineAfterTheSubstitution) {
  Write("T.BAT", "echo hi %1\r\nrem note\r\n:label\r\n@echo quiet\r\n");
  RunPromptWith("t there\r");
  EXPECT_EQ(Screen(),
            "\n"
            "C:\\>t there\n"
            "\n"
            "C:\\>echo hi there\n"
            "hi there\n"
            "\n"
            "C:\\>rem note\n"
            "quiet\n"
            "\n"
            "C:\\>");
}

TEST_F(BatchTest, EchoOffLastsForTheBatchAndThePromptComesBack) {
  Write("T.BAT", "@echo off\r\necho one\r\necho two\r\n");
  RunPromptWith("t\rver\r");
  EXPECT_EQ(Screen(),
            "\n"
            "C:\\>t\n"
            "one\n"
            "two\n"
            "\n"
            "C:\\>ver\n"
            "\n" +
                std::string(command::kMsgVersion) +
                "\n"
                "\n"
                "C:\\>");
  EXPECT_TRUE(shell_.echo_on);
}

// Without "@" the ECHO OFF line itself is still shown, as DOS shows it.
TEST_F(BatchTest, EchoOffWithoutAtIsItselfShown) {
  Write("T.BAT", "echo off\r\necho x\r\n");
  RunPromptWith("t\r");
  EXPECT_EQ(Screen(), "\nC:\\>t\n\nC:\\>echo off\nx\n\nC:\\>");
}

// Whatever bytes a batch file holds, it is read to its end without harm.
TEST_F(BatchTest, GarbledBatchFileRunsToItsEnd) {
  uint32_t seed = 12345;
  std::string bytes;
  for (int i = 0; i < 6000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const auto byte = static_cast<char>((seed >> 16) & 0xFF);
    // No Ctrl+Z, so that all of it is read, and no bell, which would sound for a while.
    bytes.push_back(byte == 26 ? '\n' : byte == 7 ? ' ' : byte);
  }
  Write("JUNK.BAT", bytes);
  RunLine("junk");
  EXPECT_TRUE(shell_.batches.empty());
  EXPECT_FALSE(Screen().empty());
}

TEST_F(BatchTest, ArgumentsReplaceNumberedForms) {
  Write("ARGS.BAT", "@echo off\r\necho [%0][%1][%2][%3][%9]\r\nshift\r\necho [%0][%1]\r\n");
  RunLine("args alpha,beta   gamma");
  EXPECT_EQ(Screen(), "[args][alpha][beta][gamma][]\n[alpha][beta]");
}

TEST_F(BatchTest, GotoFindsLabelsAndAMissingLabelEndsTheBatch) {
  Write("JUMP.BAT",
        "@echo off\r\n"
        "goto skip\r\n"
        "echo not shown\r\n"
        "  :SKIP trailing words\r\n"
        "echo after label\r\n"
        "goto :LongLabel2\r\n"  // labels count on their first 8 characters
        "echo not shown either\r\n"
        ":longlabel1\r\n"
        "echo eight\r\n"
        "goto nowhere\r\n"
        "echo never\r\n");
  RunLine("jump");
  EXPECT_EQ(Screen(), std::string("after label\neight\n") + command::kMsgLabelNotFound);
  EXPECT_TRUE(shell_.batches.empty());
}

TEST_F(BatchTest, ForRunsTheCommandForEachItem) {
  Write("SUB/A.DAT", "a");
  Write("SUB/B.DAT", "b");
  Write("SUB/C.TXT", "c");
  fs::create_directories(root_ / "SUB" / "D.DAT");  // a directory is no file
  Write("F.BAT", "@echo off\r\nfor %%f in (one,two SUB\\*.DAT) do echo [%%f] %1\r\n");
  RunLine("f arg");
  // The files come in the order directory search lists them.
  const std::string screen = Screen();
  EXPECT_EQ(screen.substr(0, 22), "[one] arg\n[two] arg\n[S") << screen;
  EXPECT_NE(screen.find("[SUB\\A.DAT] arg"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[SUB\\B.DAT] arg"), std::string::npos) << screen;
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 3) << screen;

  platform::SetVideoMode(platform::VideoMode::kText);
  // At the prompt the variable has one %; under ECHO ON each command made is echoed.
  RunLine("FOR %x IN (1 2) DO if %x==2 echo two");
  EXPECT_EQ(Screen(), "\nC:\\>if 1==2 echo two\n\nC:\\>if 2==2 echo two\ntwo");
  for (const char* line :
       {"for %x in (1) echo x", "for x in (1) do echo x", "for %x in 1 do x", "for %x in (1) do"}) {
    SCOPED_TRACE(line);
    platform::SetVideoMode(platform::VideoMode::kText);
    RunLine(line);
    EXPECT_EQ(Screen(), command::kMsgSyntaxError);
  }
}

TEST_F(BatchTest, CallNestsAndAPlainNameReplacesTheRunningBatch) {
  Write("A.BAT", "@echo off\r\necho a1\r\ncall b x\r\necho a2\r\nc y\r\necho a3 never\r\n");
  Write("B.BAT", "echo b[%1]\r\n");
  Write("C.BAT", "echo c[%1]\r\ncall b z\r\necho c end\r\n");
  RunLine("a");
  EXPECT_EQ(Screen(), "a1\nb[x]\na2\nc[y]\nb[z]\nc end");
  EXPECT_TRUE(shell_.batches.empty());
  EXPECT_TRUE(shell_.echo_on);  // the prompt's echo state is back
}

TEST_F(BatchTest, CallingItselfWithoutEndStopsAtTheNestingLimit) {
  Write("SELF.BAT", "@echo off\r\ncall self\r\n");
  RunLine("self");
  EXPECT_TRUE(ScreenHas(command::kMsgNestingTooDeep)) << Screen();
  EXPECT_TRUE(shell_.batches.empty());
}

TEST_F(BatchTest, ErrorlevelFollowsAHostProgramsExitCode) {
  WriteProgram("EXIT3", "exit 3");
  WriteProgram("EXIT0", "exit 0");
  Write("T.BAT",
        "@echo off\r\n"
        "exit3\r\n"
        "if errorlevel 3 echo three\r\n"
        "if errorlevel 4 echo four\r\n"
        "if not errorlevel 1 echo zero\r\n"
        "exit0\r\n"
        "if not errorlevel 1 echo zero now\r\n"
        "exit3\r\n");
  RunLine("t");
  EXPECT_EQ(Screen(), "three\nzero now");
  EXPECT_EQ(shell_.error_level, 3);
}

TEST_F(BatchTest, PauseWaitsForOneKey) {
  Write("T.BAT", "@echo off\r\necho before\r\npause\r\necho after\r\n");
  Type("t\r");
  RunPromptWith("x");
  EXPECT_EQ(Screen(),
            "\n"
            "C:\\>t\n"
            "before\n" +
                std::string(command::kMsgPressAnyKey) +
                "\n"
                "after\n"
                "\n"
                "C:\\>");
  EXPECT_EQ(platform::KeyboardWaiting(), 0);
}

TEST_F(BatchTest, CtrlCBetweenLinesStopsAnEndlessBatch) {
  Write("LOOP.BAT", "@echo off\r\n:again\r\ngoto again\r\n");
  RunPromptWith("loop\r\x03y");
  EXPECT_TRUE(ScreenHas(std::string("^C\n") + command::kMsgTerminateBatch + "Y")) << Screen();
  EXPECT_TRUE(shell_.batches.empty());
}

TEST_F(BatchTest, BatchThatDeletesItselfIsMissing) {
  Write("GONE.BAT", "@echo off\r\necho one\r\n");
  command::ExecuteLine(shell_, "gone");
  ASSERT_EQ(shell_.batches.size(), 1u);
  fs::remove(root_ / "GONE.BAT");
  command::RunBatches(shell_);
  EXPECT_EQ(Screen(), command::kMsgBatchMissing);
  EXPECT_TRUE(shell_.batches.empty());
}

// A program that rewrites the running batch file changes what runs next: the interpreter reads on
// from the byte offset where the line that ran the program ended.
TEST_F(BatchTest, RewrittenBatchRunsTheNewLinesFromTheOldOffset) {
  WriteProgram("REWRITE",
               "printf '@echo off\\r\\nrewrite\\r\\necho new3\\r\\necho new4\\r\\n' > RW.BAT");
  Write("RW.BAT", "@echo off\r\nrewrite\r\necho old3\r\necho old4\r\necho old5\r\n");
  RunLine("rw");
  EXPECT_EQ(Screen(), "new3\nnew4");
}

// The interpreter asks its line source for each line by byte offset, and reads on from where the
// last line ended even when the text there has changed in between.
TEST_F(BatchTest, LinesAreAskedForByOffsetAndChangedTextIsReadOnThere) {
  struct Texts {
    std::string before;
    std::string after;
    std::vector<int64_t> offsets;
  };
  // The batch file's text as a source in memory; the interpreter owns the source, the test the
  // texts and the record of the offsets asked for.
  class ChangingLines : public command::LineSource {
   public:
    explicit ChangingLines(Texts& texts) : texts_(texts) {}
    command::LineRead ReadLineAt(int64_t offset_bytes, std::string& line,
                                 int64_t& next_offset_bytes) override {
      texts_.offsets.push_back(offset_bytes);
      // Rewritten while line 2 runs, as LAUNCHR rewrites its batch file.
      const std::string& text = texts_.offsets.size() > 2 ? texts_.after : texts_.before;
      if (offset_bytes < 0 || static_cast<size_t>(offset_bytes) >= text.size()) {
        return command::LineRead::kEnd;
      }
      const auto start = static_cast<size_t>(offset_bytes);
      const size_t end = text.find("\r\n", start);
      line = text.substr(start, end - start);
      next_offset_bytes = static_cast<int64_t>(end + 2);
      return command::LineRead::kLine;
    }

   private:
    Texts& texts_;
  };
  Texts texts;
  const std::string line2 = "echo " + std::string(13, '2');  // 18 characters
  texts.before = "@echo off\r\n" + line2 + "\r\necho old 3\r\n";
  texts.after = "@echo off\r\n" + line2 + "\r\necho new 3\r\necho new 4\r\n";
  shell_.open_batch = [&texts](std::string_view) { return std::make_unique<ChangingLines>(texts); };
  Write("MAIN01.BAT", "");  // found by the lookup; its lines come from the source above
  RunLine("main01");
  EXPECT_EQ(Screen(), std::string(13, '2') + "\nnew 3\nnew 4");
  EXPECT_EQ(texts.offsets, (std::vector<int64_t>{0, 11, 31, 43, 55}));
}

// LAUNCHR's handshake: line 1 "@echo off" and an 18-character line 2 mean that whatever LAUNCHR
// writes from line 3 on starts at byte 31, where the interpreter reads on after LAUNCHR ends.
TEST_F(BatchTest, LaunchrHandshakeRunsTheLaunchFormAndComesBackWithThePosition) {
  fs::create_directories(root_ / "UTIL" / "EDIT");
  const std::string log = (root_ / "LOG.TXT").string();
  Write("LAUNCH.TXT",
        "@echo off\r\n"
        "launchr   %1 %2 %3\r\n"
        "C:\r\n"
        "CD C:\\UTIL\\EDIT\r\n"
        "call ED.EXE NOTES.TXT\r\n"
        "pause\r\n"
        "C:\r\n"
        "CD C:\\\r\n"
        "MAIN01.BAT 2 1 5\r\n");
  Write("END.TXT", "@echo off\r\nlaunchr   %1 %2 %3\r\n");
  // LAUNCHR: with the tail of its first run it writes the launch form, afterwards the end form.
  WriteProgram("LAUNCHR", "printf 'LAUNCHR[%s]\\n' \"$LNRPC_TAIL\" >> '" + log +
                              "'\n"
                              "if [ \"$LNRPC_TAIL\" = ' 1   ' ]; then form=LAUNCH.TXT; "
                              "else form=END.TXT; fi\n"
                              "/bin/cp \"$form\" MAIN01.BAT");
  WriteProgram("UTIL/EDIT/ED",
               "printf 'ED[%s] in %s\\n' \"$LNRPC_TAIL\" \"$(pwd -P)\" >> '" + log + "'");
  Write("MAIN01.BAT", "@echo off\r\nlaunchr 1 %1 %2 %3\r\n");  // the start form

  Type("MAIN01.BAT\r");
  RunPromptWith("k");
  const std::string edit_dir = fs::canonical(root_ / "UTIL" / "EDIT").string();
  EXPECT_EQ(Log(), "LAUNCHR[ 1   ]\nED[ NOTES.TXT] in " + edit_dir + "\nLAUNCHR[   2 1 5]\n");
  EXPECT_EQ(Read("MAIN01.BAT"), "@echo off\r\nlaunchr   %1 %2 %3\r\n");
  EXPECT_EQ(command::CurrentPathText(), "C:\\");
  EXPECT_TRUE(ScreenHas(command::kMsgPressAnyKey)) << Screen();
  EXPECT_TRUE(shell_.batches.empty());
  EXPECT_EQ(platform::KeyboardWaiting(), 0);  // the pause took its key
}

}  // namespace
}  // namespace command_test
