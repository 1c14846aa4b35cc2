// Batch files as people write them, each run by the boot shell from one typed line, with the
// screen it leaves and the files it leaves behind. The transcripts are what DOS shows for the
// same batch files.
#include <cstdlib>
#include <regex>
#include <utility>

#include "command/messages.h"
#include "command_fixture.h"
#include "platform/bios/vga.h"
#include "platform/core/shared_pc.h"

namespace command_test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// One row of kCases, run by RunAsDosRunsThem: it writes `before` to an emptied C:, runs `line`,
// compares the whole screen with `screen` and then checks `after`. Because "" in `after` stands
// for absence, a row cannot ask for a file that exists and is empty.
struct BatchCase {
  const char* what;
  Files before;               // host files under C: before the line runs
  const char* line;           // the line typed at the boot prompt
  const char* screen;         // the text screen afterwards
  Files after;                // host files afterwards ("" for one that must not exist)
  const char* keys{nullptr};  // typed for whatever reads the keyboard; nullptr: "one", "two", ^Z
  bool interpreter{false};    // C:\COMMAND.EXE is the built interpreter, on a PC it can attach to
};

// Adds nothing to CommandTest; it gives these tests a suite of their own while they use that
// fixture's root_, shell_ and helpers.
class BatchCasesTest : public CommandTest {};

// Serial numbers are written as XXXX-XXXX here because the test masks them before comparing. Some
// results are worth tracing: SORT /+2 compares from the second column, so Banana (a) precedes
// cherry (h) and apple (p). DIR /S counts the dot entries and sub-directories as files, so 4, 4
// and 3 make 11, with 1 + 2 + 3 = 6 bytes. In the DEL case the empty line and "yes" make it ask
// again, "x", Backspace, "n" answers N to the first DEL, and "y" lets the second one delete.
const BatchCase kCases[] = {
    {.what = "EXIT in a called batch file ends that batch file only",
     .before = {{"MAIN.BAT", "@echo off\r\necho one\r\ncall prog\r\necho back\r\n"},
                {"PROG.BAT", "@echo off\r\necho in prog\r\nexit\r\necho never\r\n"}},
     .line = "main",
     .screen = "one\nin prog\nback",
     .after = {}},
    {.what = "EXIT in a chained batch file ends it, and with it the chain",
     .before = {{"MAIN.BAT", "@echo off\r\necho one\r\nprog\r\necho never\r\n"},
                {"PROG.BAT", "exit\r\necho never\r\n"}},
     .line = "main",
     .screen = "one",
     .after = {}},
    {.what = "COPY joins the files named with +, each up to its Ctrl+Z",
     .before = {{"A.TXT", "aaa\r\n\x1A junk"},
                {"B.TXT", "bbb\r\n"},
                {"T.BAT", "@echo off\r\ncopy a.txt+b.txt c.txt\r\n"}},
     .line = "t",
     .screen = "A.TXT\nB.TXT\n        1 file(s) copied",
     .after = {{"C.TXT", "aaa\r\nbbb\r\n\x1A"}}},
    {.what = "REN takes wildcards, here and in a folder",
     .before = {{"A.TXT", "a"},
                {"SUB/B.TXT", "b"},
                {"T.BAT", "@echo off\r\nren *.txt *.bak\r\nren sub\\*.txt *.old\r\n"}},
     .line = "t",
     .screen = "",
     .after = {{"A.BAK", "a"}, {"SUB/B.OLD", "b"}, {"A.TXT", ""}, {"SUB/B.TXT", ""}}},
    {.what = "CON is the console, for output as for input",
     .before = {{"T.BAT",
                 "@echo off\r\necho hello> con\r\necho again>CON:\r\ntype con > typed.txt\r\n"}},
     .line = "t",
     .screen = "hello\nagain\none\ntwo\n^Z",
     .after = {{"CON", ""}, {"CON.", ""}, {"TYPED.TXT", "one\r\ntwo\r\n"}}},
    {.what = "TYPE ends a line at a lone LF",
     .before = {{"LF.TXT", "one\ntwo\r\nthree\n"}, {"T.BAT", "@echo off\r\ntype lf.txt\r\n"}},
     .line = "t",
     .screen = "one\ntwo\nthree",
     .after = {{"LF.TXT", "one\ntwo\r\nthree\n"}}},
    {.what = "SET keeps the blank of NAME = value in the name",
     .before = {{"T.BAT", "@echo off\r\nset NAME = value\r\necho [%NAME %][%NAME%]\r\n"}},
     .line = "t",
     .screen = "[ value][]",
     .after = {}},
    {.what = "an empty operand of == is a syntax error; quoted operands are the way",
     .before = {{"T.BAT",
                 "@echo off\r\nif %1==abc echo wrong\r\nif \"%1\"==\"\" echo empty\r\n"
                 "if not %1x==x echo wrong\r\n"}},
     .line = "t",
     .screen = "Syntax error\nempty",
     .after = {}},
    {.what = "a pipe joins two built-ins through a temporary file that goes afterwards",
     .before = {{"A.TXT", "a"}, {"B.TXT", "b"}, {"T.BAT", "@echo off\r\ndir /b *.txt | more\r\n"}},
     .line = "t",
     .screen = "A.TXT\nB.TXT",
     .after = {{"PIPE010.$$$", ""}}},
    {.what = "MORE reads a file given with <, and a pipe may hold three commands",
     .before = {{"A.TXT", "one\ntwo\r\n"},
                {"T.BAT", "@echo off\r\nmore < a.txt\r\ntype a.txt|more|more\r\n"}},
     .line = "t",
     .screen = "one\ntwo\none\ntwo",
     .after = {{"PIPE010.$$$", ""}, {"PIPE011.$$$", ""}}},
    {.what =
         "DEL's question takes a line: Backspace corrects it, an empty or other line asks again",
     .before = {{"SUB/A.TXT", "a"},
                {"SUB/B.TXT", "b"},
                {"T.BAT", "@echo off\r\ndel sub\\*.*\r\ndel sub\\*.*\r\necho done\r\n"}},
     .line = "t",
     .screen = "All files in directory will be deleted!\n"
               "Are you sure (Y/N)?\n"
               "Are you sure (Y/N)?yes\n"
               "Are you sure (Y/N)?n\n"
               "All files in directory will be deleted!\n"
               "Are you sure (Y/N)?y\n"
               "done",
     .after = {{"SUB/A.TXT", ""}, {"SUB/B.TXT", ""}},
     .keys = "\ryes\rx\bn\ry\r"},
    {.what = "messages about failures go to the screen, not into the redirected file",
     .before = {{"T.BAT",
                 "@echo off\r\ntype nofile.txt > e.txt\r\necho end>>e.txt\r\n"
                 "dir /b nofile.* > d.txt\r\necho end>>d.txt\r\ncopy nofile.txt x.txt > c.txt\r\n"
                 "md e.txt > m.txt\r\n"}},
     .line = "t",
     .screen = "File not found\nFile not found\nFile not found\nUnable to create directory",
     .after = {{"E.TXT", "end\r\n"},
               {"D.TXT", "end\r\n"},
               {"C.TXT", "        0 file(s) copied\r\n"},
               {"X.TXT", ""}}},
    {.what = "PROMPT sets the prompt with its $ codes, echoed lines show it, a bare PROMPT "
             "restores the default",
     .before = {{"T.BAT",
                 "@prompt [$p]$g\r\necho hi\r\n@prompt $n$q$$$l$b$_x$g\r\nrem two rows\r\n"
                 "@prompt\r\necho back\r\n"}},
     .line = "t",
     .screen = "\n[C:\\]>echo hi\nhi\n\nC=$<|\nx>rem two rows\n\nC:\\>echo back\nback",
     .after = {}},
    {.what = "VOL shows the label and serial number; DIR's heading shows both",
     .before = {{"D/A.TXT", "a"},
                {"T.BAT", "@echo off\r\nvol\r\nvol c:\r\nvol q:\r\ndir d | find \" Vol\"\r\n"}},
     .line = "t",
     .screen = "\n Volume in drive C has no label\n Volume Serial Number is XXXX-XXXX\n"
               "\n Volume in drive C has no label\n Volume Serial Number is XXXX-XXXX\n"
               "Invalid drive specified\n"
               " Volume in drive C has no label\n Volume Serial Number is XXXX-XXXX",
     .after = {}},
    {.what = "DIR /S /B gives the full paths, each directory in turn",
     .before = {{"D/A.TXT", "a"},
                {"D/E/B.TXT", "bb"},
                {"D/E/F/C.DOC", "ccc"},
                {"T.BAT",
                 "@echo off\r\ndir d /s /b\r\ndir d\\*.txt /s /b\r\ndir d\\*.none /s /b\r\n"}},
     .line = "t",
     .screen = "C:\\D\\A.TXT\nC:\\D\\E\nC:\\D\\E\\B.TXT\nC:\\D\\E\\F\nC:\\D\\E\\F\\C.DOC\n"
               "C:\\D\\A.TXT\nC:\\D\\E\\B.TXT\nFile not found",
     .after = {}},
    {.what = "DIR /S lists each directory in turn and ends with the total",
     .before = {{"D/A.TXT", "a"},
                {"D/E/B.TXT", "bb"},
                {"D/E/F/C.DOC", "ccc"},
                {"T.BAT", "@echo off\r\ndir d /s /w | find /v \"bytes free\"\r\n"}},
     .line = "t",
     .screen = "\n Volume in drive C has no label\n Volume Serial Number is XXXX-XXXX\n"
               "\n Directory of C:\\D\n\n[.]             [..]            A.TXT           [E]\n"
               "        4 File(s)              1 bytes\n"
               "\n Directory of C:\\D\\E\n\n[.]             [..]            B.TXT           [F]\n"
               "        4 File(s)              2 bytes\n"
               "\n Directory of C:\\D\\E\\F\n\n[.]             [..]            C.DOC\n"
               "        3 File(s)              3 bytes\n"
               "\nTotal files listed:\n       11 File(s)              6 bytes",
     .after = {}},
    {.what = "under ECHO ON FOR echoes each command it makes, even after @",
     .before = {{"T.BAT", "for %%a in (1 2) do echo %%a\r\n@for %%a in (x) do rem %%a\r\n"}},
     .line = "t",
     .screen = "\nC:\\>for %a in (1 2) do echo %a\n\nC:\\>echo 1\n1\n\nC:\\>echo 2\n2\n"
               "\nC:\\>rem x",
     .after = {}},
    {.what = "FOR cannot be nested: said once for each outer item",
     .before = {{"T.BAT",
                 "@echo off\r\nfor %%a in (1 2) do for %%b in (x y) do echo %%a%%b\r\n"
                 "for %%a in (3) do echo %%a\r\n"}},
     .line = "t",
     .screen = "FOR cannot be nested\nFOR cannot be nested\n3",
     .after = {}},
    {.what = "COMMAND /C with its output redirected writes the whole batch file's output there",
     .before = {{"T.BAT", "@echo off\r\necho one\r\nver\r\ntype nofile.txt\r\necho two\r\n"}},
     .line = "command /c t.bat > out.txt",
     .screen = "File not found",
     .after = {{"OUT.TXT", "one\r\n\r\nLNRPC DOS Version 5.00\r\ntwo\r\n"}},
     .interpreter = true},
    {.what = "FIND as DOS has it, on files and in pipes",
     .before = {{"A.TXT", "apple\r\nBanana\r\ncherry\r\n"},
                {"B.TXT", "banana split\r\n"},
                {"T.BAT",
                 "@echo off\r\nfind \"an\" a.txt b.txt\r\nfind /i /n \"AN\" a.txt\r\n"
                 "find /c \"an\" a.txt b.txt\r\nfind /v \"an\" a.txt\r\n"
                 "type a.txt | find \"err\"\r\ntype a.txt | find /c \"a\"\r\n"
                 "find \"zzz\" a.txt\r\nif errorlevel 1 echo none\r\nfind \"x\" nofile.txt\r\n"}},
     .line = "t",
     .screen = "\n---------- A.TXT\nBanana\n\n---------- B.TXT\nbanana split\n"
               "\n---------- A.TXT\n[2]Banana\n"
               "\n---------- A.TXT: 1\n\n---------- B.TXT: 1\n"
               "\n---------- A.TXT\napple\ncherry\n"
               "cherry\n2\n"
               "\n---------- A.TXT\nnone\nFile not found - NOFILE.TXT",
     .after = {}},
    {.what = "SORT as DOS has it: without regard to case, /R, /+n, a file or its input",
     .before = {{"A.TXT", "apple\r\nBanana\r\ncherry\r\n"},
                {"T.BAT",
                 "@echo off\r\ntype a.txt | sort /r\r\nsort /+2 < a.txt\r\nsort a.txt > s.txt\r\n"
                 "sort /+9 a.txt\r\n"}},
     .line = "t",
     .screen = "cherry\nBanana\napple\nBanana\ncherry\napple\napple\nBanana\ncherry",
     .after = {{"S.TXT", "apple\r\nBanana\r\ncherry\r\n"}}},
    {.what = "TYPE takes one file; IF ERRORLEVEL with a word is a false test",
     .before = {{"A.TXT", "a\r\n"},
                {"T.BAT",
                 "@echo off\r\ntype a.txt b.txt\r\nif errorlevel x echo wrong\r\necho end\r\n"}},
     .line = "t",
     .screen = "Too many parameters - B.TXT\nend",
     .after = {}},
    // Outside a PC the host's PATH is PATH, so the one set here leads to no dosbox.
    {.what = "a real DOS program is named and said to be one, with the package that runs it",
     .before = {{"GAME.EXE", std::string("MZ\x90\x00\x03\x00", 6)},
                {"EMPTY.COM", ""},
                {"T.BAT", "@echo off\r\npath C:\\NONE\r\ngame\r\nempty\r\necho end\r\n"}},
     .line = "t",
     .screen = "GAME.EXE is a DOS program this PC cannot run itself (install dosbox)\n"
               "EMPTY.COM is a DOS program this PC cannot run itself (the file is empty)\nend",
     .after = {}},
};

// A drive's serial number comes from its host folder, which is new for every test.
std::string WithoutSerialNumbers(const std::string& screen) {
  // Static, so the expression is compiled once for all cases. It matches upper-case hex digits; a
  // number printed in another form would stay in the text and fail the comparison.
  static const std::regex serial("Serial Number is [0-9A-F]{4}-[0-9A-F]{4}");
  return std::regex_replace(screen, serial, "Serial Number is XXXX-XXXX");
}

// A PC other programs can attach to, for the time a case runs the built interpreter as a program.
class SharedPc {
 public:
  // The new memory is put in use before C: is mapped, because the mapping the test made earlier
  // was done while another memory was current. The interpreter program is copied into the drive's
  // folder last, where the typed line finds it as COMMAND.EXE.
  SharedPc(bool wanted, const fs::path& root) {
    // For a case that does not ask for it the object does nothing: memory_ stays null and the
    // destructor returns at once.
    if (!wanted) return;
    memory_ = platform::CreateSharedPcMemory(name_);
    if (memory_ == nullptr) return;
    platform::UsePcMemory(memory_);
    platform::TestMapDrive('C', root.string());
    // Programs started from here inherit the environment, which is how the separate interpreter
    // process can learn the name of the memory to attach to. name_ is handed to
    // CreateSharedPcMemory first and has no other source.
    setenv("LNRPC_SHM", name_.c_str(), 1);
    // LNR_BIN_DIR names the directory of the built programs; without it the current directory is
    // used.
    const char* bin_dir = std::getenv("LNR_BIN_DIR");
    // A copy: the drive does not follow links that lead out of its folder.
    fs::copy_file(std::string(bin_dir != nullptr ? bin_dir : ".") + "/command",
                  root / "COMMAND.EXE");
  }
  // Undoes the constructor in a fixed order: the name leaves the environment so that later
  // programs do not look for it, then the process stops using the memory, and then the memory is
  // destroyed. Destroying it first would leave the platform layer with a pointer to memory that is
  // gone.
  ~SharedPc() {
    if (memory_ == nullptr) return;
    unsetenv("LNRPC_SHM");
    platform::UsePcMemory(nullptr);
    platform::DestroySharedPcMemory(memory_, name_);
  }
  // Not copyable, since a second object with the same pointer would destroy the memory twice.
  SharedPc(const SharedPc&) = delete;
  SharedPc& operator=(const SharedPc&) = delete;

 private:
  std::string name_;
  // Null also marks an object that set nothing up and has nothing to undo.
  platform::PcMemory* memory_{nullptr};
};

// Runs the table in one test. The EXPECT checks do not stop the loop, so one run reports every
// failing row, and the trace names the case a failure belongs to.
TEST_F(BatchCasesTest, RunAsDosRunsThem) {
  for (const BatchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Starts each case from an empty disk, so that files left by the case before can neither
    // satisfy nor spoil the checks in `after`, nor turn up in a DIR listing.
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& [name, bytes] : c.before) Write(name, bytes);
    platform::TestResetPc();
    platform::TestMapDrive('C', root_.string());
    // Placed before the video mode and keyboard calls so that they act on the memory the case will
    // use. It lives to the end of the loop body, so Screen() below still reads the shared PC, and
    // the next case begins after it has been taken down.
    const SharedPc shared(c.interpreter, root_);
    platform::SetVideoMode(platform::VideoMode::kText);
    // Most cases do not read the keyboard, so the default text typed for one of them could
    // otherwise still be waiting when the next case runs.
    platform::KeyboardDiscard();
    if (c.keys == nullptr) {
      // Ctrl+Z (0x1A) ends the input. In the CON case this is what TYPE CON reads, leaving "one"
      // and "two" in TYPED.TXT.
      platform::TestPushText("one\rtwo\r\x1a");  // read by whatever reads CON
    } else {
      Type(c.keys);
    }
    // A new Shell carries over no ECHO state, prompt or open batch file from the case before.
    shell_ = command::Shell{};
    // Makes this the boot shell, where EXIT in a batch file ends that batch and leaves the
    // interpreter running; the exit_requested check below relies on it.
    shell_.permanent = true;
    // Has to be set again after each assignment of a new Shell, which drops the callback along
    // with the rest of the old state.
    shell_.keys_ran_out = [this] { return FeedKeys(); };
    // A TEMP inherited from the host could send a pipe's temporary file elsewhere, while the cases
    // look for PIPE010.$$$ in the root of C:.
    unsetenv("TEMP");
    RunLine(c.line);
    EXPECT_EQ(WithoutSerialNumbers(Screen()), c.screen);
    EXPECT_FALSE(shell_.exit_requested);
    // Shows that every batch file was closed, the called and chained ones included, and not merely
    // that the output stopped.
    EXPECT_TRUE(shell_.batches.empty());
    for (const auto& [name, bytes] : c.after) {
      // An empty string asks for absence: the REN case lists A.TXT this way to show that the old
      // name is gone, beside A.BAK with its contents.
      if (bytes.empty()) {
        EXPECT_FALSE(HostExists(name)) << name;
      } else {
        EXPECT_EQ(Read(name), bytes) << name;
      }
    }
  }
}

// At the boot prompt EXIT still switches the PC off; in any other interpreter a batch file's EXIT
// ends the interpreter, as DOS does.
TEST_F(BatchCasesTest, ExitEndsTheInterpreterAtTheBootPromptOrOutsideTheBootShell) {
  Write("PROG.BAT", "@echo off\r\nexit\r\necho never\r\n");
  shell_.permanent = true;
  // Three lines are typed. The EXIT inside PROG.BAT must end that file alone so that the ECHO
  // runs; the EXIT typed last is the one that sets exit_requested.
  RunPromptWith("call prog\recho still here\rexit\r");
  EXPECT_TRUE(ScreenHas("still here")) << Screen();
  EXPECT_TRUE(shell_.exit_requested);

  platform::SetVideoMode(platform::VideoMode::kText);
  // The new Shell matters twice: exit_requested is still true from the first half and would
  // satisfy the last check by itself, and `permanent` goes back to its default, making this an
  // interpreter other than the boot shell. PROG.BAT is still on the disk.
  shell_ = command::Shell{};
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  RunPromptWith("call prog\recho still here\r");
  EXPECT_FALSE(ScreenHas("still here")) << Screen();
  EXPECT_TRUE(shell_.exit_requested);
}

// MORE shows 24 rows, then "-- More --" waits for a key; Ctrl+C there ends it.
TEST_F(BatchCasesTest, MorePagesAtTwentyFourRows) {
  std::string text;
  // 30 lines pass one page of 24 and leave 6, so MORE stops exactly once and a single key is
  // enough to reach the end.
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  Write("LINES.TXT", text);
  Type("type lines.txt | more\r");
  // The space is a burst of its own, typed after the command line, and serves as the key that MORE
  // waits for.
  RunPromptWith(" ");
  EXPECT_TRUE(ScreenHas(std::string("line 24\n") + command::kMsgMore + "\nline 25\n")) << Screen();
  EXPECT_TRUE(ScreenHas("line 30\n")) << Screen();

  platform::SetVideoMode(platform::VideoMode::kText);
  shell_ = command::Shell{};
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  Type("more < lines.txt\r");
  // 0x03 is Ctrl+C. It is shown as ^C directly behind the prompt of MORE, and no further row
  // follows.
  RunPromptWith("\x03");
  EXPECT_TRUE(ScreenHas(std::string("line 24\n") + command::kMsgMore + "^C")) << Screen();
  EXPECT_FALSE(ScreenHas("line 25")) << Screen();
}

// Ctrl+C or Ctrl+Break at a pause or question ends the command; inside a batch file DOS asks
// whether to stop the batch files too.
TEST_F(BatchCasesTest, CtrlCAtAPauseEndsTheCommand) {
  // With the three batch files below this makes 33 files, more than a screen of rows, so DIR /P
  // has to pause. They are also what DEL *.* would delete if Ctrl+C did not stop it.
  for (int i = 0; i < 30; ++i) Write("F" + std::to_string(i) + ".TXT", "x");
  Write("T.BAT", "@echo off\r\npause\r\necho after\r\n");
  Write("D.BAT", "@echo off\r\ntime\r\necho after\r\n");
  Write("C.BAT", "@echo off\r\ntype con\r\necho after\r\n");
  // `shown` must be on the screen at the end and `not_shown` must not. The bursts are std::string
  // because Ctrl+Break is typed as a NUL byte, which would end a C string.
  struct Case {
    const char* what;
    std::vector<std::string> bursts;  // typed one after the other
    const char* shown;
    const char* not_shown;
  };
  // The whole question, needed at the end of the test to match it, the answer and the next output
  // as one run of text.
  const std::string terminate = command::kMsgTerminateBatch;
  // For DIR the text that must be missing is "File(s)" from its closing total, so its absence
  // shows that the listing was cut short. For the batch files it is "after", which their last line
  // would print had the answer Y not stopped them.
  const Case cases[] = {
      {.what = "Ctrl+C at DIR /P",
       .bursts = {"dir /p\r", "\x03", "ver\r"},
       .shown = "continue . . .^C\n",
       .not_shown = "File(s)"},
      {.what = "Ctrl+Break at DIR /P",
       .bursts = {"dir /p\r", std::string(1, '\0'), "ver\r"},
       .shown = "continue . . .^C\n",
       .not_shown = "File(s)"},
      {.what = "Ctrl+C at the question of DEL",
       .bursts = {"del *.*\r", "\x03"},
       .shown = "(Y/N)?^C",
       .not_shown = "never"},
      {.what = "Ctrl+C at PAUSE in a batch file, then Y",
       .bursts = {"t\r", "\x03", "y"},
       .shown = "^C\nTerminate",
       .not_shown = "after"},
      {.what = "Ctrl+C at TIME's question in a batch file, then Y",
       .bursts = {"d\r", "\x03", "y"},
       .shown = "time: ^C\nTerminate",
       .not_shown = "after"},
      // What CON reads is typed with the command: the keys reach the ring a burst at a time.
      {.what = "Ctrl+C typed into COPY CON",
       .bursts = {"copy con n\rab\r\x03"},
       .shown = "ab\n^C",
       .not_shown = "copied"},
      {.what = "Ctrl+Break typed into TYPE CON in a batch file, then Y",
       .bursts = {std::string("c\rline\r") + '\0', "y"},
       .shown = "line\nline\n^C\nTerminate",
       .not_shown = "after"},
  };
  // The cases share the files written above, so their order counts: DEL *.* comes before the cases
  // that run T.BAT, D.BAT and C.BAT, which work because the deletion was ended at its question.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetVideoMode(platform::VideoMode::kText);
    shell_ = command::Shell{};
    shell_.keys_ran_out = [this] { return FeedKeys(); };
    // Every burst is queued before the prompt starts; the keys_ran_out callback hands over more
    // when the shell has used up what it had.
    for (const std::string& burst : c.bursts) Type(burst);
    command::RunPrompt(shell_);
    EXPECT_TRUE(ScreenHas(c.shown)) << Screen();
    EXPECT_FALSE(ScreenHas(c.not_shown)) << Screen();
    EXPECT_TRUE(shell_.batches.empty());
    // The break must have been dealt with by the command it ended and not be left pending for the
    // next one.
    EXPECT_FALSE(shell_.break_requested);
  }
  EXPECT_TRUE(HostExists("F0.TXT"));    // DEL stopped before it deleted anything
  EXPECT_FALSE(HostExists("NEW.TXT"));  // COPY ended before it wrote
  // Answered N, the batch file goes on after the command that was ended.
  platform::SetVideoMode(platform::VideoMode::kText);
  // Again a new Shell and a cleared screen, so that neither the state nor the text of the last
  // case can answer for this one.
  shell_ = command::Shell{};
  shell_.keys_ran_out = [this] { return FeedKeys(); };
  Type("t\r");
  Type("\x03");
  // Lower-case n is typed, yet the check below expects "N" behind the question. "after" on the
  // next row shows that PAUSE alone was ended and T.BAT went on with its last line.
  RunPromptWith("n");
  EXPECT_TRUE(ScreenHas(terminate + "N\nafter")) << Screen();
}

}  // namespace
}  // namespace command_test
